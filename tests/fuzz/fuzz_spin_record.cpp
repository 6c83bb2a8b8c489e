// The spin properties records of parameter files, double and integer forms. The format
// read shows a value, as the numeric edit does; what reads is stored and reads back.
#include "FuzzSupport.h"

#include "controls/NumericSpinProps.h"
#include "controls/ValueFormat.h"
#include "platform/Archive.h"

namespace {
template <class Props> QByteArray Stored(const Props& props)
{
    CArchive out;
    props.Write(out);
    return out.Buffer();
}

void Show(const CNumericSpinPropsInt& props)
{
    (void)FormatValue(props.m_strFormat, props.m_nMax);
}

void Show(const CNumericSpinProps& props)
{
    (void)FormatValue(props.m_strFormat, props.m_dMax);
    (void)FormatValue(props.m_strFormat, props.m_dStep, ValueKind::Float);
}

template <class Props> void ReadRecord(const QByteArray& bytes)
{
    Props props;
    try {
        CArchive in(bytes);
        props.Read(in);
    } catch (const CArchiveException&) {
        return;
    }
    Show(props);
    const QByteArray stored = Stored(props);
    Props back;
    CArchive in(stored);
    back.Read(in);
    fuzz::Check(Stored(back) == stored, "a spin record stored twice differs");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The first byte chooses the form.
    const QByteArray bytes = fuzz::Bytes(data + 1, size - 1);
    if (data[0] & 1)
        ReadRecord<CNumericSpinPropsInt>(bytes);
    else
        ReadRecord<CNumericSpinProps>(bytes);
    return 0;
}
