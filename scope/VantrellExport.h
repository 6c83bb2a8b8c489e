// Recorded traces in the binary format of the Vantrell analysis program: a header with
// the sample interval and counts, the samples of every channel sweep by sweep, then the
// display, channel and event blocks that program expects, with the sweep boundaries as
// markers of its first event record.
#pragma once

#include "platform/Types.h"
#include "scope/DatTrace.h"

#include <QDate>
#include <QString>
#include <cstdint>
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
    // What the comment says after the date line.
    QString note = QStringLiteral(": File: from Axonetta\r\n\r\n");
};

// One event channel of a recording without samples: marks at sample numbers counted over
// the sweeps laid end to end, drawn at a level (a fraction of the display's height).
struct CVantrellEvents {
    QString name;
    COLORREF colour = 0;
    double level = 0.1;
    std::vector<std::int32_t> marks;
};

// Events only: the channels describe the rows and carry no samples (their sweeps are
// not read); the events' first entry is the sweep channel.
struct CVantrellEventRecording {
    CVantrellRecording base;
    std::int32_t samples = 0; // the length of the run in steps
    std::vector<CVantrellEvents> events;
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

// The events file, as WriteVantrell writes a recording; at most the format's 999 event
// channels are written.
bool WriteVantrellEvents(QIODevice& out, const CVantrellEventRecording& recording, const QDate& date);

// The private clipboard format of the export.
inline constexpr const char* kVantrellClipboardFormat = "AxonettaForVantrellClipboard";
