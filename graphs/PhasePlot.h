// The "Phase Plot" window of a scope results view: one recorded variable of the current
// sweep against another, by default dV/dt against V. The view feeds it live during a
// run (StartSweep, AddPoint per sample, RebuildVariables at the end) and replays the
// chosen sweep after a run. The view owns the window; Close, Enter and Escape ask the
// view to close it.
#pragma once

#include "graphs/GraphCopyButton.h"
#include "graphs/GraphReadout.h"
#include "graphs/GraphWindow.h"
#include "graphs/ViewOwnedWindow.h"
#include "platform/Messages.h"
#include "platform/Types.h"
#include "scope/AnalysisWindows.h"

#include <QString>
#include <cstdint>
#include <vector>

class CPhasePlaneGraph;
class CScopeView;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;

class CPhasePlot : public CViewOwnedWindow<CPhasePlotWindow>, public CMessageTarget, private CGraphWindowBase {
    Q_OBJECT
public:
    enum {
        IDD = 522,
        IDC_GRAPH = 1001,
        IDC_READOUT_X = 1101,
        IDC_READOUT_Y = 1102,
        IDC_AUTO_Y = 1164,
        IDC_AUTO_X = 1179,
        IDC_3D = 1454,
        IDC_DRAW_GRID = 1399,
        IDC_COLOUR_TIME = 1400,
        IDC_FILTER_DERIV = 1410,
        IDC_Y_COMBO = 1935,
        IDC_COPY = 1936,
        IDC_X_COMBO = 1938,
    };
    enum : UINT {
        ID_COPY_IMAGE = ID_GRAPH_COPY_IMAGE,
        ID_COPY_TEXT = ID_GRAPH_COPY_TEXT,
        ID_SAVE_IMAGE = ID_GRAPH_SAVE_IMAGE,
        ID_SAVE_TEXT = ID_GRAPH_SAVE_TEXT
    };

    // The name of the derivative entry among the view's plot variables.
    static const QString kDerivativeEntry;

    explicit CPhasePlot(CScopeView* view);
    ~CPhasePlot() override;
    // Opens the plot on the view, fed the stopped run's sweep, or closes the one open.
    static void Toggle(CScopeView* view);

    // x is the X variable's sample, y the Y variable's; step in ms.
    void StartSweep(double x, double y, double step) override;
    void AddPoint(double x, double y) override;
    void RebuildVariables() override;
    void ClearPlot() override;
    void Restart() override;
    void OnVariableChanged();
    void SetAxisDefaults();
    // The X name and Y name, then one line per drawn point.
    QString FormatPhaseText() const;
    void OnCopyCommand(UINT id);
    // Shows the trajectory in the modal 3-D phase plane, time as the third axis.
    void On3D();
    // The fewest points "3 D" takes: the newest is never drawn, and the two drawn
    // before it give the time axis its span.
    static constexpr int kMinTrajectoryPoints = 3;

    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    CPhasePlaneGraph* Graph() const { return m_pGraph; }
    QComboBox* XCombo() const { return m_pXCombo; }
    QComboBox* YCombo() const { return m_pYCombo; }
    int PointCount() const { return int(m_x.size()); }

    std::int32_t m_bAutoscaleX = 0;
    std::int32_t m_bAutoscaleY = 0;
    std::int32_t m_bColourTime = 1;
    std::int32_t m_bDrawGrid = 0;
    std::vector<float> m_x, m_y;
    std::vector<COLORREF> m_colours;
    float m_fStep = 1.0f;
    int m_nDerivEntry = -1;

protected:
private:
    void Build();
    void ReadControls();
    void EnableOutputs(bool on);
    QString VariableName(int choice) const;
    void SetAxisDefault(int choice, float& low, float& high) const;

    CScopeView* m_pView; // the owner; not owned
    CPhasePlaneGraph* m_pGraph = nullptr;
    QComboBox* m_pXCombo = nullptr;
    QComboBox* m_pYCombo = nullptr;
    QCheckBox* m_pAutoX = nullptr;
    QCheckBox* m_pAutoY = nullptr;
    QCheckBox* m_pColourTime = nullptr;
    QCheckBox* m_pDrawGrid = nullptr;
    QLabel* m_pReadoutX = nullptr;
    QLabel* m_pReadoutY = nullptr;
    QPushButton* m_p3D = nullptr;
    QToolButton* m_pCopy = nullptr;
    CGraphReadout m_readout{this, IDC_READOUT_X, IDC_READOUT_Y};
};
