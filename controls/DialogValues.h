// Numbers in dialog controls with a fixed number of decimals, and formatted message boxes.
#pragma once

#include "platform/Types.h"

#include <QString>

class CDataExchange;
class QWidget;

// "%.*f" towards the control; from it, exactly one number and blanks, or the exchange fails.
void DDX_FloatWithPrecision(CDataExchange* pDX, int id, float& value, int decimals);
void DDX_DoubleWithPrecision(CDataExchange* pDX, int id, double& value, int decimals);

// 0 on success, 22 when the dialog or the control has no window.
int SetDlgItemInteger(QWidget* dialog, int id, int value);
void SetDlgItemDouble(QWidget* dialog, int id, int decimals, float value);
// "%.*lf", or "%lg" when decimals is negative.
void FormatDoubleToDlgItem(QWidget* dialog, int id, int decimals, double value);

// Formats into at most 9998 characters and shows the text with the flags.
int MessageBoxF(UINT flags, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Fixed-size formatting: the text cut to size - 1 characters; on a formatting error an
// empty text and -1, otherwise the length written.
int FormatFixed(QString& out, int size, const char* format, ...) __attribute__((format(printf, 3, 4)));
constexpr int kSmallFormatSize = 32;

// Reads a number the way the precision exchanges do (exposed for the edits that share it).
bool ReadPrecisionNumber(const QString& text, double& value);
