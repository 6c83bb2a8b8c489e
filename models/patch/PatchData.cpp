/*
 * Holds the parameters of all the channel schemes side by side, ties them to the edits of their
 * panes, turns the chosen scheme into a table of exit rates and stores everything in an archive.
 * The model type decides which rows PaneParams returns and which parameters BuildScheme uses; the
 * others keep their values and are still saved. Loading empties the dwell lists, reads one of two
 * layouts and checks the ranges before it reads any dwell times. A value out of range ends the
 * load with an exception, by which time earlier fields have already been overwritten.
 */
#include "models/patch/PatchData.h"

#include "modelbase/ArchiveState.h"
#include "modelbase/ParamTable.h"
#include "platform/Archive.h"
#include "platform/ArchiveChecks.h"
#include "platform/CFormat.h"

#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <utility>

IMPLEMENT_SERIAL(CPatchData, CAxonettaData, 1)

namespace {

constexpr std::int32_t kVersion = 0;
constexpr std::int32_t kBlockMarker = 1234;
// Written after the guard text, as kEndMarker is after the base class's part. Loading reads past
// both without comparing them.
constexpr std::int32_t kBaseMarker = 5678;
constexpr std::int32_t kEndMarker = 9123;

// The twelve rates and concentrations of the first three schemes, in stored order.
std::array<double*, 12> SchemeValues(PatchParams& p)
{
    // Saving, both loaders and the range check walk this one list, so changing the order of two
    // entries changes the file format. The pointers lead into p and are valid only as long as it
    // is.
    return {&p.m_simpleAlpha,     &p.m_simpleBeta,     &p.m_agonistConc,     &p.m_agonistAlpha,
            &p.m_agonistBeta,     &p.m_agonistKPlus,   &p.m_agonistKMinus,   &p.m_antagonistConc,
            &p.m_antagonistAlpha, &p.m_antagonistBeta, &p.m_antagonistKPlus, &p.m_antagonistKMinus};
}

constexpr const char* kShowModelChoice = "show model change options switch";

// Does not return: the exception leaves the load at once, so code after a call can rely on the
// tested value.
void Refuse(const QString& message)
{
    throw CArchiveException(CArchiveException::badValue, message + QStringLiteral(" The file cannot be read."));
}

using PD = CPatchData;
using PatchRow = ParamRow<CPatchData>;

constexpr const char* kAlphaTip = "Set the Open -> Shut transition rate constant";
constexpr const char* kBetaTip = "Set the Shut -> Open transition rate constant";
constexpr const char* kKPlusTip = "Set the chemical association constant";
constexpr const char* kKMinusTip = "Set the chemical dissociation constant (transition rate constant)";

// A rate or concentration edit of a pane: 0 to 99999, hidden with its group.
template <int Record, int Show>
constexpr PatchRow PaneRow(const char* name, int edit, FieldRef<PD, double> value, const char* tip, double step)
{
    // Record and Show are fixed at compile time and pick the row's spin record and the show flag
    // of its group. The upper limit is the one CheckLoaded applies to a file, so a value that can
    // be entered can also be loaded again.
    return {.name = name,
            .edit = edit,
            .value = value,
            .record = ElementOf<&PD::m_spinRecords, Record>,
            .step = step,
            .minimum = 0.0,
            .maximum = PD::kMaxRate,
            .format = "%lg",
            .view = ElementOf<&PD::m_showFlags, Show>,
            .tooltip = tip};
}

// Record numbers run on through all the tables, 0 to 1 here, 2 to 6, 7 to 11 and then from 12. The
// edit numbers repeat instead: 1049 and 1050 are the opening and closing rates in the first three
// tables, each time bound to that scheme's own value.
constexpr PatchRow kSimpleRows[] = {
    PaneRow<0, PD::SHOW_SIMPLE_KINETICS>("the simple opening rate", 1049, FieldOf<&PD::m_simpleBeta>, kBetaTip, 10),
    PaneRow<1, PD::SHOW_SIMPLE_KINETICS>("the simple closing rate", 1050, FieldOf<&PD::m_simpleAlpha>, kAlphaTip, 10),
};

constexpr PatchRow kAgonistRows[] = {
    PaneRow<2, PD::SHOW_AGONIST_CONC>("the agonist concentration", 1018, FieldOf<&PD::m_agonistConc>,
                                      "Set the agonist concentration", 0.1),
    PaneRow<3, PD::SHOW_AGONIST_KINETICS>("the agonist association constant", 1057, FieldOf<&PD::m_agonistKPlus>,
                                          kKPlusTip, 10),
    PaneRow<4, PD::SHOW_AGONIST_KINETICS>("the agonist dissociation rate", 1017, FieldOf<&PD::m_agonistKMinus>,
                                          kKMinusTip, 10),
    PaneRow<5, PD::SHOW_AGONIST_KINETICS>("the agonist opening rate", 1049, FieldOf<&PD::m_agonistBeta>, kBetaTip, 10),
    PaneRow<6, PD::SHOW_AGONIST_KINETICS>("the agonist closing rate", 1050, FieldOf<&PD::m_agonistAlpha>, kAlphaTip,
                                          10),
};

constexpr PatchRow kAntagonistRows[] = {
    PaneRow<7, PD::SHOW_ANTAGONIST_CONC>("the antagonist concentration", 1061, FieldOf<&PD::m_antagonistConc>,
                                         "Set the antagonist concentration", 0.1),
    PaneRow<8, PD::SHOW_ANTAGONIST_KINETICS>("the antagonist opening rate", 1049, FieldOf<&PD::m_antagonistBeta>,
                                             kBetaTip, 10),
    PaneRow<9, PD::SHOW_ANTAGONIST_KINETICS>("the antagonist closing rate", 1050, FieldOf<&PD::m_antagonistAlpha>,
                                             kAlphaTip, 10),
    PaneRow<10, PD::SHOW_ANTAGONIST_KINETICS>("the antagonist association constant", 1057,
                                              FieldOf<&PD::m_antagonistKPlus>, kKPlusTip, 10),
    PaneRow<11, PD::SHOW_ANTAGONIST_KINETICS>("the antagonist dissociation rate", 1017,
                                              FieldOf<&PD::m_antagonistKMinus>, kKMinusTip, 10),
};

// Edit 1016 + i shows general rate i.
template <std::size_t... I> constexpr std::array<PatchRow, sizeof...(I)> GeneralRows(std::index_sequence<I...>)
{
    // The pack makes one row for each index. Index 5 gives record 17, edit 1021 and
    // m_generalRates[5], which BuildScheme uses as exit 1 of state 1.
    return {PaneRow<12 + int(I), PD::SHOW_GENERAL_RATES>("a rate of the general scheme", 1016 + int(I),
                                                         ElementOf<&PD::m_generalRates, int(I)>,
                                                         "Set the 1->2 transition rate constant", 10)...};
}
constexpr auto kGeneralRows = GeneralRows(std::make_index_sequence<PD::kGeneralRates>());

// A row added or removed without changing kPaneParamCount stops the build. The sum does not show
// whether two rows share a record.
static_assert(std::size(kSimpleRows) + std::size(kAgonistRows) + std::size(kAntagonistRows) + kGeneralRows.size() ==
              PD::kPaneParamCount);

} // namespace

// The spans point to constant tables that last as long as the program, so they may be kept. Any
// type other than the first three gives the general rows.
std::span<const ParamRow<CPatchData>> CPatchData::PaneParams(int modelType)
{
    switch (modelType) {
    case SIMPLE:
        return kSimpleRows;
    case AGONIST:
        return kAgonistRows;
    case ANTAGONIST:
        return kAntagonistRows;
    default:
        return kGeneralRows;
    }
}

CPatchData::CPatchData()
{
    // Goes through every scheme, not just the chosen one, since the user may change the model
    // later. The loop needs the type constants to follow one another without gaps.
    for (int type = SIMPLE; type <= GENERAL; ++type)
        SetSpinDefaults(PaneParams(type), *this);
    // Only memory is set aside; both lists stay empty.
    m_openDwells.reserve(size_t(m_nOpenLimit));
    m_closedDwells.reserve(size_t(m_nOpenLimit));
}

void CPatchData::DeleteContents()
{
    m_openDwells.clear();
    m_closedDwells.clear();
}

// BuildScheme takes this as the number of states in use, so it has to agree with the states its
// cases fill.
int CPatchData::StateCount() const
{
    switch (m_nModelType) {
    case SIMPLE:
        return 2;
    case AGONIST:
    case ANTAGONIST:
        return 3;
    default:
        return kGeneralStates;
    }
}

// x[i][j] is exit j of state i, and PatchScheme::Target tells where it leads. The cases enter
// rates per second; the common part after them scales the rates, sums them and finds out which
// states can still change between open and shut. Exits that a case leaves out must start at zero,
// as must the totals.
PatchScheme CPatchData::BuildScheme() const
{
    PatchScheme s;
    s.states = StateCount();
    auto& x = s.exit;
    switch (m_nModelType) {
    case SIMPLE:
        // State 0 is shut and state 1 open.
        x[0][0] = m_simpleBeta;
        x[1][0] = m_simpleAlpha;
        s.open[1] = 1;
        break;
    case AGONIST:
        // Binding depends on the concentration: a constant of 100 and a concentration of 0.5 give
        // 50 per second, or 0.05 per ms after scaling. A concentration of 0 closes this exit.
        // State 0 is unbound, 1 bound but shut, 2 open.
        x[0][0] = m_agonistKPlus * m_agonistConc;
        x[1][0] = m_agonistKMinus;
        x[1][1] = m_agonistBeta;
        x[2][1] = m_agonistAlpha;
        s.open[2] = 1;
        break;
    case ANTAGONIST:
        // State 0 is shut, 1 open and 2 blocked. Only state 1 counts as open, so a blocked channel
        // belongs to the shut level although its gate is open.
        x[0][0] = m_antagonistBeta;
        x[1][0] = m_antagonistAlpha;
        x[1][1] = m_antagonistKPlus * m_antagonistConc;
        x[2][1] = m_antagonistKMinus;
        s.open[1] = 1;
        break;
    default:
        for (int i = 0; i < kGeneralStates; ++i) {
            // The flat array holds four exits per state: rate 6 is exit 2 of state 1.
            for (int j = 0; j < 4; ++j)
                x[i][j] = m_generalRates[4 * i + j];
            s.open[i] = m_generalOpen[i] ? 1 : 0;
        }
        break;
    }
    // The total is summed from the scaled rates and so is per ms as well. Exits of 100 and 400 per
    // second add up to 0.5 per ms, a mean stay of 2 ms.
    for (int i = 0; i < PatchScheme::kMaxStates; ++i) {
        for (int j = 0; j < 4; ++j) {
            x[i][j] /= 1000.0; // per second to per ms
            s.total[i] += x[i][j];
        }
    }
    // Which states each state reaches, by the transitive closure of the non-zero rates.
    bool reach[PatchScheme::kMaxStates][PatchScheme::kMaxStates] = {};
    // Starts with the direct steps; an exit whose target lies beyond the states in use is left
    // out.
    for (int i = 0; i < s.states; ++i) {
        reach[i][i] = true;
        for (int j = 0; j < 4; ++j)
            if (x[i][j] > 0.0 && PatchScheme::Target(i, j) < s.states)
                reach[i][PatchScheme::Target(i, j)] = true;
    }
    // The intermediate state k has to be the outermost loop: after each round the table covers all
    // paths through the states up to k.
    for (int k = 0; k < s.states; ++k)
        for (int i = 0; i < s.states; ++i)
            for (int j = 0; j < s.states; ++j)
                reach[i][j] = reach[i][j] || (reach[i][k] && reach[k][j]);
    // True when a state of the other level can be reached, even by several steps. With a
    // dissociation rate of 0 the blocked state 2 of the antagonist scheme reaches only itself, so
    // its flag stays false and a shut time begun there would have no end.
    for (int i = 0; i < s.states; ++i)
        for (int j = 0; j < s.states; ++j)
            s.canLeaveLevel[i] = s.canLeaveLevel[i] || (reach[i][j] && s.open[j] != s.open[i]);
    return s;
}

// ---- Archive ----

void CPatchData::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // The loading half further down reads in exactly this order, so a field must be added or
        // moved in both.
        ar << kVersion << m_nModelType << m_dSampleInterval;
        ar.WriteSwitch(m_bFastMode);
        ar.WriteSwitch(m_bShowModelChoice);
        ar << m_nOpenLimit << m_fOpenHistRange << m_nOpenHistCeiling << m_fClosedHistRange << m_nClosedHistCeiling;
        for (double* v : SchemeValues(*this))
            ar << *v;
        for (double v : m_generalRates)
            ar << v;
        for (std::int32_t v : m_generalOpen)
            ar.WriteSwitch(v);
        for (std::int32_t v : m_showFlags)
            ar.WriteSwitch(v);
        ar << m_storedExtra[0] << m_storedExtra[1];
        for (const std::vector<double>* dwells : {&m_openDwells, &m_closedDwells}) {
            // The count goes first because ReadDwells needs it to size the list.
            ar << std::int32_t(dwells->size());
            for (double v : *dwells)
                ar << v;
        }
        ar << QStringLiteral("end of patch data") << kBaseMarker;
        CAxonettaData::Serialize(ar);
        ar << kEndMarker;
        return;
    }

    // Comes before the choice of layout because the old layout holds no dwell times; without it
    // the lists would keep those of the previous data.
    DeleteContents();
    if (IsOldLayout()) {
        SerializeLegacy(ar);
        return;
    }
    // A negative version is read as the current layout, as it always was.
    const std::int32_t version = ar.ReadInt();
    if (version > kVersion)
        CArchive::CheckVersion(version, kVersion, "CPatchData::Serialize");
    ar >> m_nModelType >> m_dSampleInterval;
    ReadSwitch(ar, m_bFastMode, "fast switch");
    ReadSwitch(ar, m_bShowModelChoice, kShowModelChoice);
    ar >> m_nOpenLimit >> m_fOpenHistRange >> m_nOpenHistCeiling >> m_fClosedHistRange >> m_nClosedHistCeiling;
    for (double* v : SchemeValues(*this))
        ar >> *v;
    for (double& v : m_generalRates)
        ar >> v;
    ReadOpenStates(ar);
    ReadPuzzleSwitches(ar);
    ar >> m_storedExtra[0] >> m_storedExtra[1];
    // Runs as soon as the parameters are in, so a bad one is refused before memory is taken for
    // the dwell times.
    CheckLoaded();
    ReadDwells(ar, m_openDwells);
    ReadDwells(ar, m_closedDwells);
    QString guard;
    ar >> guard; // not compared
    ar.ReadInt();
    CAxonettaData::Serialize(ar);
    ar.ReadInt();
}

// The old layout has no sample interval, fast switch, limit of openings or histogram settings, so
// these keep the values the object had, and CheckLoaded tests them along with the rest. The kept
// values come before the puzzle switches here and after them in the current layout.
void CPatchData::SerializeLegacy(CArchive& ar)
{
    ar.ReadInt(); // block marker
    ar.ReadInt(); // unused
    ar >> m_nModelType;
    for (double* v : SchemeValues(*this))
        ar >> *v;
    for (double& v : m_generalRates)
        ar >> v;
    ReadOpenStates(ar);
    ar >> m_storedExtra[0] >> m_storedExtra[1];
    ReadPuzzleSwitches(ar);
    ReadSwitch(ar, m_bShowModelChoice, kShowModelChoice);
    CheckLoaded();
    ar.ReadInt(); // block marker
    CAxonettaData::Serialize(ar);
}

// Shared by both layouts, which place this block differently but store the same switches in the
// same order.
void CPatchData::ReadOpenStates(CArchive& ar)
{
    for (std::int32_t& v : m_generalOpen)
        ReadSwitch(ar, v, "open state switch");
}

void CPatchData::ReadPuzzleSwitches(CArchive& ar)
{
    for (std::int32_t& v : m_showFlags)
        ReadSwitch(ar, v, "puzzle switch");
}

void CPatchData::ReadDwells(CArchive& ar, std::vector<double>& dwells)
{
    const std::int32_t n = ar.ReadInt();
    // A run records at most one sojourn of a level more than the limit of openings.
    if (n < 0 || n > kMaxLimit + 1 || qsizetype(n) * qsizetype(sizeof(double)) > ar.BytesLeft())
        Refuse(FormatC("The file holds %d dwell times where at most %d can be.", n, kMaxLimit + 1));
    // Reached only with a count that fits both the limit and the bytes left, so a damaged count
    // cannot ask for a huge list. A count of 1000 needs 8000 bytes.
    dwells.resize(size_t(n));
    for (double& v : dwells) {
        ar >> v;
        // The negated comparison also catches a value that is not a number, for which v < 0.0
        // would be false. A dwell time of zero is accepted.
        if (!(v >= 0.0) || std::isinf(v))
            Refuse(FormatC("The file holds a dwell time of %g ms.", v));
    }
}

// The using line is needed because this method hides the function of the same name; without it the
// calls below would find only the method, which takes no arguments. The values of every scheme are
// checked, whichever type is chosen.
void CPatchData::CheckLoaded() const
{
    using paramkit::CheckLoaded;
    CheckLoaded("model type", m_nModelType, SIMPLE, GENERAL);
    CheckLoaded("limit of openings", m_nOpenLimit, kMinLimit, kMaxLimit);
    CheckLoaded("sample interval", m_dSampleInterval, kMinSampleInterval, kMaxSampleInterval);
    CheckLoaded("open-time histogram range", m_fOpenHistRange, kMinHistRange, kMaxHistRange);
    CheckLoaded("closed-time histogram range", m_fClosedHistRange, kMinHistRange, kMaxHistRange);
    // With INT32_MAX as the upper end, only the lower limit can refuse a ceiling.
    CheckLoaded("open-time histogram ceiling", m_nOpenHistCeiling, kMinHistCeiling, INT32_MAX);
    CheckLoaded("closed-time histogram ceiling", m_nClosedHistCeiling, kMinHistCeiling, INT32_MAX);
    // The cast is there because SchemeValues hands out writable pointers; the values are only read
    // here.
    for (double* v : SchemeValues(const_cast<CPatchData&>(*this)))
        CheckLoaded("rate or concentration", *v, 0.0, kMaxRate);
    for (double v : m_generalRates)
        CheckLoaded("rate of the general scheme", v, 0.0, kMaxRate);
    // Kept only to be written back, but no stored number may be infinite or not a number.
    for (double v : m_storedExtra)
        CheckLoaded("kept value", v, -DBL_MAX, DBL_MAX);
}
