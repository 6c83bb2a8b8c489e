/*
 * Builds the text by appending to the header, whose line end the caller supplies.
 */
#include "graphs/CurveText.h"

#include "platform/CFormat.h"

QString CurveAsText(const QString& header, const double* x, const double* y, int count)
{
    QString text = header;
    for (int k = 0; k < count; ++k)
        text += FormatC("%lf\t%lf\n", x[k], y[k]);
    return text;
}
