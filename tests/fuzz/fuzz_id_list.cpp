// ID lists as typed ("1-5 7 10-12"): the first bytes give the limits, the rest the text.
// A list that parses is written back and parses to the same IDs.
#include "FuzzSupport.h"

#include "controls/IDLists.h"

#include <QString>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 4)
        return 0;
    // Limits up to 65536, so that a wide range stays small enough to expand.
    const int lowest = int(data[0]) - 128;
    const int highest = lowest + (int(data[1]) << 8 | data[2]);
    const bool flags = data[3] & 1;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 4), qsizetype(size - 4));
    std::vector<int> numbers;
    ParseSortedNumberList(numbers, lowest, text, highest, flags, false, false, !flags);
    std::vector<int> ids;
    if (!ParseIDList(ids, lowest, text, highest, flags, false, false, !flags) || ids.empty())
        return 0;
    std::vector<int> back;
    fuzz::Check(ParseIDList(back, lowest, FormatIDList(ids), highest, false, false, false, true) == 1,
                "a written ID list does not parse");
    fuzz::Check(back == ids, "a written ID list parses to other IDs");
    QString letters = text;
    ValidateLetterList(letters);
    return 0;
}
