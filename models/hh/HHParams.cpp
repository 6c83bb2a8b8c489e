/*
 * Holds the table that describes each numeric parameter of the model, and the constructors that
 * give the puzzle flags and display settings their defaults. A table row ties a parameter's edit
 * and spin control ids to the members holding its value and spin record, with its limits, tooltip
 * and, where it has them, its puzzle and view flags. ParamTable hands the rows out in HHParam
 * order, with the patch channel count last. The display defaults come from small constant arrays
 * indexed by clamp mode or axis, so changing a default means editing those arrays rather than the
 * constructor.
 */
#include "models/hh/HHParams.h"

#include "models/hh/HHData.h"

#include <algorithm>
#include <cfloat>
#include <iterator>

namespace {

// Top and bottom of the axes whose range does not depend on the clamp mode.
constexpr double kFixedRange[HHDisplay::kAxes][2] = {
    {40, -80}, {100, 0}, {1000, -1000}, {50, 0}, {1, 0}, {1, 0}, {1, 0}, {1, -1}, {1, -1}, {20, 0},
};

// The per-mode ranges in the archive's order: current-clamp voltage, voltage-clamp
// voltage, current-clamp current, voltage-clamp current, voltage-clamp conductance,
// current-clamp conductance; each top then bottom.
constexpr double kDefaultRanges[12] = {40, -80, 20, -100, 1000, -1000, 1500, -1500, 80, 0, 50, 0};

// One row per clamp mode, current clamp first, listing the axes shown at the start. Voltage clamp
// shows one fewer, so -1 fills its row; the constructor skips that value.
constexpr int kShownAxes[2][4] = {{0, 1, 2, 3}, {0, 2, 3, -1}};
// HHTrace values, again by clamp mode and padded with -1. Current clamp starts with the voltage,
// stimulus, Na and K currents and Na and K conductances; voltage clamp has the same set without
// the stimulus. They are plain numbers, so inserting or moving an entry in HHTrace means changing
// them too.
constexpr int kSelectedTraces[2][6] = {{0, 3, 4, 5, 8, 9}, {0, 4, 5, 8, 9, -1}};

using D = CHHData;

// Names one element of an array member without naming an object, so a single constant table serves
// every CHHData. ParamRecord<HP_TEMPERATURE>, for instance, stands for m_props[16] of whichever
// model it is applied to. The channel count has an int value and an int record outside m_props, so
// its row fills intValue and intRecord instead and sets its own "%d" format.
template <int P> constexpr FieldRef<D, CNumericSpinProps> ParamRecord = ElementOf<&D::m_props, P>;
// The puzzle flags have an order of their own: HZ_INT_K comes before HZ_EXT_K, while HP_EXT_K
// comes before HP_INT_K. A flag therefore cannot be derived from a row's position and is named in
// each row that has one. The stimulus and clamp rows name neither a puzzle flag nor a view flag.
template <int Z> constexpr FieldRef<D, std::int32_t> ParamPuzzle = ElementOf<&D::m_bPuzzle, Z>;
// Several rows may share one view flag, which then governs them as a group. The four
// concentrations share HV_CONCENTRATIONS, and the capacitance, leak and two maximum conductances
// share HV_MEMBRANE.
template <int V> constexpr FieldRef<D, std::int32_t> ParamView = ElementOf<&D::m_nView, V>;

// By HHParam, then the channel count. The records' format is the default "%lg".
constexpr ParamRow<D> kParams[HP_PARAM_COUNT + 1] = {
    {.name = "amplitude of stimulus 1",
     .edit = 1075,
     .spin = 1717,
     .value = FieldOf<&D::m_dStim1Amp>,
     .record = ParamRecord<HP_STIM1_AMP>,
     .step = 5,
     .minimum = -1000,
     .maximum = 1000,
     .tooltip = "The amplitude of the first stimulus pulse"},
    {.name = "amplitude of stimulus 2",
     .edit = 1076,
     .spin = 1718,
     .value = FieldOf<&D::m_dStim2Amp>,
     .record = ParamRecord<HP_STIM2_AMP>,
     .step = 5,
     .minimum = -1000,
     .maximum = 1000,
     .tooltip = "The amplitude of the second stimulus pulse"},
    {.name = "delay of stimulus 1",
     .edit = 1081,
     .spin = 1723,
     .value = FieldOf<&D::m_dStim1Delay>,
     .record = ParamRecord<HP_STIM1_DELAY>,
     .minimum = 0,
     .tooltip = "The delay to the start of the first stimulus pulse or ramp"},
    {.name = "delay of stimulus 2",
     .edit = 1082,
     .spin = 1724,
     .value = FieldOf<&D::m_dStim2Delay>,
     .record = ParamRecord<HP_STIM2_DELAY>,
     .minimum = 0,
     .tooltip = "The delay to the start of the second stimulus pulse or ramp"},
    {.name = "duration of stimulus 1",
     .edit = 1077,
     .spin = 1719,
     .value = FieldOf<&D::m_dStim1Dur>,
     .record = ParamRecord<HP_STIM1_DUR>,
     .step = 0.5,
     .minimum = 0,
     .tooltip = "The duration of the first stimulus pulse"},
    {.name = "duration of stimulus 2",
     .edit = 1078,
     .spin = 1720,
     .value = FieldOf<&D::m_dStim2Dur>,
     .record = ParamRecord<HP_STIM2_DUR>,
     .step = 0.5,
     .minimum = 0,
     .tooltip = "The duration of the second stimulus pulse"},
    {.name = "ramp of stimulus 1",
     .edit = 1079,
     .spin = 1721,
     .value = FieldOf<&D::m_dStim1Ramp>,
     .record = ParamRecord<HP_STIM1_RAMP>,
     .minimum = 0,
     .tooltip = "The duration of the ramp to the first stimulus pulse"},
    {.name = "ramp of stimulus 2",
     .edit = 1080,
     .spin = 1722,
     .value = FieldOf<&D::m_dStim2Ramp>,
     .record = ParamRecord<HP_STIM2_RAMP>,
     .minimum = 0,
     .tooltip = "The duration of the ramp to the second stimulus pulse"},
    {.name = "external K concentration",
     .edit = 1049,
     .spin = 1108,
     .value = FieldOf<&D::m_dExtK>,
     .record = ParamRecord<HP_EXT_K>,
     .minimum = 0.01,
     .maximum = 1000,
     .puzzle = ParamPuzzle<HZ_EXT_K>,
     .view = ParamView<HV_CONCENTRATIONS>,
     .tooltip = "The extracellular (bath) K concentration"},
    {.name = "external Na concentration",
     .edit = 1050,
     .spin = 1109,
     .value = FieldOf<&D::m_dExtNa>,
     .record = ParamRecord<HP_EXT_NA>,
     .minimum = 0.01,
     .maximum = 1000,
     .puzzle = ParamPuzzle<HZ_EXT_NA>,
     .view = ParamView<HV_CONCENTRATIONS>,
     .tooltip = "The extracellular (bath) Na concentration"},
    {.name = "internal K concentration",
     .edit = 1051,
     .spin = 1111,
     .value = FieldOf<&D::m_dIntK>,
     .record = ParamRecord<HP_INT_K>,
     .minimum = 0.01,
     .maximum = 1000,
     .puzzle = ParamPuzzle<HZ_INT_K>,
     .view = ParamView<HV_CONCENTRATIONS>,
     .tooltip = "The intracellular K concentration"},
    {.name = "internal Na concentration",
     .edit = 1052,
     .spin = 1112,
     .value = FieldOf<&D::m_dIntNa>,
     .record = ParamRecord<HP_INT_NA>,
     .minimum = 0.01,
     .maximum = 1000,
     .puzzle = ParamPuzzle<HZ_INT_NA>,
     .view = ParamView<HV_CONCENTRATIONS>,
     .tooltip = "The intracellular Na concentration"},
    {.name = "membrane capacitance",
     .edit = 1060,
     .spin = 1714,
     .value = FieldOf<&D::m_dCapacitance>,
     .record = ParamRecord<HP_CAPACITANCE>,
     // Where the forward-Euler step of the potential (0.01 ms) stays stable at the peak
     // conductance of a spike (HHLimitsTest); below about 0.2 it oscillates, below 0.02
     // it runs to infinity.
     .minimum = 0.25,
     .maximum = 100,
     .puzzle = ParamPuzzle<HZ_CAPACITANCE>,
     .view = ParamView<HV_MEMBRANE>,
     .tooltip = "The specific capacitance of the cell membrane"},
    {.name = "leak conductance",
     .edit = 1061,
     .spin = 1193,
     .value = FieldOf<&D::m_dGLeak>,
     .record = ParamRecord<HP_G_LEAK>,
     .step = 0.1,
     .minimum = 0,
     .maximum = 100,
     .puzzle = ParamPuzzle<HZ_G_LEAK>,
     .view = ParamView<HV_MEMBRANE>,
     .tooltip = "The specific leakage conductance of the cell membrane"},
    {.name = "maximum K conductance",
     .edit = 1063,
     .spin = 1727,
     .value = FieldOf<&D::m_dGKMax>,
     .record = ParamRecord<HP_G_K_MAX>,
     .minimum = 0,
     .maximum = 1000,
     .puzzle = ParamPuzzle<HZ_G_K_MAX>,
     .view = ParamView<HV_MEMBRANE>,
     .tooltip = "The area-specific maximum voltage-dependent K conductance of the cell membrane"},
    {.name = "maximum Na conductance",
     .edit = 1062,
     .spin = 1716,
     .value = FieldOf<&D::m_dGNaMax>,
     .record = ParamRecord<HP_G_NA_MAX>,
     .minimum = 0,
     .maximum = 1000,
     .puzzle = ParamPuzzle<HZ_G_NA_MAX>,
     .view = ParamView<HV_MEMBRANE>,
     .tooltip = "The area-specific maximum voltage-dependent Na conductance of the cell membrane"},
    {.name = "temperature",
     .edit = 1042,
     .spin = 1134,
     .value = FieldOf<&D::m_dTemperature>,
     .record = ParamRecord<HP_TEMPERATURE>,
     .minimum = 0,
     .maximum = 30,
     .puzzle = ParamPuzzle<HZ_TEMPERATURE>,
     .view = ParamView<HV_TEMPERATURE>,
     .tooltip = "The temperature of the experiment"},
    {.name = "duration of clamp step 1",
     .edit = 1096,
     .spin = 1128,
     .value = FieldOf<&D::m_dClamp1Dur>,
     .record = ParamRecord<HP_CLAMP1_DUR>,
     .minimum = 0,
     .tooltip = "The duration of the first voltage clamp step"},
    {.name = "duration of clamp step 2",
     .edit = 1097,
     .spin = 1130,
     .value = FieldOf<&D::m_dClamp2Dur>,
     .record = ParamRecord<HP_CLAMP2_DUR>,
     .minimum = 0,
     .tooltip = "The duration of the second voltage clamp step"},
    {.name = "potential of clamp step 1",
     .edit = 1093,
     .spin = 1127,
     .value = FieldOf<&D::m_dClamp1Pot>,
     .record = ParamRecord<HP_CLAMP1_POT>,
     .minimum = -200,
     .maximum = 200,
     .tooltip = "The command potential of the first voltage clamp step"},
    {.name = "potential of clamp step 2",
     .edit = 1094,
     .spin = 1129,
     .value = FieldOf<&D::m_dClamp2Pot>,
     .record = ParamRecord<HP_CLAMP2_POT>,
     .minimum = -200,
     .maximum = 200,
     .tooltip = "The command potential of the second voltage clamp step"},
    {.name = "pre-clamp period",
     .edit = 1095,
     .spin = 1726,
     .value = FieldOf<&D::m_dClampDelay>,
     .record = ParamRecord<HP_CLAMP_DELAY>,
     .minimum = 0,
     .tooltip = "The duration of the pre-clamp period"},
    {.name = "holding potential",
     .edit = 1092,
     .spin = 1725,
     .value = FieldOf<&D::m_dHoldPot>,
     .record = ParamRecord<HP_HOLD_POT>,
     .minimum = -200,
     .maximum = 200,
     .tooltip = "The pre-clamp holding potential"},
    {.name = "interval between the clamp steps",
     .edit = 1100,
     .spin = 1133,
     .value = FieldOf<&D::m_dClampInterval>,
     .record = ParamRecord<HP_CLAMP_INTERVAL>,
     .minimum = 0,
     .tooltip = "The interval between the first and second voltage clamp steps"},
    {.name = "ramp of clamp step 1",
     .edit = 1098,
     .spin = 1131,
     .value = FieldOf<&D::m_dClamp1Ramp>,
     .record = ParamRecord<HP_CLAMP1_RAMP>,
     .minimum = 0,
     .tooltip = "The duration of the ramp of the first voltage clamp step"},
    {.name = "ramp of clamp step 2",
     .edit = 1099,
     .spin = 1132,
     .value = FieldOf<&D::m_dClamp2Ramp>,
     .record = ParamRecord<HP_CLAMP2_RAMP>,
     .minimum = 0,
     .tooltip = "The duration of the ramp of the second voltage clamp step"},
    // The single-channel conductances show only with the membrane properties too.
    {.name = "single Na channel conductance",
     .edit = 1114,
     .spin = 1728,
     .value = FieldOf<&D::m_dGammaNa>,
     .record = ParamRecord<HP_GAMMA_NA>,
     .minimum = 0.01,
     .maximum = 1000,
     .puzzle = ParamPuzzle<HZ_GAMMA_NA>,
     .view = ParamView<HV_GAMMA>,
     .tooltip = "The open-state conductance of a single voltage-dependent Na channel"},
    {.name = "single K channel conductance",
     .edit = 1115,
     .spin = 1729,
     .value = FieldOf<&D::m_dGammaK>,
     .record = ParamRecord<HP_GAMMA_K>,
     .minimum = 0.01,
     .maximum = 1000,
     .puzzle = ParamPuzzle<HZ_GAMMA_K>,
     .view = ParamView<HV_GAMMA>,
     .tooltip = "The open-state conductance of a single voltage-dependent K channel"},
    {.name = "patch channel count",
     .edit = 1022,
     .spin = 1177,
     .intValue = FieldOf<&D::m_nPatchChannels>,
     .intRecord = FieldOf<&D::m_patchChannelProps>,
     .minimum = 1,
     .maximum = 1000,
     .format = "%d",
     .puzzle = ParamPuzzle<HZ_PATCH_COUNT>,
     .view = ParamView<HV_PATCH_COUNT>,
     .tooltip = "The number of channels in membrane patch recording"},
};

} // namespace

// The span covers HP_PARAM_COUNT + 1 rows, so an HHParam value indexes its own row and
// HP_PARAM_COUNT itself indexes the channel count. Code that walks all the rows must allow for
// that last one having no double value or record. A new parameter needs its row at the same
// position as its enum entry. If a row were left out, the array would still compile, with the
// later rows shifted and an empty one at the end.
std::span<const ParamRow<CHHData>> CHHData::ParamTable()
{
    // The table is a compile-time constant with static storage, so the span stays valid for the
    // whole run and can be used even during static initialisation.
    return kParams;
}

// Permits everything by default, so a puzzle is made by clearing flags. The arrays have no
// initialisers in the struct, and without these fills their contents would be indeterminate.
HHPuzzleFlags::HHPuzzleFlags()
{
    std::fill(std::begin(m_bPuzzle), std::end(m_bPuzzle), 1);
    std::fill(std::begin(m_bPuzzleTrace), std::end(m_bPuzzleTrace), 1);
}

// Sets every array of the struct, none of which has an initialiser of its own; only the two
// zero-line flags get their defaults in the class.
HHDisplay::HHDisplay()
{
    // Shows every control group; the exception below must follow this fill or it would be
    // overwritten.
    std::fill(std::begin(m_nView), std::end(m_nView), 1);
    // This entry selects between two layouts instead of hiding a group: 0 shows the clamp
    // parameters of both modes.
    m_nView[HV_CLAMP_PARAMS] = 0;
    // The two modes keep separate settings, so each gets its own row of axes, weights and traces.
    for (int mode = 0; mode < 2; ++mode) {
        // The rows are cleared first because the loops below only ever set flags to 1. For voltage
        // clamp, axes 0, 2 and 3 end up shown and axis 1 stays hidden.
        std::fill(std::begin(m_bAxisShown[mode]), std::end(m_bAxisShown[mode]), 0);
        // Equal weights give no axis precedence over another at the start.
        std::fill(std::begin(m_nAxisWeight[mode]), std::end(m_nAxisWeight[mode]), 1);
        std::fill(std::begin(m_bTraceSelected[mode]), std::end(m_bTraceSelected[mode]), 0);
        // The padding must be skipped: an index of -1 would write outside the mode's row.
        for (int a : kShownAxes[mode])
            if (a >= 0)
                m_bAxisShown[mode][a] = 1;
        // Works as for the axes, with HHTrace values as the indices. Traces not listed stay
        // unselected in that mode.
        for (int t : kSelectedTraces[mode])
            if (t >= 0)
                m_bTraceSelected[mode][t] = 1;
    }
    // The working ranges and the set that "Revert vertical scales" restores start out equal but
    // are separate copies, so changing one leaves the other alone. The pairs do not alternate
    // regularly between the modes: voltage and current give current clamp first, but conductance
    // gives voltage clamp first. Elements 8 and 9 are thus the 80 to 0 of voltage clamp, and 10
    // and 11 the 50 to 0 of current clamp.
    std::copy(std::begin(kDefaultRanges), std::end(kDefaultRanges), m_dRanges);
    std::copy(std::begin(kDefaultRanges), std::end(kDefaultRanges), m_dDefaultRanges);
    // Here the index is the axis number, not the archive's order, and element 0 is the top and 1
    // the bottom. Axis 9 gets 20 and 0, while the patch-current axes 7 and 8 get 1 and -1, which
    // puts zero in the middle.
    for (int a = 0; a < kAxes; ++a) {
        m_dAxisDefaults[a][0] = kFixedRange[a][0];
        m_dAxisDefaults[a][1] = kFixedRange[a][1];
    }
}
