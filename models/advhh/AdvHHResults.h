// The advanced HH model's results view: the scope of the neuron's traces on seven axes
// (potential, stimulus, currents, conductances, gates, [Ca]int, [Na]int), built from the
// model's trace selections of the clamp mode, and the run. Each step of a progressive
// run records and draws its sample; with progressive display off the whole sweep runs
// at once. Both store the same samples.
#pragma once

#include "scope/ScopeView.h"

#include <QString>
#include <QStringList>

class CAdvHHData;
class QCheckBox;
class QLabel;

// The hints the model's views send each other through the document.
enum AdvHHHint : int {
    ADVHH_HINT_GENERAL = 0,
    ADVHH_HINT_LOADED = 1,
    ADVHH_HINT_CLAMP_MODE = 10,
};

class CAdvHHResults : public CScopeView {
    Q_OBJECT
public:
    enum Control { IDC_AUTO_CLEAR = 1179, IDC_TIME_UNITS = 1387 };
    enum Command : UINT {
        ID_REVERT_SCALES = 32873,
        ID_COPY_DISPLAY_TEXT = 32933,
        ID_SAVE_DISPLAY_IMAGE = 33138,
        ID_SAVE_DISPLAY_TEXT = 33140,
    };

    explicit CAdvHHResults(QWidget* parent = nullptr);
    ~CAdvHHResults() override;

    void OnInitialUpdate() override;
    void OnUpdate(int hint) override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    bool StepRun() override;
    void RunWholeSweep() override;
    void AfterRun() override;

    void ClearResults() override;
    QStringList GetMeasureHeadings() override;
    PlotVariables GetPlotVariables() override;
    CRect GetCopyRect() override { return CopyArea(); }
    QString GetCopyText() override;
    // The recorded samples of an adaptive run against their times, within the window.
    QString GetAdaptiveTracesAsText() const;
    void OnRevertScales();
    // Adaptive results cannot be written in the Vantrell format: says so, true.
    bool RefuseVantrell();

protected:
    bool PrepareSweep() override;
    void DrawTraces(CDC& dc) override;

private:
    void CreateOwnControls();
    void CreateAxes();
    void Rebuild(bool rebind);
    bool IsAdaptiveResult() const;

    CAdvHHData* m_pAdvData = nullptr; // the document's; not owned
    QCheckBox* m_pAutoClear = nullptr;
    QLabel* m_pTimeUnits = nullptr;
};
