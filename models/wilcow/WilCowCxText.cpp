#include "models/wilcow/WilCowCxText.h"

#include "models/wilcow/WilCowData.h"
#include "platform/CFormat.h"

#include <QStringList>
#include <climits>

namespace {

// A line read as C's scanf reads "%d\t %c\t %d\t %c\t %c": blanks before every field
// are skipped; the count is of the fields read before the first that fails.
class CxLineScanner {
public:
    explicit CxLineScanner(const QString& line) : m_line(line) {}

    bool Int(int& v)
    {
        SkipBlanks();
        qsizetype p = m_pos;
        const bool negative = p < m_line.size() && m_line[p] == u'-';
        if (p < m_line.size() && (m_line[p] == u'-' || m_line[p] == u'+'))
            ++p;
        const qsizetype digits = p;
        long long value = 0;
        for (; p < m_line.size() && m_line[p] >= u'0' && m_line[p] <= u'9'; ++p)
            value = std::min<long long>(value * 10 + (m_line[p].unicode() - u'0'), INT_MAX); // out of range anyway
        if (p == digits)
            return false;
        m_pos = p;
        v = int(negative ? -value : value);
        return true;
    }
    bool Char(QChar& c)
    {
        SkipBlanks();
        if (m_pos >= m_line.size())
            return false;
        c = m_line[m_pos++];
        return true;
    }

private:
    void SkipBlanks()
    {
        while (m_pos < m_line.size() && QStringLiteral(" \t\n\v\f\r").contains(m_line[m_pos]))
            ++m_pos;
    }
    const QString& m_line;
    qsizetype m_pos = 0;
};

int ScanCxLine(const QString& line, int& source, QChar& sourcePart, int& target, QChar& targetPart, QChar& weight)
{
    CxLineScanner scan(line);
    if (!scan.Int(source))
        return 0;
    if (!scan.Char(sourcePart))
        return 1;
    if (!scan.Int(target))
        return 2;
    if (!scan.Char(targetPart))
        return 3;
    return scan.Char(weight) ? 5 : 4;
}

char PartLetter(int part)
{
    return part == WC_I ? 'I' : 'E';
}

} // namespace

QString WilCowConnexionsText(const CWilCowData& data)
{
    QString text = QStringLiteral("Source ID\tSource E/I\tTarget ID\tTarget E/I\tWeight type\r\n");
    for (int i = 0; i < data.m_cxs.GetSize(); ++i) {
        const CWilCowCx& cx = data.Cx(i);
        text += FormatC("%d\t%c\t%d\t%c\t%c\r\n", cx.m_nSource + 1, PartLetter(cx.m_nSourcePart), cx.m_nTarget + 1,
                        PartLetter(cx.m_nTargetPart), char('a' + cx.m_nWeightType));
    }
    return text;
}

WilCowCxPaste ReadWilCowConnexions(const QString& text, int unitCount)
{
    WilCowCxPaste paste;
    int lineNumber = 0;
    for (const QString& line : text.split(u'\n')) {
        if (line.trimmed().isEmpty())
            continue;
        ++lineNumber;
        int source = 0, target = 0;
        QChar sp, tp, weight;
        const int fields = ScanCxLine(line, source, sp, target, tp, weight);
        if (fields < 5) {
            if (lineNumber > 1)
                paste.notices.push_back(
                    QString::asprintf("Only able to read %d fields from line %d. Skipping line.", fields, lineNumber) +
                    QStringLiteral("\r\nEach line must hold Source ID, Source E/I, Target ID, Target E/I and Weight "
                                   "type, separated by tabs, e.g. \"1\tE\t2\tI\ta\"."));
            continue;
        }
        if (source < 1 || source > unitCount || target < 1 || target > unitCount) {
            paste.notices.push_back(QString::asprintf("Error on line %d. Skipping line.\r\nSource and Target neurons "
                                                      "must be in the range 1 : %d.",
                                                      lineNumber, unitCount));
            continue;
        }
        const auto isPart = [](QChar c) { return c == u'E' || c == u'I'; };
        if (!isPart(sp) || !isPart(tp)) {
            paste.notices.push_back(QString::asprintf(
                "Error on line %d. Skipping line. Connection Source/Target must be either 'E' or 'I'", lineNumber));
            continue;
        }
        if (weight < u'a' || weight > u'z') {
            paste.notices.push_back(
                QString::asprintf("Error on line %d. Weight type must be in the range a : z.", lineNumber));
            continue;
        }
        paste.rows.push_back({source - 1, sp == u'I' ? int(WC_I) : int(WC_E), target - 1,
                              tp == u'I' ? int(WC_I) : int(WC_E), int(weight.unicode() - u'a')});
    }
    return paste;
}
