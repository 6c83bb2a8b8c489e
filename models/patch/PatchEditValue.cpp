/*
 * Checks a typed number against its limits and passes it on only if it fits; otherwise the
 * caller's variable keeps its old value.
 */
#include "models/patch/PatchEditValue.h"

#include "controls/ValueFormat.h"
#include "platform/CFormat.h"
#include "platform/Ui.h"

#include <QLineEdit>

namespace {

// Returns false in every case, so that a reader can report and fail in one statement.
bool Refuse(QLineEdit* edit, const QString& message)
{
    AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
    edit->setFocus();
    edit->selectAll();
    return false;
}

} // namespace

bool ReadEditValue(QLineEdit* edit, int minimum, int maximum, int& value)
{
    int v = 0;
    if (!ScanValue(edit->text(), v) || v < minimum || v > maximum)
        return Refuse(edit, FormatC("Please enter an integer between %d and %d.", minimum, maximum));
    value = v;
    return true;
}

bool ReadEditValue(QLineEdit* edit, double minimum, double maximum, double& value)
{
    double v = 0.0;
    // Written as a negated range test so that NaN, which fails both comparisons, is refused too.
    if (!ScanValue(edit->text(), v) || !(v >= minimum && v <= maximum))
        return Refuse(edit, FormatC("Please enter a number between %g and %g.", minimum, maximum));
    value = v;
    return true;
}
