#include "controls/NumericSpinProps.h"

#include "platform/Archive.h"

#include <cstdint>

void CNumericSpinProps::Write(CArchive& ar) const
{
    ar << m_dStep << m_dMax << m_dMin << m_strFormat << std::int32_t(m_nAccelStep) << std::int32_t(m_nAccelDelay);
}

void CNumericSpinProps::Read(CArchive& ar)
{
    // Read into a copy, so that a record cut short by the end of the file is not half used;
    // a copy of this one, so that a format the file repeats is not made again.
    CNumericSpinProps r = *this;
    std::int32_t accelStep = 0;
    std::int32_t accelDelay = 0;
    ar >> r.m_dStep >> r.m_dMax >> r.m_dMin >> r.m_strFormat >> accelStep >> accelDelay;
    r.m_nAccelStep = accelStep;
    r.m_nAccelDelay = accelDelay;
    *this = r;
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
    r.m_nStep = v[0];
    r.m_nMax = v[1];
    r.m_nMin = v[2];
    r.m_nAccelStep = v[3];
    r.m_nAccelDelay = v[4];
    *this = r;
}
