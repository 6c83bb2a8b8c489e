// The data base of every model that records traces for the scope: the time base, the
// traces in sweeps, 25 vertical-axis records plus one, a 14-colour palette, the cursor
// lists and the run counters the model's step advances. The results views draw from it
// and never own it.
#pragma once

#include "modelbase/AxonettaData.h"
#include "scope/DatTrace.h"
#include "scope/DatumLine.h"
#include "scope/VertAxis.h"

#include <memory>
#include <vector>

class QFont;
class QWidget;

class CScopeData : public CAxonettaData {
    DECLARE_SERIAL(CScopeData)
public:
    static constexpr int kAxes = 25;
    static constexpr int kPaletteSize = 14;
    static constexpr int kFirstAxisId = 1144;
    // The shortest window the time base takes (ms).
    static constexpr double kShortestWindow = 0.1;
    // What the elapsed-time label's refresh interval edits take (ms).
    static constexpr double kMinRefresh = 1;
    static constexpr double kMaxRefresh = 1e6;
    // A run is refused when its samples would not fit in 32-bit counts; the estimate of
    // what it stores warns from this many bytes on.
    static constexpr std::uint64_t kMemoryWarning = 800000001;

    CScopeData();
    ~CScopeData() override;
    void Serialize(CArchive& ar) override;
    // Refuses a window whose ends lie further from the start than a sample index counts at the
    // step in force, and a negative duration or one that gives more samples a trace than
    // an int counts: a model that sets its own step after reading the block checks again.
    void CheckWindowTimes() const;
    void ClearAddIns() override;
    void ShowLoadNotices() override;

    // Whether trace i is shown; every trace here, models narrow it.
    virtual bool IsTraceVisible(int trace) const;
    // The index (below the axis count) of the axis record trace i draws on; -1 when none.
    virtual int GetTraceAxisIndex(int trace) const;

    // Starts the counters of a run: samples per sweep = round(sweep duration / step) + 1,
    // likewise per scroll run. False, with the reason shown, when the step or a count is
    // out of range for the run's mode (the counts are then 0).
    bool ResetRecording();
    bool HasData(int n) const;
    void DeleteTraces();
    void AllocateTraces(int n);
    std::vector<int> GetVisibleTraces() const;
    // Makes the first n axis windows (at most 25) as children of parent with ids from
    // 1144, each taking its descriptor and the shared font (not owned).
    void CreateAxes(int n, QWidget* parent, const CAxisDescriptor* descriptors, const CRect& rect, const QFont* font);
    // Autoscale of one axis (-1 the extra axis) to the active traces drawn on it within
    // the time window; an axis with none is left as it is.
    void GetAxisDataRange(int axis);
    // Bytes the run will store; warns from kMemoryWarning on, the run goes on.
    std::uint64_t CheckMemoryEstimate();
    // Shows the memory warning when the bytes reach kMemoryWarning; true when it did.
    static bool WarnAboutMemory(std::uint64_t bytes);
    // Puts back the scales last read from the file into the axes.
    void UpdateAxisScales();
    // "Set as default scales": every axis's present scale becomes the one put back.
    void KeepScalesAsDefaults();

    CVertAxis* Axis(int i) { return i == -1 ? &m_extraAxis : &m_axes[i]; }
    CDatTrace* Trace(int i) const { return m_traces[size_t(i)].get(); }

    double m_dSpareTime = 250.0;
    std::int32_t m_bAutoClear = 0;
    double m_dWindowEnd = 10.0;
    double m_dWindowStart = 0.0;
    double m_dStep = 0.01;
    std::int32_t m_bDisplayFlagA = 1;
    std::int32_t m_bTraceIDs = 1;
    COLORREF m_crPalette[kPaletteSize];
    CVertDatumList m_vertDatumLines;
    CHorzDatumList m_horzDatumLines;
    std::vector<std::unique_ptr<CDatTrace>> m_traces;
    int m_nTraceCount = 0;
    CDatTrace m_auxTrace;
    std::int32_t m_bHighlightLatest = 0;
    CDatTrace::SampleTimes m_sampleTimes;
    int m_nAxisCount = 0;
    CVertAxis m_axes[kAxes];
    CVertAxis m_extraAxis;
    std::int32_t m_nTimeUnitFactor = 1;
    int m_nDisplayMode = 0;
    int m_nStepCount = -1;
    std::int32_t m_nScrollMode = 0;
    double m_dMaxScrollTime = 60000.0;
    std::int32_t m_bShowTraceIDs = 0;
    std::int32_t m_nDisplayFlags[3] = {0, 0, 0}; // B, C, D
    std::int32_t m_bPositionBar = 1;
    double m_dRecordedEnd = 0.0;
    int m_nSampleIndex = 0;
    int m_nSamplesPerSweep = 1001;
    int m_nSamplesPerScrollRun = 6000001;
    double m_dSweepDuration = 10.0;
    // Not stored: runs also record the traces that are not shown (as values only; what
    // is shown, and so what the model computes, stays as it is).
    bool m_bRecordHidden = false;

private:
    void SerializeLegacy(CArchive& ar);
    void ReadAxes(CArchive& ar, int version);
    bool m_bLegacyImageSkipped = false;
};
