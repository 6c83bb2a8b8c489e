#include "models/patch/PatchData.h"

#include "modelbase/ArchiveState.h"
#include "modelbase/ParamTable.h"
#include "platform/Archive.h"
#include "platform/CFormat.h"

#include <array>
#include <cmath>
#include <cstdint>

IMPLEMENT_SERIAL(CPatchData, CAxonettaData, 1)

namespace {

constexpr std::int32_t kVersion = 0;
constexpr std::int32_t kBlockMarker = 1234;
constexpr std::int32_t kBaseMarker = 5678;
constexpr std::int32_t kEndMarker = 9123;

// The twelve rates and concentrations of the first three schemes, in stored order.
std::array<double*, 12> SchemeValues(PatchParams& p)
{
    return {&p.m_simpleAlpha,     &p.m_simpleBeta,     &p.m_agonistConc,     &p.m_agonistAlpha,
            &p.m_agonistBeta,     &p.m_agonistKPlus,   &p.m_agonistKMinus,   &p.m_antagonistConc,
            &p.m_antagonistAlpha, &p.m_antagonistBeta, &p.m_antagonistKPlus, &p.m_antagonistKMinus};
}

void Refuse(const QString& message)
{
    throw CArchiveException(CArchiveException::badValue, message + QStringLiteral(" The file cannot be read."));
}

} // namespace

CPatchData::CPatchData()
{
    m_openDwells.reserve(size_t(m_nOpenLimit));
    m_closedDwells.reserve(size_t(m_nOpenLimit));
}

void CPatchData::DeleteContents()
{
    m_openDwells.clear();
    m_closedDwells.clear();
}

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

PatchScheme CPatchData::BuildScheme() const
{
    PatchScheme s;
    s.states = StateCount();
    auto& x = s.exit;
    switch (m_nModelType) {
    case SIMPLE:
        x[0][0] = m_simpleBeta;
        x[1][0] = m_simpleAlpha;
        s.open[1] = 1;
        break;
    case AGONIST:
        x[0][0] = m_agonistKPlus * m_agonistConc;
        x[1][0] = m_agonistKMinus;
        x[1][1] = m_agonistBeta;
        x[2][1] = m_agonistAlpha;
        s.open[2] = 1;
        break;
    case ANTAGONIST:
        x[0][0] = m_antagonistBeta;
        x[1][0] = m_antagonistAlpha;
        x[1][1] = m_antagonistKPlus * m_antagonistConc;
        x[2][1] = m_antagonistKMinus;
        s.open[1] = 1;
        break;
    default:
        for (int i = 0; i < kGeneralStates; ++i) {
            for (int j = 0; j < 4; ++j)
                x[i][j] = m_generalRates[4 * i + j];
            s.open[i] = m_generalOpen[i] ? 1 : 0;
        }
        break;
    }
    for (int i = 0; i < PatchScheme::kMaxStates; ++i) {
        for (int j = 0; j < 4; ++j) {
            x[i][j] /= 1000.0; // per second to per ms
            s.total[i] += x[i][j];
        }
    }
    // Which states each state reaches, by the transitive closure of the non-zero rates.
    bool reach[PatchScheme::kMaxStates][PatchScheme::kMaxStates] = {};
    for (int i = 0; i < s.states; ++i) {
        reach[i][i] = true;
        for (int j = 0; j < 4; ++j)
            if (x[i][j] > 0.0 && PatchScheme::Target(i, j) < s.states)
                reach[i][PatchScheme::Target(i, j)] = true;
    }
    for (int k = 0; k < s.states; ++k)
        for (int i = 0; i < s.states; ++i)
            for (int j = 0; j < s.states; ++j)
                reach[i][j] = reach[i][j] || (reach[i][k] && reach[k][j]);
    for (int i = 0; i < s.states; ++i)
        for (int j = 0; j < s.states; ++j)
            s.canLeaveLevel[i] = s.canLeaveLevel[i] || (reach[i][j] && s.open[j] != s.open[i]);
    return s;
}

// ---- Archive ----

void CPatchData::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kVersion << m_nModelType << m_dSampleInterval << m_bFastMode << m_bShowModelChoice << m_nOpenLimit
           << m_fOpenHistRange << m_nOpenHistCeiling << m_fClosedHistRange << m_nClosedHistCeiling;
        for (double* v : SchemeValues(*this))
            ar << *v;
        for (double v : m_generalRates)
            ar << v;
        for (std::int32_t v : m_generalOpen)
            ar << v;
        for (std::int32_t v : m_showFlags)
            ar << v;
        ar << m_storedExtra[0] << m_storedExtra[1];
        for (const std::vector<double>* dwells : {&m_openDwells, &m_closedDwells}) {
            ar << std::int32_t(dwells->size());
            for (double v : *dwells)
                ar << v;
        }
        ar << QStringLiteral("end of patch data") << kBaseMarker;
        CAxonettaData::Serialize(ar);
        ar << kEndMarker;
        return;
    }

    DeleteContents();
    if (IsOldLayout()) {
        SerializeLegacy(ar);
        return;
    }
    // A negative version is read as the current layout, as it always was.
    const std::int32_t version = ar.ReadInt();
    if (version > kVersion)
        CArchive::CheckVersion(version, kVersion, "CPatchData::Serialize");
    ar >> m_nModelType >> m_dSampleInterval >> m_bFastMode >> m_bShowModelChoice >> m_nOpenLimit >> m_fOpenHistRange >>
        m_nOpenHistCeiling >> m_fClosedHistRange >> m_nClosedHistCeiling;
    for (double* v : SchemeValues(*this))
        ar >> *v;
    for (double& v : m_generalRates)
        ar >> v;
    for (std::int32_t& v : m_generalOpen)
        ar >> v;
    for (std::int32_t& v : m_showFlags)
        ar >> v;
    ar >> m_storedExtra[0] >> m_storedExtra[1];
    CheckLoaded();
    ReadDwells(ar, m_openDwells);
    ReadDwells(ar, m_closedDwells);
    QString guard;
    ar >> guard; // not compared
    ar.ReadInt();
    CAxonettaData::Serialize(ar);
    ar.ReadInt();
}

void CPatchData::SerializeLegacy(CArchive& ar)
{
    ar.ReadInt(); // block marker
    ar.ReadInt(); // unused
    ar >> m_nModelType;
    for (double* v : SchemeValues(*this))
        ar >> *v;
    for (double& v : m_generalRates)
        ar >> v;
    for (std::int32_t& v : m_generalOpen)
        ar >> v;
    ar >> m_storedExtra[0] >> m_storedExtra[1];
    for (std::int32_t& v : m_showFlags)
        ar >> v;
    ar >> m_bShowModelChoice;
    CheckLoaded();
    ar.ReadInt(); // block marker
    CAxonettaData::Serialize(ar);
}

void CPatchData::ReadDwells(CArchive& ar, std::vector<double>& dwells)
{
    const std::int32_t n = ar.ReadInt();
    // A run records at most one sojourn of a level more than the limit of openings.
    if (n < 0 || n > kMaxLimit + 1 || qsizetype(n) * qsizetype(sizeof(double)) > ar.BytesLeft())
        Refuse(FormatC("The file holds %d dwell times where at most %d can be.", n, kMaxLimit + 1));
    dwells.resize(size_t(n));
    for (double& v : dwells) {
        ar >> v;
        if (!(v >= 0.0) || std::isinf(v))
            Refuse(FormatC("The file holds a dwell time of %g ms.", v));
    }
}

void CPatchData::CheckLoaded() const
{
    using paramkit::CheckLoaded;
    CheckLoaded("model type", m_nModelType, SIMPLE, GENERAL);
    CheckLoaded("limit of openings", m_nOpenLimit, kMinLimit, kMaxLimit);
    CheckLoaded("sample interval", m_dSampleInterval, kMinSampleInterval, kMaxSampleInterval);
    CheckLoaded("fast mode", m_bFastMode, 0, 1);
    CheckLoaded("open-time histogram range", m_fOpenHistRange, kMinHistRange, kMaxHistRange);
    CheckLoaded("closed-time histogram range", m_fClosedHistRange, kMinHistRange, kMaxHistRange);
    CheckLoaded("open-time histogram ceiling", m_nOpenHistCeiling, kMinHistCeiling, INT32_MAX);
    CheckLoaded("closed-time histogram ceiling", m_nClosedHistCeiling, kMinHistCeiling, INT32_MAX);
    for (double* v : SchemeValues(const_cast<CPatchData&>(*this)))
        CheckLoaded("rate or concentration", *v, 0.0, kMaxRate);
    for (double v : m_generalRates)
        CheckLoaded("rate of the general scheme", v, 0.0, kMaxRate);
    for (std::int32_t v : m_generalOpen)
        CheckLoaded("open flag of the general scheme", v, 0, 1);
}
