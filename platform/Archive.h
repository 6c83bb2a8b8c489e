// A little-endian binary archive over a byte buffer, either storing or loading.
// The encodings (strings, counts, object tags) are those of the desktop framework the
// parameter files were first written with, so that such files read here.
#pragma once

#include "platform/Types.h"

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <unordered_map>
#include <vector>

class CObject;
class CArchive;
struct CRuntimeClass;

// Where a storing archive put each of its number fields, for tests that change the fields
// of a file one at a time. The program never sets one, and then no archive looks further.
struct StoredFieldLog {
    struct Field {
        qsizetype offset;
        char type; // 'i' int32, 's' a switch (int32), 'u' uint32, 'd' double, 'f' float
    };
    const CArchive* archive = nullptr; // the first archive that stores while logged
    std::vector<Field> fields;
};

class CArchiveException : public std::runtime_error {
public:
    enum Cause {
        generic,
        readOnly,      // writing into a loading archive
        writeOnly,     // reading from a storing archive
        endOfFile,     // the data ended before the value
        badIndex,      // an object or class reference that was never defined
        badClass,      // unknown class name, or a class the caller does not accept
        badSchema,     // the class record's schema differs from the class's own
        tooNewVersion, // a class version newer than this program reads
        badValue,      // a count, length or enumeration out of its valid range
        cancelled,     // the user stopped a long load or save: nothing to tell
    };
    explicit CArchiveException(Cause cause, const QString& message = {});
    // A value read that no valid file holds, named with what it is for: "The file holds
    // <value> for the <what>, which <rule>. The file cannot be read."
    static CArchiveException BadValue(const char* what, double value, const QString& rule);
    // The same for a value outside lowest to highest: "..., which must lie between ...".
    static CArchiveException OutOfRange(const char* what, double value, double lowest, double highest);
    // The same for a count below 0 or beyond what the bytes left can hold.
    static CArchiveException BadCount(const char* what, double count);
    Cause m_cause;
    QString m_strMessage; // shown to the user; a default text per cause when empty
    QString UserMessage() const;
};

class CArchive {
public:
    enum Mode { store, load };

    // Storing archive that appends to its own buffer.
    CArchive();
    // Loading archive over a copy of bytes.
    explicit CArchive(const QByteArray& bytes);
    // One owner of the bytes being written; moved, they keep their place.
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;
    CArchive(CArchive&&) = default;
    CArchive& operator=(CArchive&&) = default;

    bool IsStoring() const { return m_mode == store; }
    bool IsLoading() const { return m_mode == load; }

    // The object whose parts are being stored or read, for parts that need their
    // container's settings to do so (a network's connexions, markers and stimuli); null
    // when none was given. A ContainerScope gives it for the length of one archive.
    CObject* Container() const { return m_pContainer; }
    class ContainerScope {
    public:
        ContainerScope(CArchive& ar, CObject* container) : m_ar(ar), m_pPrevious(ar.m_pContainer)
        {
            ar.m_pContainer = container;
        }
        ~ContainerScope() { m_ar.m_pContainer = m_pPrevious; }
        ContainerScope(const ContainerScope&) = delete;
        ContainerScope& operator=(const ContainerScope&) = delete;

    private:
        CArchive& m_ar;
        CObject* m_pPrevious;
    };

    // Told, now and then while the objects of long lists are read or written, the position
    // the archive has reached; false stops the work with a cancelled exception.
    using Progress = std::function<bool(qsizetype position)>;
    void SetProgress(Progress progress) { m_progress = std::move(progress); }
    // An object of a list was read or written.
    void ObjectPassed()
    {
        if (m_progress && ++m_nObjectsPassed % kObjectsPerTell == 0) [[unlikely]]
            TellProgress();
    }

    // Storing: the bytes written so far. Loading: the whole buffer.
    const QByteArray& Buffer() const
    {
        if (m_mode == store)
            m_buffer.truncate(m_pos); // the room kept for the next writes goes
        return m_buffer;
    }
    qsizetype Position() const { return m_pos; }
    qsizetype BytesLeft() const { return m_mode == load ? m_inSize - m_pos : 0; }
    bool AtEnd() const { return BytesLeft() == 0; }

    // Raw bytes. Inline while they fit the room already made: most writes are of a few
    // bytes.
    void Write(const void* data, qsizetype n)
    {
        if (m_mode == store && n > 0 && n <= m_buffer.size() - m_pos) [[likely]] {
            std::memcpy(m_out + m_pos, data, size_t(n));
            m_pos += n;
            return;
        }
        WriteGrowing(data, n);
    }
    // Bytes worked out when compiled, such as a marker's stored text.
    template <size_t N> void Write(const std::array<char, N>& bytes) { Write(bytes.data(), qsizetype(N)); }
    // Throws endOfFile when fewer are left. Inline, with the checks' calls only on the way
    // to their exceptions: every fixed-width field of a file comes through here.
    void Read(void* data, qsizetype n)
    {
        const char* p = Peek(n);
        if (!p) [[unlikely]]
            RefuseRead(n);
        if (n == 0)
            return;
        std::memcpy(data, p, size_t(n));
        m_pos += n;
    }
    // The next n bytes when that many are left to load, else null: a record's fixed part
    // taken with one check, then passed with Skip.
    const char* Peek(qsizetype n) const
    {
        // Storing, m_inSize is 0 and m_in null: no byte to take.
        return n >= 0 && n <= m_inSize - m_pos ? m_in + m_pos : nullptr;
    }
    void Skip(qsizetype n)
    {
        if (!Peek(n)) [[unlikely]]
            RefuseRead(n);
        m_pos += n;
    }
    // The next n bytes, passed over: a record's fixed part taken with one check, its fields
    // then read with FieldAt. Throws endOfFile when fewer are left.
    const char* Take(qsizetype n)
    {
        const char* p = Peek(n);
        if (!p) [[unlikely]]
            RefuseRead(n);
        m_pos += n;
        return p;
    }
    // A little-endian field at p (maybe unaligned), for a reader of a peeked record.
    template <class T> static T FieldAt(const char* p)
    {
        T v;
        std::memcpy(&v, p, sizeof v);
        if constexpr (std::endian::native != std::endian::little) {
            auto* bytes = reinterpret_cast<unsigned char*>(&v);
            std::reverse(bytes, bytes + sizeof v);
        }
        return v;
    }
    QByteArray ReadBytes(qsizetype n); // n checked against BytesLeft()
    QByteArray ReadToEnd();

    // The operators take exact-width types only, so that every field's width is written in
    // the caller's code. bool, char, long, size_t, enums and any other type would let
    // promotion choose the width: the deleted templates refuse them at compile time. (On
    // this platform int64_t is long, size_t unsigned long: 64-bit values have named calls.)
    CArchive& operator<<(std::int8_t v);
    CArchive& operator<<(std::uint8_t v);
    CArchive& operator<<(std::int16_t v);
    CArchive& operator<<(std::uint16_t v);
    CArchive& operator<<(std::int32_t v);
    CArchive& operator<<(std::uint32_t v);
    CArchive& operator<<(float v);
    CArchive& operator<<(double v);
    CArchive& operator<<(const QString& s); // always the wide form
    CArchive& operator<<(const CPoint& p);  // two int32
    CArchive& operator<<(const CSize& s);   // two int32
    CArchive& operator<<(const CRect& r);   // four int32: left, top, right, bottom
    template <class T> CArchive& operator<<(const T&) = delete;

    CArchive& operator>>(std::int8_t& v) { return ReadLE(v); }
    CArchive& operator>>(std::uint8_t& v) { return ReadLE(v); }
    CArchive& operator>>(std::int16_t& v) { return ReadLE(v); }
    CArchive& operator>>(std::uint16_t& v) { return ReadLE(v); }
    CArchive& operator>>(std::int32_t& v) { return ReadLE(v); }
    CArchive& operator>>(std::uint32_t& v) { return ReadLE(v); }
    CArchive& operator>>(float& v) { return ReadLE(v); }
    CArchive& operator>>(double& v) { return ReadLE(v); }
    CArchive& operator>>(QString& s); // wide or one-byte (Windows-1252) form
    CArchive& operator>>(CPoint& p);
    CArchive& operator>>(CSize& s);
    CArchive& operator>>(CRect& r);
    template <class T> CArchive& operator>>(T&) = delete;

    // A switch, 0 or 1, stored as an int32: so written, a log of the fields tells it.
    void WriteSwitch(std::int32_t v);

    // Convenience for the many int32 fields.
    std::int32_t ReadInt()
    {
        std::int32_t v;
        ReadLE(v);
        return v;
    }
    void WriteInt(std::int32_t v) { *this << v; }

    // 64-bit fields, eight bytes little-endian.
    void WriteInt64(std::int64_t v);
    void WriteUInt64(std::uint64_t v);
    std::int64_t ReadInt64()
    {
        std::int64_t v;
        ReadLE(v);
        return v;
    }
    std::uint64_t ReadUInt64()
    {
        std::uint64_t v;
        ReadLE(v);
        return v;
    }

    // While set, the first archive that stores logs its number fields there; null stops.
    static void LogStoredFields(StoredFieldLog* log) { s_pFieldLog = log; }

    // Element counts: u16 below 0xFFFF, else 0xFFFF and a u32 (and a u64 escape).
    void WriteCount(std::uint64_t n);
    // The count is checked against the bytes left, assuming each element takes at least
    // minBytesPerElement bytes; a larger count throws badValue.
    std::uint64_t ReadCount(qsizetype minBytesPerElement = 1);

    // Polymorphic objects with class tags: null 0; a new class 0xFFFF, schema u16, name
    // length u16, ASCII name; a known class 0x8000|index; a known object its index;
    // indices from 0x7FFF on behind the escape 0x7FFF and a u32. One index map for
    // classes and objects, for the whole archive. The object is mapped before its
    // Serialize runs.
    void WriteObject(const CObject* obj);
    // Reads one object (or null). When expected is given, an object of another class
    // throws badClass before it is used. The caller owns a new object; a reference to an
    // already-read object returns that same pointer (owned elsewhere).
    CObject* ReadObject(const CRuntimeClass* expected);
    // Reads an object the caller is to own: a null or a reference to an object read
    // before (owned elsewhere) throws badValue.
    std::unique_ptr<CObject> ReadOwnedObject(const CRuntimeClass* expected);
    // Passes over the next tag when it is the short tag of cls, a class read before (0x8000
    // | index): false, and nothing passed, for any other tag. Inline, for the reader of a
    // long list of one class (platform/ArchiveLists.h).
    bool TakeShortTagOf(const CRuntimeClass* cls)
    {
        const char* p = Peek(2);
        if (!p || ShortTagClass(FieldAt<std::uint16_t>(p)) != cls)
            return false;
        m_pos += 2;
        return true;
    }
    // Enters a new object in the index map (before its own parts are read, so that they may
    // refer back to it), then reads it with read(). When that fails the caller frees the
    // object, which may free what it read: no entry may point there any more.
    template <class Read> void MapAndRead(CObject* obj, Read read)
    {
        m_loadMap.push_back(LoadEntry{nullptr, obj});
        try {
            read();
        } catch (...) {
            ForgetLoadedObjects();
            throw;
        }
    }
    // For a caller that frees objects it read because the load failed: later references
    // to any object read so far throw badIndex instead of reaching freed memory.
    void ForgetLoadedObjects();
    // Room for n more objects read, so that the index map of a long list grows once.
    void ReserveObjects(std::uint64_t n);

    // A text that the reader of a long list keeps from one record to the next of this
    // load: records read in turn often repeat one (a network's neuron names), which they
    // then share. Null when the archive is made; nothing else reads or writes it.
    QString& TextReadBefore() { return m_textReadBefore; }

    // Throws the too-new exception when version > highest: the message names the function.
    // Inline: every object of a file checks its version.
    static void CheckVersion(int version, int highest, const char* function)
    {
        if (version < 0 || version > highest) [[unlikely]]
            RefuseVersion(version, highest, function);
    }

private:
    // The fields are little-endian in the file.
    template <class T> CArchive& ReadLE(T& v)
    {
        constexpr auto n = qsizetype(sizeof v);
        const char* p = Peek(n);
        if (!p) [[unlikely]]
            RefuseRead(n);
        v = FieldAt<T>(p);
        m_pos += n;
        return *this;
    }
    [[noreturn]] void RefuseRead(qsizetype n) const;
    [[noreturn]] static void RefuseVersion(int version, int highest, const char* function);
    void Need(qsizetype n) const;
    void CheckStoring() const;
    void CheckLoading() const;
    std::uint64_t ReadStringLength(int& charSize);
    void WriteStringLength(std::uint64_t n);
    CObject* ReadObjectTagged(const CRuntimeClass* expected, bool& isNew);
    // The class a known class's short tag names (0x8000 | index, read before); null for
    // every other tag.
    const CRuntimeClass* ShortTagClass(std::uint16_t tag) const
    {
        const std::uint32_t c = tag & 0x7FFFu;
        return (tag & 0x8000u) && tag != kNewClassTag && c < m_loadMap.size() ? m_loadMap[c].cls : nullptr;
    }
    // Every tag but a known class's short one: the class of a new object, or null with
    // known set to an object read before (or null). Throws for a bad tag.
    const CRuntimeClass* ReadClassTag(CObject*& known);
    [[noreturn]] static void Refuse(CArchiveException::Cause cause);
    // The refusal of a null or an object read before where a new one is to be owned.
    [[noreturn, gnu::cold]] void RefuseOwned(const CObject* obj);

    void WriteGrowing(const void* data, qsizetype n);
    void LogField(char type)
    {
        if (!s_pFieldLog) [[likely]]
            return;
        if (!s_pFieldLog->archive)
            s_pFieldLog->archive = this;
        if (s_pFieldLog->archive == this && m_mode == store)
            s_pFieldLog->fields.push_back({m_pos, type});
    }
    static inline StoredFieldLog* s_pFieldLog = nullptr;
    void TellProgress();

    static constexpr std::uint16_t kNewClassTag = 0xFFFF; // then the schema and the name

    Mode m_mode;
    // Storing: the bytes written are the first m_pos; the rest is room for the next
    // writes, made in large steps, which m_out points into.
    mutable QByteArray m_buffer;
    char* m_out = nullptr;
    // Loading: the bytes of the buffer, which does not change, and how many.
    const char* m_in = nullptr;
    qsizetype m_inSize = 0;
    qsizetype m_pos = 0;
    // The one index map of classes and objects (index 0 is null). Storing looks pointers
    // up in a hash and counts in m_nMapCount; loading keeps the entries in index order.
    std::unordered_map<const void*, std::uint32_t> m_storeMap;
    std::uint32_t m_nMapCount = 1;
    struct LoadEntry {
        const CRuntimeClass* cls = nullptr; // set for class entries
        CObject* obj = nullptr;             // set for object entries
    };
    std::vector<LoadEntry> m_loadMap;
    QString m_textReadBefore;
    CObject* m_pContainer = nullptr;
    static constexpr std::uint64_t kObjectsPerTell = 1024;
    Progress m_progress;
    std::uint64_t m_nObjectsPassed = 0;
};

// Windows-1252, the "ANSI code page" of one-byte strings in older files.
QString DecodeWindows1252(const QByteArray& bytes);
QByteArray EncodeWindows1252(const QString& text); // unmappable characters become '?'
