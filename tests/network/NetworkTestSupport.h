// Shared by the network model's tests: the membrane tests' set-up (program-wide state,
// a scripted Ui, a seeded engine) and archive pieces written by hand from the layouts.
#pragma once

#include "membrane/MembraneTestSupport.h"

#include <QtEndian>
#include <initializer_list>

namespace networktest {

using namespace membranetest;

inline QByteArray D(std::initializer_list<double> values)
{
    QByteArray b;
    for (double v : values) {
        QByteArray one(8, '\0');
        qToLittleEndian(v, one.data());
        b += one;
    }
    return b;
}

inline QByteArray I(std::initializer_list<std::int32_t> values)
{
    QByteArray b;
    for (std::int32_t v : values)
        b += I32(v);
    return b;
}

inline QByteArray S(const char* text)
{
    return WideString(QString::fromUtf8(text));
}

// A spin record: step, maximum, minimum, format, accelerated step 5 after 5 s.
inline QByteArray Spin(double step, double max, double min, const char* format = "%lg")
{
    return D({step, max, min}) + S(format) + I({5, 5});
}

// The part every synapse type writes first, then the class's marker.
inline QByteArray SynapseHead(const char* marker, const char* description = "", std::int32_t colour = 0x00FFFF00,
                              std::int32_t index = 0)
{
    return S("Network Synapse") + I({0}) + S(description) + I({colour, index}) + S(marker);
}

// Loads the object from the bytes, which it must read to their end.
template <class T> void Load(T& object, const QByteArray& bytes)
{
    CArchive ar(bytes);
    object.Serialize(ar);
    EXPECT_TRUE(ar.AtEnd());
}

template <class T> QByteArray Stored(T& object)
{
    CArchive ar;
    object.Serialize(ar);
    return ar.Buffer();
}

} // namespace networktest
