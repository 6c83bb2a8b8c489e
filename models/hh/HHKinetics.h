// The "HH Kinetics" window: the steady states, time constants or rate constants of the
// m, h and n gates plotted against membrane potential at the model's temperature, with
// image and text export. It reads the model and never writes to it.
#pragma once

#include "controls/FixMinSizeDlg.h"
#include "graphs/GraphCopyButton.h"
#include "graphs/GraphReadout.h"
#include "platform/Types.h"

#include <QString>
#include <array>
#include <cstdint>

class CHHData;
class CLabel;
class CXYGraph;
class QMenu;

class CHHKinetics : public CFixMinSizeDlg {
    Q_OBJECT
public:
    enum { IDD = 508 };
    enum {
        IDC_AUTOSCALE_Y = 1099,
        IDC_READ_X = 1101,
        IDC_READ_Y = 1102,
        IDC_COPY = 1268,
        IDC_PROBABILITY = 1335,
        IDC_TIME_CONSTANT = 1336,
        IDC_ALPHA_BETA = 1337,
        IDC_LABEL_M = 1739,
        IDC_LABEL_H = 1740,
        IDC_LABEL_N = 1741,
    };
    enum : UINT {
        ID_COPY_IMAGE = ID_GRAPH_COPY_IMAGE,
        ID_COPY_TEXT = ID_GRAPH_COPY_TEXT,
        ID_SAVE_IMAGE = ID_GRAPH_SAVE_IMAGE,
        ID_SAVE_TEXT = ID_GRAPH_SAVE_TEXT,
    };
    // The curves in the order of their arrays and text columns.
    enum {
        K_M_INF,
        K_H_INF,
        K_N_INF,
        K_TAU_M,
        K_TAU_H,
        K_TAU_N,
        K_ALPHA_M,
        K_ALPHA_H,
        K_ALPHA_N,
        K_BETA_M,
        K_BETA_H,
        K_BETA_N,
        K_CURVES
    };
    enum { DISPLAY_PROBABILITY, DISPLAY_TIME_CONSTANT, DISPLAY_ALPHA_BETA };
    static constexpr int kPoints = 200;
    // The check box of each curve.
    static constexpr int kCurveBoxes[K_CURVES] = {1179, 1180, 1181, 1182, 1183, 1184,
                                                  1185, 1189, 1187, 1186, 1190, 1188};

    // data is the model's; it must outlive the dialog.
    explicit CHHKinetics(const CHHData* data, QWidget* parent = nullptr);
    ~CHHKinetics() override;

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The display a curve belongs to.
    static int CurveDisplay(int curve);
    // Recomputes every curve over the graph's X limits and replots the ticked ones.
    void Recalculate();
    // Only the boxes of the present display are enabled.
    void UpdateEnables();
    // The voltages and the ticked curves of the present display as tab-separated text.
    QString GetDataAsText() const;
    CXYGraph* Graph() const { return m_pGraph; }

    std::int32_t m_nDisplay = DISPLAY_PROBABILITY;
    std::array<std::int32_t, K_CURVES> m_bCurve;
    std::int32_t m_bAutoscaleY = 1;
    double m_dVolts[kPoints] = {};
    double m_dCurve[K_CURVES][kPoints] = {};

private:
    void Build();
    QWidget* BuildControls();
    void OnDisplayChanged();
    bool IsShown(int curve) const { return m_bCurve[size_t(curve)] && CurveDisplay(curve) == m_nDisplay; }

    const CHHData* m_pData; // the model's; not owned
    std::int32_t m_bInitialised = 0;
    CLabel* m_pLabels[3] = {}; // m, h, n; children of the dialog
    CXYGraph* m_pGraph = nullptr;
    QMenu* m_pCopyMenu = nullptr;
    CGraphReadout m_readout{this, IDC_READ_X, IDC_READ_Y};
};
