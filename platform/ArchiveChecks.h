// Checks of values as an archive reads them, refusing the file with a message that
// names the value; and stretches of fixed-width fields read with one check of their
// length.
#pragma once

#include "platform/Archive.h"

#include <QString>
#include <QtGlobal>
#include <cmath>
#include <cstdint>

// The refusal of a value that is not a finite number: kept out of the readers, so that
// the check itself stays a compare and a branch in each of them.
[[noreturn, gnu::cold, gnu::noinline]] inline void RefuseNotFinite(const char* what, double v)
{
    throw CArchiveException::BadValue(what, v, QStringLiteral("is not a finite number"));
}

// The refusal of a value outside the limits of the edit that sets it.
[[noreturn, gnu::cold, gnu::noinline]] inline void RefuseOutOfRange(const char* what, double v, double lowest,
                                                                    double highest)
{
    throw CArchiveException::OutOfRange(what, v, lowest, highest);
}

// The value, refused unless it lies within lowest to highest (a value that is not a
// number lies within no limits).
[[gnu::always_inline]] inline double CheckWithin(const char* what, double v, double lowest, double highest)
{
    if (!(v >= lowest && v <= highest)) [[unlikely]]
        RefuseOutOfRange(what, v, lowest, highest);
    return v;
}

// A switch, which is 0 or 1.
[[gnu::always_inline]] inline std::int32_t CheckSwitch(const char* what, std::int32_t v)
{
    if (v != 0 && v != 1) [[unlikely]]
        RefuseOutOfRange(what, v, 0, 1);
    return v;
}

// A switch read from the archive.
[[gnu::always_inline]] inline void ReadSwitch(CArchive& ar, std::int32_t& v, const char* what)
{
    v = CheckSwitch(what, ar.ReadInt());
}

// A double that must be a finite number.
[[gnu::always_inline]] inline double ReadFinite(CArchive& ar, const char* what)
{
    double v = 0;
    ar >> v;
    if (!std::isfinite(v)) [[unlikely]]
        RefuseNotFinite(what, v);
    return v;
}

// A double that must lie within lowest to highest.
[[gnu::always_inline]] inline double ReadWithin(CArchive& ar, const char* what, double lowest, double highest)
{
    double v = 0;
    ar >> v;
    return CheckWithin(what, v, lowest, highest);
}

// The fields of a stretch the archive holds whole, taken one after the other from its
// first byte without further checks of what is left.
class TakenFields {
public:
    explicit TakenFields(const char* p) : m_p(p) {}
    double Double() { return Next<double>(); }
    std::int32_t Int() { return Next<std::int32_t>(); }
    // A double that must be a finite number.
    double Finite(const char* what)
    {
        const double v = Double();
        if (!std::isfinite(v)) [[unlikely]]
            RefuseNotFinite(what, v);
        return v;
    }
    // A double that must lie within lowest to highest.
    double Within(const char* what, double lowest, double highest)
    {
        return CheckWithin(what, Double(), lowest, highest);
    }
    const char* Position() const { return m_p; }
    // Passes over the next n bytes when every one is zero (fields that all hold their zero
    // defaults), for a reader to set them without reading each; false, and nothing passed,
    // otherwise.
    bool SkipZeros(size_t n)
    {
        const auto word = [this](size_t at) { return CArchive::FieldAt<std::uint64_t>(m_p + at); };
        std::uint64_t any = 0;
        size_t i = 0;
        for (; i + 32 <= n; i += 32)
            any |= word(i) | word(i + 8) | word(i + 16) | word(i + 24);
        for (; i + 8 <= n; i += 8)
            any |= word(i);
        for (; i < n; ++i)
            any |= static_cast<unsigned char>(m_p[i]);
        if (any != 0)
            return false;
        m_p += n;
        return true;
    }

private:
    template <class T> T Next()
    {
        const T v = CArchive::FieldAt<T>(m_p);
        m_p += sizeof v;
        return v;
    }
    const char* m_p;
};

// The same fields read from the archive one at a time, each checked against what is left.
class ArchiveFields {
public:
    explicit ArchiveFields(CArchive& ar) : m_ar(ar) {}
    double Double()
    {
        double v = 0;
        m_ar >> v;
        return v;
    }
    std::int32_t Int() { return m_ar.ReadInt(); }
    double Finite(const char* what) { return ReadFinite(m_ar, what); }
    double Within(const char* what, double lowest, double highest) { return ReadWithin(m_ar, what, lowest, highest); }
    bool SkipZeros(size_t) { return false; }

private:
    CArchive& m_ar;
};

// Reads a stretch of size bytes of fixed-width fields with read(fields), fields either of
// the two above: taken with one check of the length when the archive holds them all, else
// field by field, so that a file cut short in the stretch fails at the field where it
// ends, as a reader of single fields would. size must be what read reads.
template <class Read> void ReadStretch(CArchive& ar, qsizetype size, Read&& read)
{
    if (const char* p = ar.Peek(size)) [[likely]] {
        TakenFields fields(p);
        read(fields);
        Q_ASSERT(fields.Position() == p + size);
        ar.Skip(size);
        return;
    }
    ArchiveFields fields(ar);
    read(fields);
}
