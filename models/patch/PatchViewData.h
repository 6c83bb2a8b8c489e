// "View Data": the last patch run as a chart recording of the channel's conductance, the
// dwell times laid end to end as a two-level trace on five lines of five divisions each,
// paged from the beginning, with its scale and each line's start time, and copied or
// saved as text or as a picture.
#pragma once

#include "controls/FixMinSizeDlg.h"
#include "models/patch/PatchExports.h"

#include <QLine>
#include <QRect>
#include <array>
#include <vector>

class QScrollBar;

// Where the trace of one page runs: the band of the lines, each line's open (upper) and
// shut (lower) level.
struct RecordPageLayout {
    static constexpr int kLines = 5;
    QRect band;
    std::array<int, kLines> upper{};
    std::array<int, kLines> lower{};
};

// The segments of the trace of the page that begins at viewStart (ms): levels and
// transitions, line after line. ends holds each dwell's end, the running sum of the
// record's durations. Nothing when the band has no width.
std::vector<QLine> RecordPageLines(const PatchRecord& record, const std::vector<double>& ends, double viewStart,
                                   double msPerDivision, const RecordPageLayout& layout);

class CPatchViewData : public CFixMinSizeDlg {
    Q_OBJECT
public:
    enum {
        IDD = 365,
        IDC_NEXT_LINE = 1109,
        IDC_BEGINNING = 1110,
        IDC_FRAME = 1111,
        IDC_BAND = 1251,
        IDC_COPY = 1274,
        IDC_SCROLL = 1685,
        IDC_MS_PER_DIVISION = 1686,
        IDC_LINE_START1 = 1687, // to 1691
    };
    static constexpr int kScrollRange = 10000;

    explicit CPatchViewData(PatchRecord record, QWidget* parent = nullptr);

    bool OnInitDialog() override;

    // Paging, as the buttons and the scroll bar do it.
    void OnBeginning();
    void OnNextLine();
    void OnScroll(int action);
    void OnThumbReleased(int position);
    void OnMsPerDivisionLeft();
    void OnCopyCommand(UINT command);

    double LineLength() const { return 5.0 * m_dMsPerDivision; }
    const PatchRecord& Record() const { return m_record; }
    const RecordPageLayout& Layout() const { return m_layout; }
    const std::vector<double>& Ends() const { return m_ends; }

    double m_dViewStart = 0.0;
    double m_dMsPerDivision = 10.0;
    double m_dTotal = 0.0;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Build();
    void RecalcLayout();
    void PageTo(double start);
    void ShowLineStarts();

    PatchRecord m_record;
    std::vector<double> m_ends; // running sums of the durations
    RecordPageLayout m_layout;
    QRect m_rcFrame;
    QScrollBar* m_pScroll = nullptr;
    bool m_bInitialised = false;
};
