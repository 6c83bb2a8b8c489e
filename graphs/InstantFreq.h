// "Frequency etc. vs Time": the timing analysis of a finished run. It finds threshold
// events in one or two recorded traces and plots one timing measure against time:
// frequency, interval, duration or duty cycle of N1's events, or phase or latency of
// N2's events in N1's cycles; per sweep or all sweeps end to end, every value or one mean
// or median per sweep. Threshold lines on the results view show the thresholds and can
// be dragged there. The view owns the window; Close, Enter and Escape ask it to close.
#pragma once

#include "controls/NumericSpinProps.h"
#include "graphs/GraphCopyButton.h"
#include "graphs/GraphReadout.h"
#include "graphs/GraphWindow.h"
#include "graphs/SpikeTiming.h"
#include "graphs/TimingSources.h"
#include "graphs/ViewOwnedWindow.h"
#include "platform/Messages.h"
#include "platform/Types.h"
#include "scope/AnalysisWindows.h"
#include "tooltip/RichToolTip.h"

#include <QString>
#include <cstdint>
#include <vector>

class CClrButton;
class CDatTrace;
class CEditID;
class CNeuronEditID;
class CNumericEditWithSpin;
class CScopeData;
class CScopeView;
class CThreshCursor;
class CVertAxis;
class CXYGraph;
class QAbstractButton;
class QVBoxLayout;

class CInstantFreq : public CViewOwnedWindow<CTimingAnalysisWindow>, public CMessageTarget, private CGraphWindowBase {
    Q_OBJECT
public:
    enum {
        IDD = 521,
        IDC_GRAPH = 1001,
        IDC_COPY = 1004,
        IDC_READ_X = 1101,
        IDC_READ_Y = 1102,
        IDC_FRAME = 1162,
        IDC_AUTO_Y = 1164,
        IDC_AUTO_X = 1179,
        IDC_N1 = 1225,
        IDC_N1_THRESHOLD = 1226,
        IDC_MIN_GAP = 1227,
        IDC_SWEEP = 1228,
        IDC_N1_COUNT = 1229,
        IDC_N2 = 1230,
        IDC_N2_THRESHOLD = 1231,
        IDC_N2_COUNT = 1232,
        IDC_ALL = 1335,
        IDC_AVERAGE = 1336,
        IDC_MEDIAN = 1337,
        IDC_GRID = 1399,
        IDC_CONCAT = 1410,
        IDC_LOCATE = 1454,
        IDC_ZOOM = 1599,
        IDC_UNZOOM = 1600,
        IDC_BIN_SIZE = 1955,
        IDC_BIN_SIZE_LABEL = 1956,
        IDC_N1_E = 1978,
        IDC_N1_I = 1979,
        IDC_N2_E = 1980,
        IDC_N2_I = 1981,
        IDC_N1_COLOUR = 1982,
        IDC_N2_COLOUR = 1983,
        IDC_FREQUENCY = 1984, // to 1989 latency, in the order of the measures
        IDC_INSTANTANEOUS = 1990,
        IDC_INTEGRATED = 1991,
        IDC_N2_LABEL = 1992,
    };
    enum : UINT {
        ID_COPY_IMAGE = ID_GRAPH_COPY_IMAGE,
        ID_COPY_TEXT = ID_GRAPH_COPY_TEXT,
        ID_SAVE_IMAGE = ID_GRAPH_SAVE_IMAGE,
        ID_SAVE_TEXT = ID_GRAPH_SAVE_TEXT,
    };

    // The radio button of a measure.
    static int ParameterId(int parameter) { return IDC_FREQUENCY + parameter; }

    // Opens the window on the view for the model's source, or closes the one open.
    static void Toggle(CScopeView* view, const CTimingSources& sources);

    CInstantFreq(CScopeView* view, const CTimingSources& sources);
    ~CInstantFreq() override;

    // The window's setting up once it is made: false when no trace can be analysed (the
    // window then asks the view to close it).
    bool OnInitDialog();

    void Analyse() override;
    void SyncThresholdCursor() override;
    void OnThresholdLineMoved(int line, int y) override;
    bool ValidateNeuronSelection(bool notify) override;
    void OnParameterChanged();
    void UpdateControlStates();
    void CheckDistinctNeurons();
    void UpdateTimeUnits() override;
    // The events of one trace (or place in the spike display) and sweep.
    TimingEvents DetectEvents(int trace, int sweep, float threshold) const;
    // Both thresholds two thirds of the way up their traces' axes (network only).
    void OnLocate();
    void OnZoom();
    void OnUnzoom();
    void OnCopyCommand(UINT id);
    // The time heading and the measure's, then a line per point.
    QString FormatResultsText() const;

    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    CXYGraph* Graph() const { return m_pGraph; }
    QWidget* GetDlgItem(int id) const;
    // Clicks the button with the id as a user would.
    void ClickButton(int id);
    CRichToolTip& GetToolTip() { return m_ToolTip; }

    std::int32_t m_nSweepCount = 0;
    int m_nSweep = 0; // 0-based
    int m_nN1 = 0, m_nN2 = 1;
    std::int32_t m_nN1EI = 0, m_nN2EI = 1; // 0 E, 1 I
    std::int32_t m_nN1Trace = -1, m_nN2Trace = -1;
    float m_fN1Threshold = -1.0f, m_fN2Threshold = -1.0f;
    float m_fMinGap = 0.0f; // ms
    std::int32_t m_nParameter = kTimingFrequency;
    std::int32_t m_nShow = kTimingShowAll;
    std::int32_t m_bConcatSweeps = 0, m_bAutoscaleX = 0, m_bAutoscaleY = 0, m_bGrid = 0;
    COLORREF m_crN1 = RGB(255, 0, 0), m_crN2 = RGB(0, 0, 255);
    std::vector<double> m_x, m_y; // the plotted points; the graph's curve points into them

protected:
private:
    void Build();
    void BuildControls(QVBoxLayout* column);
    void AttachEdits();
    void AddTooltips();
    void ConnectCommands();
    void ReadControls();
    void WriteControls();
    void OnAutoscale();
    void OnColour(bool second);
    CScopeData* ScopeData() const;
    TimingScale Scale() const;
    CVertAxis* TraceAxis(int trace) const;
    CThreshCursor* Cursor(int i) const;
    void InvalidateMarkers() const;
    // The default threshold of a trace: two thirds of the way up its axis.
    bool DefaultThreshold(int trace, float& threshold) const;
    // Where Analyse takes the X maximum when X is not autoscaled.
    double DefaultXMax() const;
    bool SpikeDisplay() const;
    // The network's spike and other displays have no threshold lines.
    bool ShowsThresholdLines() const;
    void Notice(const QString& text, const QString& key) const;
    bool ValidateNetwork(bool notify, bool examineN2);
    bool ValidateWilCow(bool notify, bool examineN2);
    bool NoVisibleTraces() const;

    CScopeView* m_pView; // the owner; not owned
    CTimingSources m_sources;
    CRichToolTip m_ToolTip;
    CXYGraph* m_pGraph = nullptr;
    CGraphReadout m_readout{this, IDC_READ_X, IDC_READ_Y};
    QWidget* m_pFrame = nullptr; // where the graph lies
    CEditID* m_pSweepEdit = nullptr;
    CNeuronEditID* m_pN1Edit = nullptr;
    CNeuronEditID* m_pN2Edit = nullptr;
    CNumericEditWithSpin* m_pN1Threshold = nullptr;
    CNumericEditWithSpin* m_pN2Threshold = nullptr;
    CNumericEditWithSpin* m_pMinGap = nullptr;
    CNumericEditWithSpin* m_pBinSize = nullptr;
    CClrButton* m_pN1Colour = nullptr;
    CClrButton* m_pN2Colour = nullptr;
    CNumericSpinPropsFloat m_thresholdProps; // both thresholds'
    CNumericSpinPropsFloat m_gapProps;
    CNumericSpinPropsFloat m_binSizeProps;
    float m_fBinSize = 1.0f;
    bool m_bAccuracyNoticeShown = false;
};
