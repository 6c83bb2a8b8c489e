// The Vantrell file written out by hand from its layout table, for the tests that check
// a written file byte for byte: the pieces in hex, the blank channel records and
// everything that follows the samples. Files are dated 6 March 2024.
#pragma once

#include "TestSupport.h"

#include <QByteArray>
#include <QString>

namespace vantrelllayout {

using testsupport::Hex;
using testsupport::I32;
using testsupport::ToHex;
using testsupport::WideString;

constexpr const char* kOne = "01 00 00 00";
constexpr const char* kZero = "00 00 00 00";
constexpr const char* kEmpty = "FF FE FF 00";
constexpr const char* kStep001 = "7B 14 AE 47 E1 7A 84 3F"; // 0.01
constexpr const char* kTen = "00 00 00 00 00 00 24 40";     // 10.0
constexpr const char* kDoubleZero = "00 00 00 00 00 00 00 00";
constexpr const char* kDoubleOne = "00 00 00 00 00 00 F0 3F";
constexpr const char* kFloatOne = "00 00 80 3F";
// The first event record's fields up to its sweep markers, and its end.
constexpr const char* kEventHead = "00  01 00 00 00  FF FF FF FF  FF FE FF 00  FF FE FF 00  01 00 00 00"
                                   "  00 00 00 00  00 00 00 00  00 00 00 00  00 00 00 00"
                                   "  9A 99 99 99 99 99 B9 3F";
constexpr const char* kEventTail = "00 00 00 00  00 00 00 00";

inline QByteArray Times(const char* hex, int n)
{
    QByteArray b;
    for (int i = 0; i < n; ++i)
        b += Hex(hex);
    return b;
}

inline const QString kComment = QStringLiteral("Wednesday, March 06, 2024\r\n: File: from Axonetta\r\n\r\n");

// The record of exported channel `number`: its axis's top and bottom and its colour in hex.
inline QByteArray ChannelRecord(const char* top, const char* bottom, int number, const QString& name,
                                const QString& units, const char* colour)
{
    return Hex(kOne) + Hex(top) + Hex(bottom) + I32(number) + WideString(name) + Hex(kEmpty) + WideString(units) +
           Hex(colour) + Hex(kOne);
}

// The records of the unused channels, from channel `first` to 127.
inline QByteArray BlankRecords(int first)
{
    QByteArray b;
    for (int c = first; c < 128; ++c)
        b += Hex(kZero) + Hex(kDoubleOne) + Hex(kDoubleZero) + I32(c) + Times(kEmpty, 3) + Hex(kZero) + Hex(kOne);
    return b;
}

// Everything after the samples, for a display window of 0 to 10 ms: the multi-sweep flag,
// the channel records (the blank ones included) and event record 0's sweep markers.
inline QByteArray Tail(const char* multiSweep, const QByteArray& channelRecords, const QByteArray& markers)
{
    QByteArray b = WideString(QStringLiteral("start FltTail")) + Hex(kEmpty) + WideString(kComment);
    b += Hex(kOne) + Hex(kOne) + Times(kZero, 4) + Hex(kDoubleZero) + Hex(kTen) + Hex(multiSweep);
    b += channelRecords;
    b += Times(kOne, 13) + Hex(kFloatOne) + Times(kZero, 2) + Hex("00") + Times(kZero, 128) + Hex("00");
    b += Hex(kEventHead) + markers + Hex(kEventTail);
    const QByteArray plain = Hex(kEventHead) + Hex(kZero) + Hex(kEventTail);
    for (int e = 1; e < 999; ++e)
        b += plain;
    return b + Times(kZero, 4) + WideString(QStringLiteral("guard string"));
}

} // namespace vantrelllayout
