#include "models/wilcow/WilCowData.h"

#include "controls/OneValueDlgs.h"
#include "membrane/Stim.h"
#include "membrane/StimPanel.h"
#include "modelbase/AppState.h"
#include "modelbase/DocumentBase.h"
#include "platform/Archive.h"
#include "platform/ArchiveChecks.h"
#include "platform/ObArray.h"
#include "platform/Ui.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <span>
#include <stdexcept>
#include <utility>

IMPLEMENT_SERIAL(CWilCowData, CScrollingScopeData, 1)

namespace {

constexpr double kDefaultWeights[kWilCowWeightTypes] = {16, 15, 12, 3, 20, 1, 1, 1, 1, 1, 1, 1, 1,
                                                        1,  1,  1,  1, 1,  1, 1, 1, 1, 1, 1, 1, 0};

// As a refused file's message names them: "... for the connexion weight c, ...".
constexpr const char* kWeightNames[kWilCowWeightTypes] = {
    "connexion weight a", "connexion weight b", "connexion weight c", "connexion weight d", "connexion weight e",
    "connexion weight f", "connexion weight g", "connexion weight h", "connexion weight i", "connexion weight j",
    "connexion weight k", "connexion weight l", "connexion weight m", "connexion weight n", "connexion weight o",
    "connexion weight p", "connexion weight q", "connexion weight r", "connexion weight s", "connexion weight t",
    "connexion weight u", "connexion weight v", "connexion weight w", "connexion weight x", "connexion weight y",
    "connexion weight z"};

template <std::size_t... I> constexpr auto MakeWeightRows(std::index_sequence<I...>)
{
    return std::array<ParamRow<CWilCowData>, sizeof...(I)>{
        ParamRow<CWilCowData>{.name = kWeightNames[I],
                              .value = &ElementOf<&CWilCowData::m_dWeight, int(I), CWilCowData, double>,
                              .record = &ElementOf<&CWilCowData::m_weightProps, int(I), CWilCowData, CNumericSpinProps>,
                              .step = 1.0,
                              .minimum = 0.0,
                              .maximum = 500.0,
                              .format = "%.2lf"}...};
}
constexpr auto kWeightRows = MakeWeightRows(std::make_index_sequence<kWilCowWeightTypes>{});

struct SpinDefault {
    double step, maximum, minimum;
    const char* format;
};
// The unit dialog's six edits for E, then for I. The time constant's minimum is above 0:
// the derivative divides by it.
constexpr SpinDefault kUnitSpinDefaults[6] = {
    {0.1, 1.0, -1.0, "%.2lf"}, {0.1, 50000, kWilCowMinTau, "%.2lf"},
    {1.0, 500, 0, "%.2lf"},    {1.0, 500, 0, "%.2lf"},
    {1.0, 500, -500, "%.2lf"}, {0.01, 1.0, 0, "%.4lf"},
};
constexpr SpinDefault kStimSpinDefaults[CWilCowData::kStimSpins] = {
    {0.1, 100000, -100000, "%lg"}, {10, 100000, 0, "%lg"},    {10, 100000, 0, "%lg"},        {10, 100000, 0.1, "%lg"},
    {10, 100000, 0, "%lg"},        {100, 100000, 0.1, "%lg"}, {0.1, 100000, -100000, "%lg"}, {100, 100000, 0, "%lg"},
};

// The unit's fields in the order of the dialog's rows, as a refused file names them.
constexpr const char* kUnitFieldNames[2][CWilCowData::kUnitRows] = {
    {"initial E level of a unit", "E time constant of a unit", "E threshold of a unit", "E slope of a unit",
     "tonic E input of a unit"},
    {"initial I level of a unit", "I time constant of a unit", "I threshold of a unit", "I slope of a unit",
     "tonic I input of a unit"},
};

// A Wilson-Cowan stimulus's fields in the order of the control pane's edits.
constexpr const char* kStimFieldNames[CWilCowData::kStimSpins] = {
    "amplitude of a stimulus",       "duration of a stimulus", "delay of a stimulus",  "interval of a stimulus",
    "interval spread of a stimulus", "period of a stimulus",   "offset of a stimulus", "burst duration of a stimulus",
};

// Switches stored one after the other, named as their check boxes and menu items are.
using WC = CWilCowData;
constexpr SwitchRow<WC> kGridSwitches[] = {{FieldOf<&WC::m_bShowGrid>, "show grid switch"},
                                           {FieldOf<&WC::m_bSnapGrid>, "snap to grid switch"}};
constexpr SwitchRow<WC> kShownSwitches[] = {{FieldOf<&WC::m_bShowManualStim>, "manual stimulus switch"},
                                            {FieldOf<&WC::m_bShowPhasePlane>, "phase plane switch"},
                                            {FieldOf<&WC::m_bShowStimTypes>, "stimulus types switch"},
                                            {FieldOf<&WC::m_bShowStimAddDel>, "stimulus add/delete switch"},
                                            {FieldOf<&WC::m_bShowCx>, "hide connexions switch"}};
constexpr SwitchRow<WC> kPuzzleSwitches[] = {
    {FieldOf<&WC::m_bAllowEditTraces>, "allow edit trace display switch"},
    {FieldOf<&WC::m_bAllowUnitProps>, "allow show/edit unit properties switch"},
    {FieldOf<&WC::m_bAllowCxWeights>, "allow show/edit connection weights switch"},
    {FieldOf<&WC::m_bAllowChangeCircuit>, "allow change circuit switch"}};

// Units filled with their own colours, or from activity.
constexpr const char* kFixedColours = "colour from activity switch";
// Activity shown on a heat scale, or as shades of one colour.
constexpr const char* kShading = "monochrome switch";

const QString kLastUnit = QStringLiteral("There must be at least one Wilson Cowan unit in the model. Ignoring delete.");
const QString kShownUnit = QStringLiteral("You cannot delete a unit showing on the Results screen. Clear screen?");
const QString kRunningUnit =
    QStringLiteral("Units cannot be deleted while a run is going on or paused. End the run first.");
const QString kDuplicate =
    QStringLiteral("Duplicate connections are not allowed in the Wilson-Cowan module. Connection ignored.");

[[noreturn]] void Refuse(const QString& why)
{
    throw CArchiveException(CArchiveException::badValue, why);
}

std::int32_t ReadRange(CArchive& ar, std::int32_t low, std::int32_t high, const char* what)
{
    const std::int32_t v = ar.ReadInt();
    if (v < low || v > high)
        Refuse(QString::asprintf("The Wilson-Cowan model in this file has %s of %d, outside %d to %d.", what, v, low,
                                 high));
    return v;
}

template <class T> void ReadTypedList(CArchive& ar, CAddInList& list, const char* function)
{
    CArchive::CheckVersion(ar.ReadInt(), 0, function);
    std::vector<std::unique_ptr<T>> items;
    ReadObArray(ar, items);
    ar.ReadInt();
    list.RemoveAll();
    for (auto& item : items)
        list.Add(std::move(item));
}

// The classic step of dx/dt = -x / tau is stable for dt / tau below 2.78; the coupling
// can double the rate, so steps are kept within one time constant.
constexpr double kStableStepPerTau = 1.0;

double Sigmoid(double slope, double x)
{
    return 1.0 / (1.0 + std::exp(-slope * x));
}

} // namespace

std::span<const ParamRow<CWilCowData>> CWilCowData::WeightTable()
{
    return kWeightRows;
}

CWilCowData::CWilCowData()
{
    std::copy(std::begin(kDefaultWeights), std::end(kDefaultWeights), m_dWeight);
    SetSpinDefaults(WeightTable(), *this);
    for (int i = 0; i < kUnitSpins; ++i) {
        const SpinDefault& d = kUnitSpinDefaults[i % 6];
        m_unitProps[i] = CNumericSpinProps(d.step, d.maximum, d.minimum, d.format);
    }
    for (int i = 0; i < kStimSpins; ++i) {
        const SpinDefault& d = kStimSpinDefaults[i];
        m_stimProps[i] = CNumericSpinProps(d.step, d.maximum, d.minimum, d.format);
    }
    m_nAxisCount = kWCAxes;
    for (int a = 0; a < kWCAxes; ++a) {
        m_axes[a].m_dTop = 1.0;
        m_axes[a].m_dBottom = 0.0;
        m_axes[a].m_bVisible = 0;
        m_axes[a].m_strCaption = QString::asprintf("Ax %d", a + 1);
    }
    m_axes[0].m_bVisible = 1;
    BuildDefaultExperiment();
}

CWilCowData::~CWilCowData()
{
    DeleteContents();
}

void CWilCowData::DeleteContents()
{
    DeleteTraces();
    m_traceSources.clear();
    m_markers.RemoveAll();
    m_markerStim.clear();
    m_cxs.RemoveAll();
    m_units.RemoveAll();
    m_stims.clear();
    m_unitStates.clear();
    m_state.clear();
}

void CWilCowData::BuildDefaultExperiment()
{
    DeleteContents();
    auto unit = std::make_unique<CWilCowUnit>();
    unit->name = QStringLiteral("Wilson Cowan");
    unit->m_dTau[WC_E] = 8.0;
    unit->m_dTau[WC_I] = 8.0;
    unit->m_dInit[WC_I] = 0.11;
    unit->m_dAct[WC_I] = 0.11;
    AddUnit(std::move(unit));
    for (auto& lists : m_traceLists)
        lists[0] = WilCowTraceList{0, {0}};
    m_axes[0].m_bVisible = 1;
    m_dSweepDuration = 200.0;
    m_dWindowStart = 0.0;
    m_dWindowEnd = 200.0;
    m_dStep = 0.05;
    SetupTraces(true);
}

// ---- Units, connexions, markers ----

CWilCowUnit& CWilCowData::Unit(int i) const
{
    return static_cast<CWilCowUnit&>(*m_units.GetAt(i));
}

CWilCowCx& CWilCowData::Cx(int i) const
{
    return static_cast<CWilCowCx&>(*m_cxs.GetAt(i));
}

CWilCowStim& CWilCowData::Marker(int i) const
{
    return static_cast<CWilCowStim&>(*m_markers.GetAt(i));
}

void CWilCowData::SetOwner(CAddIn& item) const
{
    static_cast<CWilCowOwned&>(item).m_pOwner = this;
}

CWilCowUnit& CWilCowData::AddUnit(std::unique_ptr<CWilCowUnit> unit)
{
    SetOwner(*unit);
    CWilCowUnit& added = *unit;
    m_units.Add(std::move(unit));
    ActiveObjectCount = UnitCount();
    return added;
}

int CWilCowData::CheckNewConnection(const CWilCowCx& cx, int except) const
{
    for (int i = 0; i < m_cxs.GetSize(); ++i)
        if (i != except && static_cast<const CWilCowCx&>(*m_cxs.GetAt(i)).SameEnds(cx)) {
            AfxMessageBox(kDuplicate, MB_OK | MB_ICONEXCLAMATION);
            return 0;
        }
    return 1;
}

CWilCowCx* CWilCowData::AddConnection(std::unique_ptr<CWilCowCx> cx)
{
    if (cx->m_nSource < 0 || cx->m_nSource >= UnitCount() || cx->m_nTarget < 0 || cx->m_nTarget >= UnitCount())
        throw std::invalid_argument("connexion end");
    if (!CheckNewConnection(*cx))
        return nullptr;
    SetOwner(*cx);
    CWilCowCx* added = cx.get();
    m_cxs.Add(std::move(cx));
    return added;
}

int CWilCowData::IndexOfUnit(const CWilCowUnit* unit) const
{
    return m_units.IndexOf(unit);
}

CPoint CWilCowData::GetUnitsExtent() const
{
    CPoint extent(0, 0);
    for (const auto& unit : m_units) {
        const CRect r = unit->GetRect();
        extent.x = std::max(extent.x, r.right);
        extent.y = std::max(extent.y, r.bottom);
    }
    return extent;
}

bool CWilCowData::IsUnitShown(int index) const
{
    for (int a = 0; a < kWCAxes; ++a) {
        if (!m_axes[a].m_bVisible)
            continue;
        for (const auto& lists : m_traceLists)
            if (std::find(lists[a].units.begin(), lists[a].units.end(), index) != lists[a].units.end())
                return true;
    }
    return false;
}

int CWilCowData::DeleteUnit(int index)
{
    if (index < 0 || index >= UnitCount())
        throw std::invalid_argument("unit index");
    if (UnitCount() == 1) {
        AfxMessageBox(kLastUnit, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    if (RunState != RUN_NONE && IsUnitShown(index)) {
        if (AfxMessageBox(kShownUnit, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return 0;
        if (m_pDoc)
            m_pDoc->UpdateAllViews(WC_HINT_CLEAR_RESULTS);
    }
    // The run's records point at the units: none may go while a run is open.
    if (RunState == RUN_RUNNING || RunState == RUN_PAUSED) {
        AfxMessageBox(kRunningUnit, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    RemoveUnitFromLists(index);
    const CWilCowUnit* unit = &Unit(index);
    for (int m = m_markers.GetSize() - 1; m >= 0; --m)
        if (Marker(m).m_pUnit == unit)
            DeleteMarker(m);
    m_units.RemoveAt(index);
    ActiveObjectCount = UnitCount();
    for (int c = m_cxs.GetSize() - 1; c >= 0; --c) {
        CWilCowCx& cx = Cx(c);
        if (cx.m_nSource == index || cx.m_nTarget == index) {
            m_cxs.RemoveAt(c);
            continue;
        }
        if (cx.m_nSource > index)
            --cx.m_nSource;
        if (cx.m_nTarget > index)
            --cx.m_nTarget;
    }
    // Queued manual stimuli follow their units.
    std::erase_if(m_pending, [index](const CQueuedStimulus& q) { return q.target == index; });
    for (CQueuedStimulus& q : m_pending)
        if (q.target > index)
            --q.target;
    m_nPendingCount = int(m_pending.size());
    if (m_nStimTarget >= UnitCount())
        m_nStimTarget = UnitCount() - 1;
    m_unitStates.clear();
    m_state.clear();
    SetupTraces(true);
    if (m_pDoc)
        m_pDoc->UpdateAllViews(WC_HINT_UNITS);
    return 1;
}

void CWilCowData::RemoveUnitFromLists(int index)
{
    for (auto& lists : m_traceLists)
        for (WilCowTraceList& list : lists) {
            std::erase(list.units, index);
            for (std::int32_t& u : list.units)
                if (u > index)
                    --u;
        }
}

// ---- Stimuli ----

int CWilCowData::StimIndex(const CStim* stim) const
{
    for (size_t i = 0; i < m_stims.size(); ++i)
        if (m_stims[i].get() == stim)
            return int(i);
    return -1;
}

CWilCowStim* CWilCowData::AddStim(int unit, int partFlag, std::unique_ptr<CStim> stim, int dx, int dy)
{
    if (unit < 0 || unit >= UnitCount())
        throw std::invalid_argument("unit index");
    stim->flag = 0;
    CStim* added = stim.get();
    m_stims.push_back(std::move(stim));
    return NewStimAddIn(unit, partFlag, added, dx, dy);
}

CWilCowStim* CWilCowData::NewStimAddIn(int unit, int partFlag, CStim* stim, int dx, int dy)
{
    if (unit < 0 || unit >= UnitCount() || StimIndex(stim) < 0)
        throw std::invalid_argument("marker");
    ++stim->flag;
    auto marker = std::make_unique<CWilCowStim>();
    SetOwner(*marker);
    marker->m_pUnit = &Unit(unit);
    marker->m_nPartFlag = partFlag ? 1 : 0;
    marker->m_nDx = dx;
    marker->m_nDy = dy;
    marker->m_pStim = stim;
    CWilCowStim* added = marker.get();
    m_markers.Add(std::move(marker));
    ReindexMarkers();
    return added;
}

void CWilCowData::DeleteMarker(int index)
{
    CStim* stim = Marker(index).m_pStim;
    m_markers.RemoveAt(index);
    // The stimulus goes once no marker uses it; later stimuli move down one number.
    if (stim && --stim->flag <= 0) {
        const int s = StimIndex(stim);
        if (s >= 0) {
            m_stims.erase(m_stims.begin() + s);
            if (m_nSelectedStim == s)
                m_nSelectedStim = -1;
            else if (m_nSelectedStim > s)
                --m_nSelectedStim;
        }
    }
    ReindexMarkers();
}

void CWilCowData::SetStimTargets(const std::vector<int>& units, int partFlag, CStim* stim)
{
    partFlag = partFlag ? 1 : 0;
    for (int u : units) {
        const std::vector<int> have = GetStimTargets(stim, partFlag);
        if (std::find(have.begin(), have.end(), u) == have.end())
            NewStimAddIn(u, partFlag, stim, 0, -2);
    }
    // The stimulus may go with its last marker: nothing of it is used after that.
    for (int m = m_markers.GetSize() - 1; m >= 0; --m) {
        const CWilCowStim& marker = Marker(m);
        if (marker.m_pStim != stim || marker.m_nPartFlag != partFlag)
            continue;
        const int u = IndexOfUnit(marker.m_pUnit);
        if (std::find(units.begin(), units.end(), u) == units.end())
            DeleteMarker(m);
    }
}

std::vector<int> CWilCowData::GetStimTargets(const CStim* stim, int partFlag) const
{
    std::vector<int> units;
    for (int m = 0; m < m_markers.GetSize(); ++m) {
        const CWilCowStim& marker = Marker(m);
        if (marker.m_pStim == stim && marker.m_nPartFlag == (partFlag ? 1 : 0))
            units.push_back(IndexOfUnit(marker.m_pUnit));
    }
    std::sort(units.begin(), units.end());
    return units;
}

void CWilCowData::ReindexMarkers()
{
    m_markerStim.resize(size_t(m_markers.GetSize()));
    for (int m = 0; m < m_markers.GetSize(); ++m)
        m_markerStim[size_t(m)] = StimIndex(Marker(m).m_pStim);
}

void CWilCowData::OpenStimulusFiles()
{
    std::vector<CStim*> stimuli;
    for (int m = 0; m < m_markers.GetSize(); ++m)
        stimuli.push_back(Marker(m).m_pStim);
    OpenSampleFilesOf(stimuli);
}

// ---- Traces ----

int CWilCowData::CountTraces() const
{
    int n = 0;
    for (int a = 0; a < kWCAxes; ++a)
        if (m_axes[a].m_bVisible)
            n += int(m_traceLists[WC_E][a].units.size() + m_traceLists[WC_I][a].units.size());
    return n;
}

bool CWilCowData::SetupTraces(bool allocate)
{
    const int n = CountTraces();
    m_traceSources.clear();
    if (allocate)
        AllocateTraces(n);
    else if (int(m_traces.size()) != n)
        return false;
    if (n == 0)
        return false;
    int t = 0;
    for (int a = 0; a < kWCAxes; ++a) {
        if (!m_axes[a].m_bVisible)
            continue;
        for (int part = WC_E; part <= WC_I; ++part) {
            const WilCowTraceList& list = m_traceLists[part][a];
            for (std::int32_t u : list.units) {
                CWilCowUnit& unit = Unit(u);
                const bool input = list.showInput != 0;
                m_traceSources.push_back({a, u, part, input, input ? &unit.m_dDrive[part] : &unit.m_dAct[part]});
                CDatTrace& trace = *Trace(t++);
                const char* name =
                    part == WC_E ? (input ? "WC E%d stim" : "WC E%d") : (input ? "WC I%d stim" : "WC I%d");
                trace.m_strName = QString::asprintf(name, u + 1);
                trace.m_crColour = unit.m_crLine[part];
                trace.m_pColour = nullptr;
                trace.m_pAxis = &m_axes[a];
                trace.m_bActive = 1;
            }
        }
    }
    return true;
}

int CWilCowData::FindTraceIndex(int unit, int partFlag) const
{
    if (unit < 0 || unit >= UnitCount())
        return -1;
    const double* value = &Unit(unit).m_dAct[PartOfFlag(partFlag)];
    for (size_t i = 0; i < m_traceSources.size(); ++i)
        if (m_traceSources[i].value == value)
            return int(i);
    return -1;
}

void CWilCowData::StartSweeps()
{
    for (size_t i = 0; i < m_traceSources.size(); ++i)
        Trace(int(i))->StartSweep(*m_traceSources[i].value);
}

void CWilCowData::AppendValues()
{
    for (size_t i = 0; i < m_traceSources.size(); ++i) {
        CDatTrace& trace = *Trace(int(i));
        if (trace.m_nCurrentSweep >= 0)
            trace.m_sweeps[size_t(trace.m_nCurrentSweep)].push_back(float(*m_traceSources[i].value));
    }
}

// ---- The run ----

WilCowUnitState CWilCowData::InitWilCowUnitState(const CWilCowUnit& unit)
{
    WilCowUnitState s;
    for (int p = 0; p < 2; ++p) {
        s.act[p] = unit.m_dInit[p];
        s.offset[p] = 1.0 / (1.0 + std::exp(unit.m_dSlope[p] * unit.m_dThreshold[p]));
        s.ceiling[p] = 1.0 - s.offset[p];
    }
    s.unit = &unit;
    return s;
}

void CWilCowData::InitRun()
{
    ResetRun();
    m_dTime = 0.0;
    m_unitStates.clear();
    m_unitStates.reserve(size_t(UnitCount()));
    for (int i = 0; i < UnitCount(); ++i) {
        CWilCowUnit& u = Unit(i);
        for (int p = 0; p < 2; ++p) {
            u.m_dAct[p] = u.m_dInit[p];
            u.m_dStimIn[p] = 0.0;
        }
        m_unitStates.push_back(InitWilCowUnitState(u));
    }
    m_state.resize(2 * m_unitStates.size(), 0.0);
    for (int i = 0; i < UnitCount(); ++i) {
        CWilCowUnit& u = Unit(i);
        m_state[size_t(2 * i)] = m_unitStates[size_t(i)].act[WC_E];
        m_state[size_t(2 * i + 1)] = m_unitStates[size_t(i)].act[WC_I];
        u.m_dDrive[WC_E] = u.m_dTonic[WC_E];
        u.m_dDrive[WC_I] = u.m_dTonic[WC_I];
    }
    for (auto& k : m_k)
        k.assign(m_state.size(), 0.0);
    m_tmp.assign(m_state.size(), 0.0);
    m_stimValues.assign(m_stims.size(), 0.0);
    for (const auto& stim : m_stims)
        stim->PrepareRun();
    ReindexMarkers();
}

void CWilCowData::EnsureRunState()
{
    // Units added since the run began join it at their initial values.
    if (m_unitStates.size() == size_t(UnitCount()) && m_stimValues.size() == m_stims.size())
        return;
    const size_t had = m_unitStates.size();
    m_unitStates.resize(size_t(UnitCount()));
    m_state.resize(2 * m_unitStates.size(), 0.0);
    for (size_t i = had; i < m_unitStates.size(); ++i) {
        m_unitStates[i] = InitWilCowUnitState(Unit(int(i)));
        m_state[2 * i] = m_unitStates[i].act[WC_E];
        m_state[2 * i + 1] = m_unitStates[i].act[WC_I];
    }
    for (auto& k : m_k)
        k.resize(m_state.size(), 0.0);
    m_tmp.resize(m_state.size(), 0.0);
    m_stimValues.resize(m_stims.size(), 0.0);
}

void CWilCowData::SumWilCowCouplingInput()
{
    for (WilCowUnitState& s : m_unitStates)
        s.excitation[0] = s.excitation[1] = s.inhibition[0] = s.inhibition[1] = 0.0;
    for (const auto& item : m_cxs) {
        const CWilCowCx& cx = static_cast<const CWilCowCx&>(*item);
        const double w = m_dWeight[cx.m_nWeightType];
        const WilCowUnitState& s = m_unitStates[size_t(cx.m_nSource)];
        WilCowUnitState& d = m_unitStates[size_t(cx.m_nTarget)];
        if (cx.m_nSourcePart == WC_E)
            d.excitation[cx.m_nTargetPart] += w * s.act[WC_E];
        else
            d.inhibition[cx.m_nTargetPart] += w * s.act[WC_I];
    }
}

void CWilCowData::WilCowDerivatives(const double* x, double* dxdt)
{
    const size_t n = m_unitStates.size();
    for (size_t i = 0; i < n; ++i) {
        m_unitStates[i].act[WC_E] = x[2 * i];
        m_unitStates[i].act[WC_I] = x[2 * i + 1];
    }
    SumWilCowCouplingInput();
    const double* W = m_dWeight;
    for (size_t i = 0; i < n; ++i) {
        const WilCowUnitState& s = m_unitStates[i];
        const CWilCowUnit& u = *s.unit;
        const double E = s.act[WC_E];
        const double I = s.act[WC_I];
        double dE = 0.0;
        double dI = 0.0;
        if (u.m_nKind != WC_KIND_I) {
            double xe = W[u.m_nWeight[WC_EE]] * E;
            if (u.m_nKind == WC_KIND_EI)
                xe -= W[u.m_nWeight[WC_IE]] * I;
            xe = xe + u.m_dDrive[WC_E] + s.excitation[WC_E] - s.inhibition[WC_E] - u.m_dThreshold[WC_E];
            const double S = Sigmoid(u.m_dSlope[WC_E], xe);
            dE = ((S - s.offset[WC_E]) * (s.ceiling[WC_E] - E) - E) / u.m_dTau[WC_E];
        }
        if (u.m_nKind != WC_KIND_E) {
            double xi = u.m_nKind == WC_KIND_EI ? W[u.m_nWeight[WC_EI]] * E : 0.0;
            xi -= W[u.m_nWeight[WC_II]] * I;
            xi = xi + u.m_dDrive[WC_I] + s.excitation[WC_I] - s.inhibition[WC_I] - u.m_dThreshold[WC_I];
            const double S = Sigmoid(u.m_dSlope[WC_I], xi);
            dI = ((S - s.offset[WC_I]) * (s.ceiling[WC_I] - I) - I) / u.m_dTau[WC_I];
        }
        dxdt[2 * i] = dE;
        dxdt[2 * i + 1] = dI;
    }
}

void CWilCowData::RungeKuttaStep(double dt)
{
    const size_t n = m_state.size();
    double* x = m_state.data();
    double* t = m_tmp.data();
    double* k1 = m_k[0].data();
    double* k2 = m_k[1].data();
    double* k3 = m_k[2].data();
    double* k4 = m_k[3].data();
    WilCowDerivatives(x, k1);
    for (size_t i = 0; i < n; ++i)
        t[i] = x[i] + dt / 2 * k1[i];
    WilCowDerivatives(t, k2);
    for (size_t i = 0; i < n; ++i)
        t[i] = x[i] + dt / 2 * k2[i];
    WilCowDerivatives(t, k3);
    for (size_t i = 0; i < n; ++i)
        t[i] = x[i] + dt * k3[i];
    WilCowDerivatives(t, k4);
    for (size_t i = 0; i < n; ++i)
        x[i] = x[i] + dt * (k1[i] / 6 + k2[i] / 3 + k3[i] / 3 + k4[i] / 6);
}

void CWilCowData::ApplyStimuli()
{
    // Each stimulus once per step: a pulse train asked twice could start its next pulse
    // for one marker and not another.
    for (size_t j = 0; j < m_stims.size(); ++j)
        m_stimValues[j] = m_stims[j]->GetValue(m_dTime);
    for (int m = 0; m < m_markers.GetSize(); ++m) {
        const int j = m_markerStim[size_t(m)];
        const double v = j >= 0 ? m_stimValues[size_t(j)] : 0.0;
        if (v != 0.0)
            Marker(m).m_pUnit->m_dStimIn[PartOfFlag(Marker(m).m_nPartFlag)] += v;
    }
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        if (it->target >= 0 && it->target < UnitCount())
            Unit(it->target).m_dStimIn[it->setting == WC_I ? WC_I : WC_E] += it->amplitude;
        it->duration -= m_dStep;
        // An entry whose unit is gone, or whose time is used up, leaves the queue.
        if (it->duration <= 0 || it->target < 0 || it->target >= UnitCount())
            it = m_pending.erase(it);
        else
            ++it;
    }
    m_nPendingCount = int(m_pending.size());
}

void CWilCowData::Step(bool noTimeAdvance)
{
    EnsureRunState();
    CStim::ReloadFileStimuli();
    for (const auto& item : m_units) {
        auto& u = static_cast<CWilCowUnit&>(*item);
        u.m_dStimIn[WC_E] = u.m_dStimIn[WC_I] = 0.0;
    }
    if (!noTimeAdvance) {
        m_dTime += m_dStep;
        ApplyStimuli();
    }
    for (const auto& item : m_units) {
        auto& u = static_cast<CWilCowUnit&>(*item);
        u.m_dDrive[WC_E] = u.m_dTonic[WC_E] + u.m_dStimIn[WC_E];
        u.m_dDrive[WC_I] = u.m_dTonic[WC_I] + u.m_dStimIn[WC_I];
    }
    // A step far beyond the shortest time constant would grow without bound: such a step
    // is taken in equal parts the classic scheme keeps stable.
    double shortest = 1e300;
    for (const WilCowUnitState& s : m_unitStates)
        shortest = std::min({shortest, s.unit->m_dTau[WC_E], s.unit->m_dTau[WC_I]});
    const int parts = m_dStep > kStableStepPerTau * shortest
                          ? int(std::min(std::ceil(m_dStep / (kStableStepPerTau * shortest)), 1e6))
                          : 1;
    for (int p = 0; p < parts; ++p)
        RungeKuttaStep(m_dStep / parts);
    for (int i = 0; i < UnitCount(); ++i) {
        CWilCowUnit& u = Unit(i);
        u.m_dAct[WC_E] = m_state[size_t(2 * i)];
        u.m_dAct[WC_I] = m_state[size_t(2 * i + 1)];
    }
}

// ---- Archive ----

void CWilCowData::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        SerializeStore(ar);
    else
        SerializeLoad(ar);
}

void CWilCowData::SerializeStore(CArchive& ar)
{
    CScrollingScopeData::Serialize(ar);
    ar << QStringLiteral("Start CWilCowData") << kVersion << m_nSelectedStim << m_nLayoutMargin;
    ExchangeSwitchRows(ar, kGridSwitches, *this);
    ar << m_nGridSpacing;
    paramkit::ExchangeSwitch(ar, m_bFixedColours, kFixedColours);
    ar << m_dActivityMax << m_dActivityMin;
    paramkit::ExchangeSwitch(ar, m_bActivityShading, kShading);
    ar << std::int32_t(m_crActivity);
    ExchangeSwitchRows(ar, kShownSwitches, *this);
    for (int a = 0; a < kWCAxes; ++a)
        for (const auto& lists : m_traceLists) {
            ar.WriteSwitch(lists[a].showInput);
            ar << std::int32_t(lists[a].units.size());
            for (std::int32_t u : lists[a].units)
                ar << u;
        }
    ar << m_dSettleTime;
    ExchangeSwitchRows(ar, kPuzzleSwitches, *this);
    ar << m_dStimAmplitude << m_dStimDuration << m_nStimTarget << m_nStimSetting;
    for (int i = 0; i < kWilCowWeightTypes; ++i) {
        ar << m_dWeight[i];
        m_weightProps[i].Write(ar);
    }
    for (const CNumericSpinProps& p : m_unitProps)
        p.Write(ar);
    for (const CNumericSpinProps& p : m_stimProps)
        p.Write(ar);
    ar << m_nUnitSize << std::int32_t(m_stims.size());
    for (const auto& stim : m_stims)
        stim->Serialize(ar);
    for (CAddInList* list : {&m_units, &m_cxs, &m_markers})
        list->Serialize(ar);
    ar << std::int32_t(m_traces.size());
    for (const auto& trace : m_traces)
        trace->Serialize(ar);
    ar << QStringLiteral("End CWilCowData");
}

void CWilCowData::SerializeLoad(CArchive& ar)
{
    DeleteContents();
    CScrollingScopeData::Serialize(ar);
    QString marker;
    ar >> marker;
    CArchive::CheckVersion(ar.ReadInt(), kVersion, "CWilCowData::Serialize");
    ar >> m_nSelectedStim >> m_nLayoutMargin;
    ExchangeSwitchRows(ar, kGridSwitches, *this);
    // Drawing the grid steps by the spacing, and snapping divides by it.
    m_nGridSpacing = std::clamp(ar.ReadInt(), kMinGridSpacing, kMaxGridSpacing);
    paramkit::ExchangeSwitch(ar, m_bFixedColours, kFixedColours);
    m_dActivityMax = ReadFinite(ar, "top of the activity shading");
    m_dActivityMin = ReadFinite(ar, "bottom of the activity shading");
    paramkit::ExchangeSwitch(ar, m_bActivityShading, kShading);
    m_crActivity = COLORREF(ar.ReadInt());
    ExchangeSwitchRows(ar, kShownSwitches, *this);
    ReadTraceLists(ar);
    ar >> m_dSettleTime;
    paramkit::CheckLoaded("settling time", m_dSettleTime, 0, CSettlingTime::kMaxMs);
    ExchangeSwitchRows(ar, kPuzzleSwitches, *this);
    // The manual stimulus, as its edits on the results view take it.
    m_dStimAmplitude = ReadFinite(ar, "amplitude of the manual stimulus");
    ar >> m_dStimDuration;
    paramkit::CheckLoaded("duration of the manual stimulus", m_dStimDuration, 0, DBL_MAX);
    ar >> m_nStimTarget >> m_nStimSetting;
    if (m_nStimSetting != WC_E && m_nStimSetting != WC_I)
        throw CArchiveException::OutOfRange("part the manual stimulus drives", m_nStimSetting, WC_E, WC_I);
    for (int i = 0; i < kWilCowWeightTypes; ++i) {
        ar >> m_dWeight[i];
        m_weightProps[i].Read(ar);
    }
    CheckLoadedValues(WeightTable(), *this);
    for (CNumericSpinProps& p : m_unitProps)
        p.Read(ar);
    for (CNumericSpinProps& p : m_stimProps)
        p.Read(ar);
    // Older files may let the time constant's edit reach 0. An upper limit below
    // the raised lower one rises with it: the edit's record must read again once saved.
    for (int part = 0; part < 2; ++part) {
        CNumericSpinProps& tau = m_unitProps[6 * part + 1];
        tau.m_dMin = std::max(tau.m_dMin, kWilCowMinTau);
        tau.m_dMax = std::max(tau.m_dMax, tau.m_dMin);
    }
    m_nUnitSize = ReadRange(ar, kMinUnitSize, kMaxUnitSize, "a unit size");
    ReadStimuli(ar);
    ReadTypedList<CWilCowUnit>(ar, m_units, "CAddInList::Serialize");
    ReadTypedList<CWilCowCx>(ar, m_cxs, "CAddInList::Serialize");
    ReadTypedList<CWilCowStim>(ar, m_markers, "CAddInList::Serialize");
    ResolveLoadedObjects();
    ReadTraces(ar);
    ar >> marker;
}

void CWilCowData::ReadTraceLists(CArchive& ar)
{
    for (int a = 0; a < kWCAxes; ++a)
        for (auto& lists : m_traceLists) {
            WilCowTraceList& list = lists[a];
            ReadSwitch(ar, list.showInput, "stimulus trace switch");
            const std::int32_t n = ar.ReadInt();
            if (n < 0 || qsizetype(n) * 4 > ar.BytesLeft())
                throw CArchiveException::BadCount("count of units a trace list shows", n);
            list.units.resize(size_t(n));
            for (std::int32_t& u : list.units)
                ar >> u; // checked against the units once they are read
        }
}

void CWilCowData::ReadStimuli(CArchive& ar)
{
    // A stimulus takes far more than 64 bytes.
    const std::int32_t n = ar.ReadInt();
    if (n < 0 || qsizetype(n) * 64 > ar.BytesLeft())
        Refuse(QString::asprintf("The Wilson-Cowan model in this file has a stimulus count of %d that its size cannot "
                                 "hold.",
                                 n));
    for (std::int32_t i = 0; i < n; ++i) {
        auto stim = std::make_unique<CStim>();
        stim->Serialize(ar);
        CheckLoadedStim(*stim);
        m_stims.push_back(std::move(stim));
    }
}

double& CWilCowData::UnitField(CWilCowUnit& unit, int row, int part)
{
    double* fields[kUnitRows] = {unit.m_dInit, unit.m_dTau, unit.m_dThreshold, unit.m_dSlope, unit.m_dTonic};
    return fields[row][part];
}

double* CWilCowData::StimField(CStim& stim, int edit)
{
    return stimpanel::StimField(stim, edit);
}

void CWilCowData::CheckLoadedUnit(CWilCowUnit& unit)
{
    for (int part = 0; part < 2; ++part)
        for (int row = 0; row < CWilCowData::kUnitRows; ++row) {
            const SpinDefault& limits = kUnitSpinDefaults[row];
            paramkit::CheckLoaded(kUnitFieldNames[part][row], UnitField(unit, row, part), limits.minimum,
                                  limits.maximum);
        }
}

void CWilCowData::CheckLoadedStim(CStim& stim)
{
    for (int edit = 0; edit < kStimSpins; ++edit) {
        const SpinDefault& limits = kStimSpinDefaults[edit];
        paramkit::CheckLoaded(kStimFieldNames[edit], *StimField(stim, edit), limits.minimum, limits.maximum);
    }
}

void CWilCowData::ResolveLoadedObjects()
{
    const int units = UnitCount();
    for (const auto& unit : m_units)
        SetOwner(*unit);
    for (const auto& lists : m_traceLists)
        for (const WilCowTraceList& list : lists)
            for (std::int32_t u : list.units)
                if (u < 0 || u >= units)
                    Refuse(QString::asprintf("An axis of this file lists unit %d, but the model has %d units.", u + 1,
                                             units));
    for (const auto& item : m_cxs) {
        auto& cx = static_cast<CWilCowCx&>(*item);
        if (cx.m_nSource < 0 || cx.m_nSource >= units || cx.m_nTarget < 0 || cx.m_nTarget >= units)
            Refuse(QStringLiteral("A connexion of this file joins units the model does not have."));
        SetOwner(cx);
    }
    // Use counts come from the markers, whatever the file says.
    for (const auto& stim : m_stims)
        stim->flag = 0;
    for (const auto& item : m_markers) {
        auto& marker = static_cast<CWilCowStim&>(*item);
        if (marker.m_nUnitIndex < 0 || marker.m_nUnitIndex >= units || marker.m_nStimIndex < 0 ||
            marker.m_nStimIndex >= StimCount())
            Refuse(QStringLiteral("A stimulus marker of this file names a unit or stimulus the model does not have."));
        SetOwner(marker);
        marker.m_pUnit = &Unit(marker.m_nUnitIndex);
        marker.m_pStim = Stim(marker.m_nStimIndex);
        ++marker.m_pStim->flag;
    }
    // A stimulus no marker uses has nothing to drive.
    std::erase_if(m_stims, [](const std::unique_ptr<CStim>& s) { return s->flag <= 0; });
    if (m_nSelectedStim < -1 || m_nSelectedStim >= StimCount())
        m_nSelectedStim = -1;
    if (m_nStimTarget < 0 || m_nStimTarget >= units)
        m_nStimTarget = 0;
    ReindexMarkers();
    ActiveObjectCount = units;
}

void CWilCowData::ReadTraces(CArchive& ar)
{
    // Each trace takes at least its version, colour, two flags, a name and a count.
    const std::int32_t n = ar.ReadInt();
    if (n < 0 || qsizetype(n) * 21 > ar.BytesLeft())
        throw CArchiveException::BadCount("count of Wilson-Cowan traces", n);
    if (n != CountTraces())
        Refuse(QString::asprintf("This file holds %d Wilson-Cowan traces, but its axes show %d.", n, CountTraces()));
    AllocateTraces(n);
    for (const auto& trace : m_traces)
        trace->Serialize(ar);
    SetupTraces(false);
}
