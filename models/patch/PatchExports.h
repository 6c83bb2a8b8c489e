// What the patch model's last run gives to copies and files: the record of dwell times in
// their order of occurrence, its texts, and the channel's openings as sample intervals in
// the binary format of the Vantrell analysis program.
#pragma once

#include <QString>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

class QDate;
class QIODevice;

// The dwell times laid end to end, beginning with the level of state 1, alternating.
struct PatchRecord {
    std::vector<double> durations; // ms
    bool firstOpen = false;
    bool IsOpen(std::size_t i) const { return (i % 2 == 0) == firstOpen; }
};

// The two lists interleaved in order of occurrence: the list of the first level, then the
// other, while both last.
PatchRecord BuildPatchRecord(std::span<const double> open, std::span<const double> closed, bool firstOpen);

// "Closed duration (ms)<TAB>Open duration (ms)", then a closed and an open time per line.
QString FormatOpenShutTimes(std::span<const double> open, std::span<const double> closed);
// One line per dwell: its level (0 shut, 1 open), a tab and its duration.
QString FormatRecordText(const PatchRecord& record);

// The openings as intervals of sample indices, and the flickers too short to keep.
struct PatchOpenings {
    std::vector<std::pair<std::int64_t, std::int64_t>> intervals; // start, end
    int offFlickers = 0;                                          // shut times under half a sample, joined over
    int onFlickers = 0;                                           // openings under half a sample, dropped
};
PatchOpenings BuildOpenings(const PatchRecord& record, double sampleInterval);

// Empty when the run can be written; otherwise why not.
QString PatchVantrellRefusal(const PatchOpenings& openings, double elapsed, double sampleInterval);
// Writes the file for a run PatchVantrellRefusal accepts. False when a write fails.
bool WritePatchVantrell(QIODevice& out, const PatchOpenings& openings, double elapsed, double sampleInterval,
                        const QDate& date);
// The message after an export that dropped flickers.
QString FlickerMessage(const PatchOpenings& openings);
