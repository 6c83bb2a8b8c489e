// The advanced HH model's "Compare Kinetics": one kinetic quantity (steady state, time
// constant, alpha or beta) of every gate of the neuron's channels against membrane
// potential, a channel's curves in its colour, with image and text export. The gates are
// evaluated on copies: the model is never changed, not even under a paused run.
#pragma once

#include "controls/FixMinSizeDlg.h"
#include "graphs/GraphReadout.h"

#include <QString>
#include <memory>
#include <vector>

class CAdvHHData;
class CLabel;
class CXYGraph;
class QMenu;

class CAdvHHCompKinetics : public CFixMinSizeDlg {
    Q_OBJECT
public:
    enum { IDD = 57902, kRows = 9, kPoints = 200 };
    enum Control {
        IDC_PROBABILITY = 1335, // time constant, alpha, beta follow
        IDC_SHOW = 1179,        // to 1187, one per channel
        IDC_NAME = 1676,        // to 1684
        IDC_READ_X = 1101,
        IDC_READ_Y = 1102,
        IDC_COPY = 1268,
    };
    enum Mode { MODE_PROBABILITY, MODE_TAU, MODE_ALPHA, MODE_BETA };

    CAdvHHCompKinetics(CAdvHHData& data, QWidget* parent = nullptr);
    ~CAdvHHCompKinetics() override;

    // A neuron with more channels than the dialog has rows is refused with a message:
    // false then, and nothing opens.
    static bool Open(CAdvHHData& data, QWidget* parent);

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    void RedrawComparison();
    // Empty when no curve is drawn.
    QString DataAsText() const;
    const CXYGraph& Graph() const { return *m_pGraph; }
    int CurveCount() const { return int(m_curves.size()); }

    int m_bShow[kRows] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
    int m_nMode = MODE_PROBABILITY;

private:
    void Build();
    void CopyText();
    void SaveText();

    CAdvHHData& m_data; // the document's; read only, not owned
    CLabel* m_pNames[kRows] = {};
    CXYGraph* m_pGraph = nullptr;
    QMenu* m_pCopyMenu = nullptr;
    CGraphReadout m_readout{this, IDC_READ_X, IDC_READ_Y};
    double m_x[kPoints] = {};
    std::vector<std::unique_ptr<double[]>> m_curves;
    QStringList m_headings; // per curve: channel name, ": ", gate name
};
