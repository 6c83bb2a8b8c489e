/*
 * Does the type-specific work behind the table templates: the overloads pick the double or integer
 * form of a value or spin record, and the archive's direction decides between storing and reading.
 * One walk over a table therefore serves both, and its row order is the stored order.
 */
#include "modelbase/ParamTable.h"

#include "platform/Archive.h"
#include "platform/ArchiveChecks.h"
#include "platform/CFormat.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace paramkit {

namespace {
// Limits beyond the int range (the tables' defaults) are the int range's own.
int ToInt(double v)
{
    // Converting a double outside the int range is undefined, so the clamp comes first: a default
    // maximum of DBL_MAX gives 2147483647. Fractions are cut, so a step of 0.5 would become 0.
    return int(std::clamp(v, double(-INT_MAX), double(INT_MAX)));
}
} // namespace

void SetRecord(CNumericSpinProps& record, double step, double minimum, double maximum, const char* format)
{
    // The constructor takes the maximum before the minimum, the reverse of this function's
    // parameters.
    record = CNumericSpinProps(step, maximum, minimum, format);
}

void SetRecord(CNumericSpinPropsInt& record, double step, double minimum, double maximum, const char* format)
{
    record = CNumericSpinPropsInt(ToInt(step), ToInt(maximum), ToInt(minimum), format);
}

void Exchange(CArchive& ar, double& value)
{
    if (ar.IsStoring())
        ar << value;
    else
        ar >> value;
}

void Exchange(CArchive& ar, std::int32_t& value)
{
    if (ar.IsStoring())
        ar << value;
    else
        ar >> value;
}

void ExchangeSwitch(CArchive& ar, std::int32_t& value, const char* name)
{
    if (ar.IsStoring())
        ar.WriteSwitch(value);
    else
        ReadSwitch(ar, value, name);
}

void ExchangeRecord(CArchive& ar, CNumericSpinProps& record)
{
    if (ar.IsStoring())
        record.Write(ar);
    else
        record.Read(ar);
}

void ExchangeRecord(CArchive& ar, CNumericSpinPropsInt& record)
{
    if (ar.IsStoring())
        record.Write(ar);
    else
        record.Read(ar);
}

void CheckLoaded(const char* name, double value, double minimum, double maximum)
{
    // Also refuses a value that is not a number.
    CheckWithin(name, value, minimum, maximum);
}

double Clamped(double value, double minimum, double maximum)
{
    // std::clamp would hand NaN back unchanged; as 0 it lands on 5 for limits 5 to 10.
    if (std::isnan(value))
        value = 0;
    return std::clamp(value, minimum, maximum);
}

} // namespace paramkit
