// Lists of numbers typed as "1-5 7 10-12", 0-based ID lists written back the same way,
// and lists of type letters "a" to "z".
#pragma once

#include <QString>
#include <vector>

// Parses the numbers and ranges of text into out, keeping only values within
// lowest ... highest. Returns 1 when the list is usable, 0 otherwise (see the flags).
int ParseNumberList(std::vector<int>& out, int lowest, const QString& text, int highest, bool emptyAllowed,
                    bool showEmptyMessage, bool showRangeMessage, bool rangeIsError);
// As ParseNumberList, then sorted ascending without repeats.
int ParseSortedNumberList(std::vector<int>& out, int lowest, const QString& text, int highest, bool emptyAllowed,
                          bool showEmptyMessage, bool showRangeMessage, bool rangeIsError);
// As ParseSortedNumberList with 1-based limits and text; out holds 0-based IDs.
int ParseIDList(std::vector<int>& out, int lowest, const QString& text, int highest, bool emptyAllowed,
                bool showEmptyMessage, bool showRangeMessage, bool rangeIsError);
// The 1-based text of 0-based IDs: runs of three or more become "first - last".
QString FormatIDList(const std::vector<int>& ids);

// Keeps the leading lower-case letters without repeats. 1 when text was already valid,
// 0 when it was corrected.
int ValidateLetterList(QString& text);
