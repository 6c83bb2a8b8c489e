// Shared set-up of the Wilson-Cowan tests: the program-wide state at its start, a scripted
// Ui, and the pieces of a parameter-file block written by hand from the layout tables.
#pragma once

#include "scope/ScopeTestSupport.h"

#include "membrane/Stim.h"
#include "models/wilcow/WilCowData.h"

#include <QtEndian>
#include <memory>
#include <vector>

namespace wctest {

using namespace scopetest;

inline QByteArray F32(float v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

inline QByteArray U16(std::uint16_t v)
{
    QByteArray b(2, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

inline QByteArray Str(const char* s)
{
    return WideString(QString::fromLatin1(s));
}

// A spin-edit record: step, maximum, minimum, format, accelerated step 5 after 5 s.
inline QByteArray Spin(double step, double max, double min, const char* format)
{
    return F64(step) + F64(max) + F64(min) + Str(format) + I32(5) + I32(5);
}

// The first object of a class in an archive: the new-class tag, schema 1, the name.
inline QByteArray NewClass(const char* name)
{
    return U16(0xFFFF) + U16(1) + U16(std::uint16_t(qstrlen(name))) + QByteArray(name);
}

// The add-in part of an object at pixel position (x, y): x and y in dialog units.
inline QByteArray AddInRecord(int x, int y, const char* name)
{
    return I32(1) + F32(float(x) / 2) + F32(float(y) / 2) + Str(name) + I32(-1) + I32(0) + I32(1234);
}

// A trace without sweeps: version 0, colour, step style 0, active, name, no sweeps.
inline QByteArray EmptyTrace(COLORREF colour, const char* name)
{
    return I32(0) + I32(std::int32_t(colour)) + I32(0) + I32(1) + Str(name) + I32(0);
}

// The scope and scrolling-scope blocks of the model's defaults: 200 ms at 0.05 ms, 16
// axes from 0 to 1 of which the first is shown.
inline QByteArray DefaultScopeBlocks()
{
    QByteArray b = DataBlock() + I32(1234) + I32(6);
    b += I32(1) + I32(1) + F64(200.0) + F64(0.0) + F64(200.0) + F64(0.05);
    b += I32(1) + I32(0) + I32(0) + F64(60000.0) + F64(250.0) + I32(0) + I32(0) + I32(0) + I32(0) + I32(1) + I32(0);
    for (std::uint32_t c : {0x000000u, 0x000080u, 0x008000u, 0x800000u, 0x008080u, 0x808000u, 0x800080u, 0x808080u,
                            0x0000FFu, 0x00FF00u, 0xFF0000u, 0x00FFFFu, 0xFFFF00u, 0xFF00FFu})
        b += I32(std::int32_t(c));
    b += I32(16);
    for (int a = 0; a < 16; ++a)
        b += F64(0.0) + F64(1.0) + WideString(QString::asprintf("Ax %d", a + 1)) + I32(1) + I32(a == 0 ? 1 : 0);
    b += F64(5.0) + F64(75.0) + Str("") + I32(1) + I32(0); // the extra axis
    b += Hex(kEmptyListHex) + Hex(kEmptyListHex) + I32(1234);
    // Manual stimulus: version 1, target 0, 0.5 for 100 ms, part E; its two records.
    b += I32(1) + I32(0) + F64(0.5) + F64(100.0) + I32(0);
    b += Spin(0.1, 100000, -100000, "%lg") + Spin(10, 100000, 0, "%lg");
    return b;
}

// The default unit "Wilson Cowan" at (100, 100): I starts at 0.11.
inline QByteArray DefaultUnitRecord()
{
    QByteArray b = AddInRecord(100, 100, "Wilson Cowan") + Str("Start CWilCowUnit") + I32(1);
    b += I32(0x00C000) + I32(0x0000C0) + I32(0xA0FFA0) + I32(0xA0A0FF) + F64(0.2) + F64(0.11);
    b += I32(0) + I32(1) + I32(2) + I32(3);
    for (double v : {8.0, 8.0, 1.3, 2.0, 4.0, 3.7, 1.7, 0.0})
        b += F64(v);
    return b + I32(0) + Str("End CWilCowUnit");
}

// The block from "Start CWilCowData" up to the stimulus count, at the defaults but for
// the axis records given.
inline QByteArray HeaderUpToStimuli(const QByteArray& axisRecords)
{
    QByteArray b = Str("Start CWilCowData") + I32(1) + I32(-1) + I32(10) + I32(1) + I32(1) + I32(100) + I32(1);
    b += F64(0.5) + F64(0.0) + I32(0) + I32(0xff0000) + I32(1) + I32(1) + I32(1) + I32(1) + I32(1);
    b += axisRecords;
    b += F64(0.0) + I32(1) + I32(1) + I32(1) + I32(1) + F64(0.5) + F64(100.0) + I32(0) + I32(0);
    const double weights[26] = {16, 15, 12, 3, 20, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0};
    for (double w : weights)
        b += F64(w) + Spin(1.0, 500, 0, "%.2lf");
    for (int part = 0; part < 2; ++part) {
        b += Spin(0.1, 1.0, -1.0, "%.2lf") + Spin(0.1, 50000, 0.01, "%.2lf") + Spin(1.0, 500, 0, "%.2lf");
        b += Spin(1.0, 500, 0, "%.2lf") + Spin(1.0, 500, -500, "%.2lf") + Spin(0.01, 1.0, 0, "%.4lf");
    }
    b += Spin(0.1, 100000, -100000, "%lg") + Spin(10, 100000, 0, "%lg") + Spin(10, 100000, 0, "%lg");
    b += Spin(10, 100000, 0.1, "%lg") + Spin(10, 100000, 0, "%lg") + Spin(100, 100000, 0.1, "%lg");
    b += Spin(0.1, 100000, -100000, "%lg") + Spin(100, 100000, 0, "%lg");
    return b + I32(30);
}

// Axis 1 showing unit 1's E and I; the other 15 empty.
inline QByteArray DefaultAxisRecords()
{
    QByteArray b = I32(0) + I32(1) + I32(0) + I32(0) + I32(1) + I32(0);
    for (int a = 1; a < 16; ++a)
        b += I32(0) + I32(0) + I32(0) + I32(0);
    return b;
}

// The whole block of a new model.
inline QByteArray DefaultBlock()
{
    QByteArray b = DefaultScopeBlocks() + HeaderUpToStimuli(DefaultAxisRecords()) + I32(0);
    b += I32(0) + U16(1) + NewClass("CWilCowUnit") + DefaultUnitRecord() + I32(1234);
    b += Hex(kEmptyListHex) + Hex(kEmptyListHex);
    b += I32(2) + EmptyTrace(0x00C000, "WC E1") + EmptyTrace(0x0000C0, "WC I1");
    return b + Str("End CWilCowData");
}

inline QByteArray Store(CWilCowData& d)
{
    CArchive out;
    d.Serialize(out);
    return out.Buffer();
}

inline void Load(CWilCowData& d, const QByteArray& bytes)
{
    CArchive in(bytes);
    d.Serialize(in);
}

// A unit of the defaults with its position.
inline std::unique_ptr<CWilCowUnit> NewUnit(int x = 100, int y = 100, int kind = WC_KIND_EI)
{
    auto u = std::make_unique<CWilCowUnit>();
    u->x = x;
    u->y = y;
    u->m_nKind = kind;
    return u;
}

// A single pulse of amplitude a from delay for duration ms.
inline std::unique_ptr<CStim> Pulse(double a, double delay, double duration, int kind = CEventTrigger::kSinglePulse)
{
    return std::make_unique<CStim>(a, duration, kind, delay, 10.0, 0.0, 0, 1000.0, 100.0, 0.0,
                                   QStringLiteral("t > 50 && t < 150 ? 0.5 : 0"), QString());
}

class WilCowTest : public ScopeTest {};

} // namespace wctest
