// The network's connexion list as tab-separated text, for the clipboard and the text
// exports: a title, a header, then one line per connexion ("1\tpre\t2\tpost\tspiking\ta\t
// 0.000000\t1.000000\t1.000000"), then an empty line. Reading a text only checks it: the
// caller applies the rows once every line is good, so a refused text changes nothing.
#pragma once

#include <QString>
#include <vector>

class CNetworkData;

// One data line read: 0-based neuron indices, the kind (NetworkCxKind) and type 0-25.
struct NetworkCxTextRow {
    int source = 0;
    QString sourceDescription;
    int target = 0;
    QString targetDescription;
    int kind = 0;
    int type = 0;
    double delay = 0;
    double randomFactor = 1;
    double gain = 1;
};

struct NetworkCxTextRead {
    std::vector<NetworkCxTextRow> rows;
    QString error; // the first bad line's message (empty when every line is good)
};

QString GetConnexionText(const CNetworkData& network);
// Reads one data line (lineNumber counts from 1 at the text's first line) for a network of
// neuronCount neurons. Empty when the line is good; else the message that says why not.
QString ParseConnexionText(const QString& line, int lineNumber, int neuronCount, NetworkCxTextRow& row);
// Leading lines that do not start with an integer (title, header) are passed over; the
// data lines run to the first empty line or the end. Stops at the first bad line.
NetworkCxTextRead ReadConnexionText(const QString& text, int neuronCount);
// The rows of a good text applied: each neuron named takes the description given (the
// later line wins), each row becomes a connexion with its type's values, appended. True
// when a description changed.
bool ApplyConnexionText(CNetworkData& network, const std::vector<NetworkCxTextRow>& rows);

// The neurons' descriptions as text: one line "ID\tdescription" per neuron.
QString GetDescriptionsText(const CNetworkData& network);
// Reads description lines ("3\tcell three") in order, each applied as it is read, until
// one is bad: the lines before it keep their effect. Empty lines are passed over.
struct NetworkDescriptionPaste {
    bool changed = false;
    QString error; // the message of the bad line, empty when every line was good
};
NetworkDescriptionPaste PasteDescriptionText(CNetworkData& network, const QString& text);
