/*
 * Moves numbers between variables and dialog controls and formats text printf style. Reading goes
 * through ReadPrecisionNumber, which accepts or refuses the text as a whole; ExchangeWithPrecision
 * adds the limit of the variable's type. Writing formats with the given decimals, so a value read
 * back may be rounded.
 */
#include "controls/DialogValues.h"

#include "platform/CFormat.h"
#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "platform/Ui.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <limits>
#include <vector>

namespace {

qsizetype SkipBlanks(const QString& text, qsizetype i)
{
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    return i;
}

template <class T> void ExchangeWithPrecision(CDataExchange* pDX, int id, T& value, int decimals, const char* format)
{
    // Set before anything can fail, since MFC finds the control to blame by this id.
    pDX->m_idLastControl = id;
    if (!pDX->m_bSaveAndValidate) {
        pDX->m_pDlgWnd->SetDlgItemText(id, FormatC(format, decimals, double(value)));
        return;
    }
    // Read as double first: 1e39 is finite here but exceeds a float, so the float exchange refuses
    // it.
    double read = 0;
    // A number beyond the variable's type would arrive as infinity.
    if (!ReadPrecisionNumber(pDX->m_pDlgWnd->GetDlgItemText(id), read) ||
        std::fabs(read) > double(std::numeric_limits<T>::max()))
        pDX->Fail(QStringLiteral("Please enter a number."));
    value = T(read);
}

} // namespace

// Leaves value untouched on failure. " 12.5 " reads as 12.5, while "12.5 x" and an empty text are
// refused. A zero counts only if the number starts with the digit 0.
bool ReadPrecisionNumber(const QString& text, double& value)
{
    // Characters beyond the 31st are ignored, not refused.
    const QString t = text.left(31);
    const QString number = t.mid(SkipBlanks(t, 0));
    double v = 0;
    qsizetype used = 0;
    // "nan", "inf" and overflowing exponents read as numbers but are no values to keep.
    if (!ScanDouble(number, v, &used) || !std::isfinite(v) || (v == 0 && !number.startsWith(u'0')))
        return false;
    if (SkipBlanks(number, used) != number.size())
        return false;
    value = v;
    return true;
}

void DDX_FloatWithPrecision(CDataExchange* pDX, int id, float& value, int decimals)
{
    ExchangeWithPrecision(pDX, id, value, decimals, "%.*f");
}

void DDX_DoubleWithPrecision(CDataExchange* pDX, int id, double& value, int decimals)
{
    ExchangeWithPrecision(pDX, id, value, decimals, "%.*lf");
}

int SetDlgItemInteger(QWidget* dialog, int id, int value)
{
    return SetDlgItemText(dialog, id, FormatC("%d", value)) ? 0 : 22;
}

void SetDlgItemDouble(QWidget* dialog, int id, int decimals, float value)
{
    SetDlgItemText(dialog, id, FormatC("%.*f", decimals, double(value)));
}

void FormatDoubleToDlgItem(QWidget* dialog, int id, int decimals, double value)
{
    // 3.14159 shows as "3.14" with 2 decimals; a negative count gives up to six significant
    // digits.
    SetDlgItemText(dialog, id, decimals < 0 ? FormatC("%lg", value) : FormatC("%.*lf", decimals, value));
}

int MessageBoxF(UINT flags, const char* format, ...)
{
    std::vector<char> buffer(9999);
    va_list ap;
    va_start(ap, format);
    // For a text that is too long, n is the full length and not an error; only a negative n means
    // that formatting failed.
    const int n = std::vsnprintf(buffer.data(), buffer.size(), format, ap);
    va_end(ap);
    const QString text = n < 0 ? QString() : QString::fromLocal8Bit(buffer.data());
    return AfxMessageBox(text, flags);
}

int FormatFixed(QString& out, int size, const char* format, ...)
{
    out.clear();
    // Without room for the terminating zero there is nothing to format.
    if (size <= 0)
        return -1;
    std::vector<char> buffer(static_cast<size_t>(size));
    va_list ap;
    va_start(ap, format);
    const int n = std::vsnprintf(buffer.data(), buffer.size(), format, ap);
    va_end(ap);
    if (n < 0)
        return -1;
    out = QString::fromLatin1(buffer.data());
    // The length after cutting, not n: 12345 with size 4 gives "123" and returns 3.
    return int(out.size());
}
