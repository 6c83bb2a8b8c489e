// Recorded traces in the binary format of the Vantrell analysis program: a header with
// the sample interval and counts, the samples of every channel sweep by sweep, then the
// display, channel and event blocks that program expects, with the sweep boundaries as
// markers of its first event record.
#pragma once

#include "platform/Types.h"
#include "scope/DatTrace.h"

#include <QDate>
#include <QString>
#include <vector>

class QIODevice;

// One exported channel: a trace with the scale and units of its axis.
struct CVantrellChannel {
    QString name;
    QString units;
    double top = 1.0;
    double bottom = 0.0;
    COLORREF colour = 0;
    const std::vector<CDatTrace::Sweep>* sweeps = nullptr; // the trace's; not owned
};

struct CVantrellRecording {
    double step = 0.0; // ms
    double windowStart = 0.0;
    double windowEnd = 0.0;
    int sweepCount = 0; // completed sweeps
    std::vector<CVantrellChannel> channels;
};

// Empty when the recording can be written; otherwise the message that says why not.
// Every channel must hold the completed sweeps, each as long as the first channel's.
QString VantrellRefusal(const CVantrellRecording& recording);

// The date in English ("Wednesday, March 06, 2024") and CR LF: how every export's
// comment begins.
QString VantrellDateLine(const QDate& date);
// The comment field: the date line, then the program's note.
QString VantrellComment(const QDate& date);

// Writes the whole file to out, one sweep of samples at a time, for a recording that
// VantrellRefusal accepts. False when the device refuses a write.
bool WriteVantrell(QIODevice& out, const CVantrellRecording& recording, const QDate& date);

// The private clipboard format of the export.
inline constexpr const char* kVantrellClipboardFormat = "AxonettaForVantrellClipboard";
