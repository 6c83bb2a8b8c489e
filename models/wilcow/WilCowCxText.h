// A Wilson-Cowan circuit's connexions as tab-separated text, for the clipboard: a header
// line, then per connexion the source unit number, its part (E or I), the target unit
// number, its part and the weight letter, e.g. "1\tE\t2\tI\tc\r\n". Reading checks every
// line and says why it skipped one.
#pragma once

#include <QString>
#include <vector>

class CWilCowData;

struct WilCowCxRow {
    int source = 0; // 0-based unit indices
    int sourcePart = 0;
    int target = 0;
    int targetPart = 0;
    int weightType = 0;
};

struct WilCowCxPaste {
    std::vector<WilCowCxRow> rows;
    std::vector<QString> notices; // one per line skipped, in line order
};

QString WilCowConnexionsText(const CWilCowData& data);
// Reads text for a circuit of unitCount units. Empty lines are neither read nor
// counted; a first line that is not a connexion (the header) is skipped without a word.
WilCowCxPaste ReadWilCowConnexions(const QString& text, int unitCount);
