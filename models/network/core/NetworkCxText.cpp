/*
 * Converts between a network's connexions and neuron descriptions and tab-separated text.
 * Connexions come in by two steps: ReadConnexionText passes each data line to ParseConnexionText
 * and collects the rows, and ApplyConnexionText then writes those rows into the network.
 * Descriptions come in by a single step, PasteDescriptionText, which checks and writes line by
 * line. Neuron IDs count from 1 in the text and from 0 in the circuit, so each writer adds 1 and
 * each reader takes it off.
 */
#include "models/network/core/NetworkCxText.h"

#include "models/network/core/NetworkData.h"
#include "platform/CFormat.h"

#include <QStringList>
#include <cmath>

namespace {

// The position of a word is the connexion's kind number, used both for writing and by KindOfWord
// for reading, so reordering the words would change the meaning of saved text.
const char* const kKindWords[3] = {"spiking", "non-spiking", "electrical"};

int KindOfWord(const QString& word)
{
    for (int k = 0; k < 3; ++k)
        if (word == QLatin1String(kKindWords[k]))
            return k;
    return -1;
}

// A value read as "%lf" reads the field's start; it must be a number not below 0.
bool ReadNonNegative(const QString& field, double& value)
{
    // The isfinite test turns away infinity, which would pass the >= 0 test by itself.
    return ScanDouble(field, value) && std::isfinite(value) && value >= 0;
}

bool StartsWithInteger(const QString& line)
{
    int ignored = 0;
    return ScanInt(line, ignored);
}

} // namespace

QString GetConnexionText(const CNetworkData& network)
{
    QString text = QStringLiteral("NETWORK CONNECTIONS\n"
                                  "Source ID\tDescription\tTarget ID\tDescription\tType\tID\tDelay\tRandom "
                                  "factor\tGain modulator\n");
    for (int i = 0; i < network.m_circuit.m_cxList.GetSize(); ++i) {
        const CNetworkConnexion& cx = *network.m_circuit.m_cxList.At(i);
        // A kind outside 0 to 2 is written as "spiking", which keeps the index inside kKindWords.
        const int kind = cx.m_nKind >= 0 && cx.m_nKind < 3 ? cx.m_nKind : 0;
        text += QString::number(cx.m_nSource + 1) + QLatin1Char('\t') + network.m_circuit.Neuron(cx.m_nSource)->name +
                QLatin1Char('\t') + QString::number(cx.m_nTarget + 1) + QLatin1Char('\t') +
                network.m_circuit.Neuron(cx.m_nTarget)->name +
                FormatC("\t%s\t%c\t%lf\t%lf\t%lf\n", kKindWords[kind], char('a' + cx.m_nType), cx.m_dDelay,
                        cx.m_dRandomFactor, cx.m_dGain);
    }
    return text + QLatin1Char('\n');
}

// Checks the columns from left to right and returns the message for the first bad one. On failure
// the row stays partly filled, with IDs still counted from 1, so it should be used only after an
// empty return.
QString ParseConnexionText(const QString& line, int lineNumber, int neuronCount, NetworkCxTextRow& row)
{
    QStringList fields = line.split(u'\t');
    for (QString& f : fields)
        f = f.trimmed();
    // A short line is padded so that every index up to 8 exists. A missing column then fails its
    // own check: "1\tpre\t2" passes both ID checks and stops at the synaptic type. Columns past
    // the ninth are ignored.
    while (fields.size() < 9)
        fields.append(QString());
    if (!ScanInt(fields[0], row.source) || row.source < 1 || row.source > neuronCount)
        return FormatC("Error on line %d.\r\nFirst column should be Source ID in the range 1 : %d.\r\nSkipping line.",
                       lineNumber, neuronCount);
    row.sourceDescription = fields[1];
    if (!ScanInt(fields[2], row.target) || row.target < 1 || row.target > neuronCount)
        return FormatC("Error on line %d.\r\nThird column should be Target ID in the range 1 : %d.\r\nSkipping line.",
                       lineNumber, neuronCount);
    row.targetDescription = fields[3];
    row.kind = KindOfWord(fields[4]);
    if (row.kind < 0)
        return FormatC("Error on line %d. Skipping line. Synaptic type must be 'spiking' 'non-spiking' or "
                       "'electrical'.",
                       lineNumber);
    if (fields[5].size() != 1 || fields[5][0] < u'a' || fields[5][0] > u'z')
        return FormatC("Error on line %d. Synapse ID type must be in the range a : z.", lineNumber);
    // Undoes the letter written by GetConnexionText: 'a' gives 0, 'c' gives 2 and 'z' gives 25.
    row.type = fields[5][0].unicode() - u'a';
    if (!ReadNonNegative(fields[6], row.delay))
        return FormatC("Error on line %d. Column should contain synaptic delay, and value must not be negative.",
                       lineNumber);
    if (!ReadNonNegative(fields[7], row.randomFactor))
        return FormatC("Error on line %d. Column should contain random factor, and value must not be negative.",
                       lineNumber);
    if (!ReadNonNegative(fields[8], row.gain))
        return FormatC("Error on line %d. Column should contain gain modulator, and value must not be negative.",
                       lineNumber);
    --row.source;
    --row.target;
    return {};
}

NetworkCxTextRead ReadConnexionText(const QString& text, int neuronCount)
{
    NetworkCxTextRead read;
    const QStringList lines = text.split(u'\n');
    qsizetype i = 0;
    while (i < lines.size() && !StartsWithInteger(lines[i].trimmed()))
        ++i;
    for (; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty())
            break;
        NetworkCxTextRow row;
        read.error = ParseConnexionText(line, int(i) + 1, neuronCount, row);
        if (!read.error.isEmpty()) {
            // One bad line drops the good rows read before it, so a caller never gets half a list
            // along with an error.
            read.rows.clear();
            break;
        }
        read.rows.push_back(std::move(row));
    }
    return read;
}

// Expects rows that were checked against this network's neuron count, because the indices are used
// here without another test. Connexions are added to those already there, with no search for
// duplicates.
bool ApplyConnexionText(CNetworkData& network, const std::vector<NetworkCxTextRow>& rows)
{
    // Covers descriptions only: rows that add connexions but leave every name as it was return
    // false.
    bool changed = false;
    const auto describe = [&](int neuron, const QString& description) {
        QString& name = network.m_circuit.Neuron(neuron)->name;
        if (name == description)
            return;
        name = description;
        changed = true;
    };
    for (const NetworkCxTextRow& row : rows) {
        describe(row.source, row.sourceDescription);
        describe(row.target, row.targetDescription);
        auto cx = std::make_unique<CNetworkConnexion>(row.source, row.target, row.kind, row.type, row.delay);
        cx->m_dRandomFactor = row.randomFactor;
        cx->m_dGain = row.gain;
        network.m_circuit.m_cxList.Add(std::move(cx));
    }
    return changed;
}

QString GetDescriptionsText(const CNetworkData& network)
{
    QString text;
    for (int i = 0; i < network.m_circuit.NeuronCount(); ++i)
        text += QString::number(i + 1) + QLatin1Char('\t') + network.m_circuit.Neuron(i)->name + QLatin1Char('\n');
    return text;
}

NetworkDescriptionPaste PasteDescriptionText(CNetworkData& network, const QString& text)
{
    NetworkDescriptionPaste paste;
    const int n = network.m_circuit.NeuronCount();
    for (const QString& untrimmed : text.split(u'\n')) {
        const QString line = untrimmed.trimmed();
        // Copying ends its text with a line feed: the empty line after it is no error.
        if (line.isEmpty())
            continue;
        // Only the first tab separates, so later tabs stay in the description. "3\tcell three"
        // gives ID 3, stored at index 2, and the text "cell three".
        const qsizetype tab = line.indexOf(u'\t');
        int id = 0;
        if (tab < 0 || !ScanInt(line.left(tab), id)) {
            paste.error = QStringLiteral("Syntax error: Each line should be 'Neuron ID, tab, text description'");
            return paste;
        }
        if (id < 1 || id > n) {
            paste.error = FormatC("Neuron ID must be in range 1 : %d.", n);
            return paste;
        }
        QString& name = network.m_circuit.Neuron(id - 1)->name;
        const QString description = line.mid(tab + 1);
        if (name != description) {
            name = description;
            paste.changed = true;
        }
    }
    return paste;
}
