// The Goldman model's data: ion concentrations, permeabilities and temperature, the Nernst
// and Goldman-Hodgkin-Katz potentials they give, and the last 1000 values of each potential
// for the scrolling chart. Parameters, display settings, puzzle flags and the computed
// state are a struct each, with their defaults.
#pragma once

#include "controls/NumericSpinProps.h"
#include "modelbase/AxonettaData.h"
#include "modelbase/ParamTable.h"
#include "platform/Types.h"

#include <boost/circular_buffer.hpp>
#include <cstdint>
#include <span>

struct GoldmanParams {
    // The spin-edit records of the setup view's ten numeric edits, in stored order.
    enum SpinRecord {
        SpinTemperature,
        SpinKOut,
        SpinNaOut,
        SpinClOut,
        SpinKIn,
        SpinNaIn,
        SpinClIn,
        SpinPK,
        SpinPNa,
        SpinPCl,
        SpinCount
    };

    std::int32_t m_clPassive = 0; // 0 regulated, 1 passive chloride
    double m_ClIn = 4.0;
    double m_ClOut = 110.0;
    double m_PCl = 0.45;
    double m_KIn = 140.0;
    double m_KOut = 4.0;
    double m_PK = 1.0;
    double m_NaIn = 10.0;
    double m_NaOut = 145.0;
    double m_PNa = 0.04;
    double m_temperature = 20.0;
    CNumericSpinProps m_spinProps[SpinCount]; // set from the parameter table
};

struct GoldmanDisplay {
    std::int32_t m_onlyK = 0;
    std::int32_t m_showCl = 1;
    std::int32_t m_showPerm = 1;
    std::int32_t m_showRatioSlider = 1;
    std::int32_t m_showTemperature = 1;
    std::int32_t m_offerClDistribution = 1;
    COLORREF m_colourENa = RGB(128, 0, 0);
    COLORREF m_colourEK = RGB(0, 128, 128);
    COLORREF m_colourECl = RGB(128, 128, 0);
    COLORREF m_colourVm = RGB(0, 0, 255);
    std::int32_t m_autoscaleY = 1;
    double m_axisTop = 0.0;
    double m_axisBottom = 0.0;
    std::int32_t m_noiseOn = 1;
    double m_noiseSD = 0.5;
};

// 1: the item may be shown to the student.
struct GoldmanPuzzleFlags {
    std::int32_t m_puzzleShowECl = 1;
    std::int32_t m_puzzleShowClIn = 1;
    std::int32_t m_puzzleShowClOut = 1;
    std::int32_t m_puzzleShowPCl = 1;
    std::int32_t m_puzzleShowEK = 1;
    std::int32_t m_puzzleShowKIn = 1;
    std::int32_t m_puzzleShowKOut = 1;
    std::int32_t m_puzzleShowPK = 1;
    std::int32_t m_puzzleShowENa = 1;
    std::int32_t m_puzzleShowNaIn = 1;
    std::int32_t m_puzzleShowNaOut = 1;
    std::int32_t m_puzzleShowPNa = 1;
    std::int32_t m_puzzleShowClDistribution = 1;
    std::int32_t m_puzzleShowTemperature = 1;
    std::int32_t m_puzzleShowVm = 1;
    std::int32_t m_reservedFlag = 0;
};

// What the inputs give, and its history.
struct GoldmanState {
    boost::circular_buffer<float> m_noiseHistory;
    boost::circular_buffer<float> m_VmHistory;
    boost::circular_buffer<float> m_ENaHistory;
    boost::circular_buffer<float> m_EKHistory;
    boost::circular_buffer<float> m_EClHistory;
    double m_ECl = 0.0;
    double m_EK = 0.0;
    double m_ENa = 0.0;
    double m_Vm = 0.0;
    double m_autoMin = 0.0;
    double m_autoMax = 0.0;
};

class CGoldmanData : public CAxonettaData,
                     public GoldmanParams,
                     public GoldmanDisplay,
                     public GoldmanPuzzleFlags,
                     public GoldmanState {
    DECLARE_SERIAL(CGoldmanData)
public:
    CGoldmanData();
    void Serialize(CArchive& ar) override;
    // The layout of the older files, without version; loading only.
    void SerializeLegacy(CArchive& ar);
    // A model read from a file keeps the colours, the noise and the histories of the
    // Goldman model it replaces; after another model the histories start at the loaded
    // potentials.
    void KeepUnstoredFrom(const CAxonettaData* previous) override;

    // Recomputes the potentials (and, with passive chloride, the inside Cl) from the inputs.
    void Calculate();
    // Appends the current potentials and one noise value to the histories.
    void IdleStep();
    // Whether no step can change the histories: no noise, and each already holds only
    // the value a step would append.
    bool IsSteady() const;

    // The membrane trace as drawn: the exact potential plus its noise. Measurements and
    // exports read m_VmHistory, which holds no noise.
    float DrawnVm(int i) const { return m_VmHistory[i] + m_noiseHistory[i]; }

    // The chart's automatic range from the four potentials: at least -100 to +100 mV,
    // widened to the 1-2-5 series.
    void RecalcAutoRange();
    // Takes a typed chart range; a top not above the bottom is refused (false).
    bool SetAxisRange(double top, double bottom);

    // The Na:K permeability-ratio slider, on a log scale: positions -3000 ... 3000 are the
    // ratios 0.001 ... 1000, and the leftmost position -3001 means 0.
    static constexpr int kSliderMin = -3001;
    static constexpr int kSliderMax = 3000;
    static int SliderPosFromRatio(double ratio);
    static double RatioFromSliderPos(int pos);
    // The ratio the ratio edit shows, and the slider's place for it. With no K permeability
    // the ratio has no finite value: the slider stands at its right end and the edit shows
    // the largest ratio it takes.
    static constexpr double kMaxRatio = 100000.0;
    double NaKRatio() const;
    int RatioSliderPos() const;
    // Sets the Na permeability to ratio times the K permeability and recalculates; with no
    // K permeability nothing can be derived and nothing changes (false).
    bool ApplyNaKRatio(double ratio);

    static constexpr int kHistoryLength = 1000;

    // The ten numeric parameters, in the order of their spin records. The permeabilities
    // are shown, and limited, in percent of the normal K permeability.
    static std::span<const ParamRow<CGoldmanData>> ParamTable();

private:
    // Fields 3 to 36 of the stored block, in both directions.
    void ExchangeParameters(CArchive& ar);
    // Checks the loaded inputs and recalculates every potential from them.
    void CalculateAfterLoad();
};
