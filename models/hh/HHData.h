// The Hodgkin-Huxley model's data: a squid-axon membrane under current or voltage
// clamp, with drugs, temperature, ion concentrations and stochastic patch channels; the
// display settings kept apart for each clamp mode; and the working state of a run, each
// part a struct of HHParams.h.
//
// Parameters are what the archive stores and the setup view edits; the run state
// (potentials, rates, windows, patch gates) is set by PrepareRun and advanced by Step,
// which neither allocates nor formats. The 23 recorded variables are traces of the
// scope base, in the fixed order of HHTrace.
#pragma once

#include "modelbase/ParamTable.h"
#include "models/hh/HHParams.h"
#include "scope/ScrollingScopeData.h"

#include <QString>
#include <cstdint>
#include <span>

class CHHData : public CVoltCurrClampData, public HHParams, public HHPuzzleFlags, public HHDisplay, public HHRunState {
    DECLARE_SERIAL(CHHData)
public:
    static constexpr int kTraces = HH_TRACE_COUNT;
    static constexpr int kHHAxes = HHDisplay::kAxes;
    static constexpr int kVersion = 4;
    enum { CURRENT_CLAMP = 0, VOLTAGE_CLAMP = 1 };
    // Patch gates per channel: Na three m then h, K four n.
    static constexpr int kGatesPerChannel = 4;

    CHHData();
    ~CHHData() override;
    void Serialize(CArchive& ar) override;

    bool IsTraceVisible(int trace) const override;
    int GetTraceAxisIndex(int trace) const override;

    // The trace's column heading of measurements and phase plots.
    static QString TraceHeading(int trace);

    // The present mode's stored ranges, shown flags and height weights onto the axes, and
    // back. Weights are held in each axis's axis flag.
    void ApplyClampAxes();
    void StoreClampAxes();
    // "Revert vertical scales to default values": the scales of the file last read, or
    // the constructor's.
    void ResetAxesToDefaults();
    // "Set as default scales": the present scales of both clamp modes become the ones
    // that revert puts back.
    void SetScalesAsDefaults();

    // Bytes the next sweep stores, with what the traces hold already.
    std::uint64_t EstimateRunBytes() const;
    // Starts a sweep; false (nothing started, the user told why) when its sample count
    // does not fit or its memory estimate passes the warning.
    bool PrepareRun(int withCartoon);
    // Computes the values of sample k at time t (the base's sample index and recorded end).
    void Step(int withCartoon);
    void ComputeRateConstants(double u);
    // alpha m, beta m, alpha h, beta h, alpha n, beta n (/ms) at u = -(V + 70) mV,
    // before the temperature factor.
    static void RateConstantsAt(double u, double* rates);
    // The factor the rates are scaled by at a temperature (degrees C).
    static double TemperatureFactor(double celsius);
    void StepNaPatch(int initialise, int count);
    void StepKPatch(int initialise, int count);

    // Appends the present values to the traces shown in this run.
    void AppendValues();
    // After a sample: k + 1, and t + step while samples remain; false at the sweep's end.
    bool AdvanceSample();
    // The rest of the sweep at once, without drawing.
    void RunSweep();
    // Up to count samples the same way, each advanced past as AdvanceSample does; false
    // once the sweep is complete.
    bool RunSamples(int count);
    // The patch gates live from PrepareRun to the end of the sweep.
    void FreePatchArrays();

    // The numeric parameters: the doubles by their HHParam index, then the channel count.
    static std::span<const ParamRow<CHHData>> ParamTable();
    static constexpr int kCountRow = HP_PARAM_COUNT;
    // A double parameter by its index.
    double& Param(int p) { return ParamTable()[size_t(p)].value(*this); }

private:
    void SerializeParameters(CArchive& ar);
    void SerializeSpinRecords(CArchive& ar);
    void ReadLegacy(CArchive& ar);
    void ReadVersioned(CArchive& ar);
    void ReadAxisRecords(CArchive& ar, int count);
    void ReadTraceRecords(CArchive& ar, int count);
    void ReadRanges(CArchive& ar);
    void ReadTraces(CArchive& ar, int count);
    void ReadScopeBlock(CArchive& ar, int axisCount);
    void CheckLoadedValues();
    void KeepLoadedScales();
    void StepPatches(int initialise, int withCartoon);
    void SetPatchValues(int openTrace, int currentTrace, int open, double eInt, double gammaNS);

    // Traces appended to in this run (visible ones).
    int m_nActiveTraces = 0;
    int m_activeTrace[kTraces] = {};
};
