#include "controls/NumericSpinProps.h"

#include "platform/Archive.h"
#include "platform/ArchiveChecks.h"
#include "platform/ArchiveLists.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {
// Whether format is the text, compared here rather than by a library call: a network
// builds a thousand and more records for its synapse types alone.
template <std::size_t N> bool IsFormat(const char* format, const char (&text)[N])
{
    for (std::size_t i = 0; i < N; ++i)
        if (format[i] != text[i])
            return false;
    return true;
}
} // namespace

QString SpinFormatText(const char* format)
{
    if (IsFormat(format, "%lg"))
        return QStringLiteral("%lg");
    if (IsFormat(format, "%lf"))
        return QStringLiteral("%lf");
    if (IsFormat(format, "%d"))
        return QStringLiteral("%d");
    if (IsFormat(format, "%.2lf"))
        return QStringLiteral("%.2lf");
    return QString::fromLatin1(format);
}

void CNumericSpinProps::Write(CArchive& ar) const
{
    ar << m_dStep << m_dMax << m_dMin << m_strFormat << std::int32_t(m_nAccelStep) << std::int32_t(m_nAccelDelay);
}

namespace {
// An edit's limits from a file: finite numbers, the lower no more than the upper; the
// read is refused with a message that names the one that is not.
void CheckEditLimits(double step, double max, double min)
{
    if (!std::isfinite(step)) [[unlikely]]
        RefuseNotFinite("step of an edit", step);
    if (!std::isfinite(max)) [[unlikely]]
        RefuseNotFinite("upper limit of an edit", max);
    CheckWithin("lower limit of an edit", min, -DBL_MAX, max);
}
} // namespace

void CNumericSpinProps::Read(CArchive& ar)
{
    // The usual record, its format a short wide text, taken with one check of its length:
    // a parameter file holds tens of thousands of them.
    constexpr qsizetype kHead = 3 * 8 + 4;
    if (const char* p = ar.Peek(kHead)) {
        const qsizetype units = ShortWideLength(p + 3 * 8);
        const qsizetype size = kHead + 2 * units + 2 * 4;
        if (units >= 0 && ar.Peek(size)) {
            CheckEditLimits(CArchive::FieldAt<double>(p), CArchive::FieldAt<double>(p + 8),
                            CArchive::FieldAt<double>(p + 16));
            m_dStep = CArchive::FieldAt<double>(p);
            m_dMax = CArchive::FieldAt<double>(p + 8);
            m_dMin = CArchive::FieldAt<double>(p + 16);
            if (!HoldsUnits(m_strFormat, p + kHead, units))
                m_strFormat = UnitsText(p + kHead, units);
            m_nAccelStep = CArchive::FieldAt<std::int32_t>(p + kHead + 2 * units);
            m_nAccelDelay = CArchive::FieldAt<std::int32_t>(p + kHead + 2 * units + 4);
            ar.Skip(size);
            return;
        }
    }
    // Read into locals, so that a record cut short by the end of the file is not half used;
    // the format into a copy of this one's, so that a format the file repeats is neither
    // made again nor copied back (a parameter file holds tens of thousands of records).
    double v[3] = {};
    QString format = m_strFormat;
    std::int32_t accelStep = 0;
    std::int32_t accelDelay = 0;
    ar >> v[0] >> v[1] >> v[2] >> format >> accelStep >> accelDelay;
    CheckEditLimits(v[0], v[1], v[2]);
    m_dStep = v[0];
    m_dMax = v[1];
    m_dMin = v[2];
    m_strFormat.swap(format);
    m_nAccelStep = accelStep;
    m_nAccelDelay = accelDelay;
}

bool CNumericSpinProps::SkipIfSame(CArchive& ar) const
{
    constexpr qsizetype kHead = 3 * 8 + 4;
    const qsizetype units = m_strFormat.size();
    const qsizetype size = kHead + 2 * units + 2 * 4;
    const char* p = ar.Peek(size);
    if (!p || ShortWideLength(p + 3 * 8) != units)
        return false;
    const std::int32_t accel[2] = {std::int32_t(m_nAccelStep), std::int32_t(m_nAccelDelay)};
    const double limits[3] = {m_dStep, m_dMax, m_dMin};
    if (std::memcmp(p, limits, sizeof limits) != 0 || !HoldsUnits(m_strFormat, p + kHead, units) ||
        std::memcmp(p + kHead + 2 * units, accel, sizeof accel) != 0)
        return false;
    ar.Skip(size);
    return true;
}

void CNumericSpinPropsInt::Write(CArchive& ar) const
{
    ar << std::int32_t(m_nStep) << std::int32_t(m_nMax) << std::int32_t(m_nMin) << m_strFormat
       << std::int32_t(m_nAccelStep) << std::int32_t(m_nAccelDelay);
}

void CNumericSpinPropsInt::Read(CArchive& ar)
{
    CNumericSpinPropsInt r = *this;
    std::int32_t v[5] = {};
    ar >> v[0] >> v[1] >> v[2] >> r.m_strFormat >> v[3] >> v[4];
    CheckWithin("lower limit of an edit", v[2], INT_MIN, v[1]);
    r.m_nStep = v[0];
    r.m_nMax = v[1];
    r.m_nMin = v[2];
    r.m_nAccelStep = v[3];
    r.m_nAccelDelay = v[4];
    *this = r;
}
