// Shared by every fuzz target: the application object on the offscreen platform, a Ui
// that answers without windows, and the check that ends a run when a property fails.
// Each target defines only LLVMFuzzerTestOneInput; FuzzMain.cpp sets up the rest.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

namespace fuzz {

inline QByteArray Bytes(const std::uint8_t* data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// Reports the broken property and aborts, so that libFuzzer keeps the input.
[[noreturn]] void Fail(const char* what);
// The same, with the reason the program gave, e.g. the message of a refused file.
[[noreturn]] void Fail(const char* what, const QString& why);

inline void Check(bool holds, const char* what)
{
    if (!holds)
        Fail(what);
}

} // namespace fuzz
