/*
 * Stores and loads a little-endian binary stream held in memory, with m_pos as the position for
 * both directions. Numbers go out through PutLE, and strings, counts and objects are built on
 * them, their length prefixes widening through escape values. Classes and objects share one
 * numbering in the order of their first appearance, so loading has to add its entries in the same
 * order as storing did, or later references would point at the wrong object. Errors leave as
 * CArchiveException, and the position is not rolled back.
 */
#include "platform/Archive.h"

#include "platform/ArchiveLists.h"
#include "platform/Object.h"

#include <QtEndian>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace {

// The switch has no default label, so a compiler can warn about a cause without a text; generic
// breaks out to the sentence at the end.
QString DefaultMessage(CArchiveException::Cause cause)
{
    switch (cause) {
    case CArchiveException::readOnly:
        return QStringLiteral("The program tried to write into a file that is open for reading.");
    case CArchiveException::writeOnly:
        return QStringLiteral("The program tried to read from a file that is open for writing.");
    case CArchiveException::endOfFile:
        return QStringLiteral("The file ended unexpectedly: it is truncated or damaged.");
    case CArchiveException::badIndex:
        return QStringLiteral("The file holds a broken object reference.");
    case CArchiveException::badClass:
        return QStringLiteral("The file holds an object of an unknown or unexpected kind.");
    case CArchiveException::badSchema:
        return QStringLiteral("The file holds an object stored in a format this program does not know.");
    case CArchiveException::tooNewVersion:
        return QStringLiteral("The file was stored with a more recent version of Axonetta.");
    case CArchiveException::badValue:
        return QStringLiteral("The file holds a value out of its valid range.");
    case CArchiveException::cancelled:
        return QStringLiteral("The work was cancelled.");
    case CArchiveException::generic:
        break;
    }
    return QStringLiteral("The file could not be read or written.");
}

// Indices from here on are written behind the 0x7FFF escape.
constexpr std::uint32_t kBigIndex = 0x7FFF;
// Marks a 32-bit tag as naming a class and not an object. The 16-bit form carries the same mark in
// bit 15.
constexpr std::uint32_t kClassBit = 0x80000000;
// Class names are short identifiers; a longer one is a damaged record.
constexpr std::uint16_t kMaxClassName = 64;

// 0x80..0x9F of Windows-1252; the five bytes it leaves undefined keep their code point.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Each byte gives one UTF-16 unit, so the text is sized once and filled in place. Byte 0x80
// becomes 0x20AC through the table, while 0xE9 lies outside it and stays 0xE9.
QString DecodeWindows1252(const char* bytes, qsizetype n)
{
    QString text(n, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    for (qsizetype i = 0; i < n; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        out[i] = (b >= 0x80 && b < 0xA0) ? kCp1252High[b - 0x80] : char16_t(b);
    }
    return text;
}

// A value as a refusal shows it: in the short form, but a whole number that the short form
// would round (a switch, count or index of an int32 field, such as 2146959360) in full.
QString HeldValueText(double v)
{
    // %g keeps six significant digits: 2146959360 gives 2.14696e+09, which reads back as
    // 2146960000 and so takes the full form. The range test comes before the cast to qint64, which
    // is undefined for values that do not fit.
    const QString text = QString::asprintf("%g", v);
    if (text.toDouble() != v && v == std::trunc(v) && v >= double(INT32_MIN) && v <= double(INT32_MAX))
        return QString::number(qint64(v));
    return text;
}

} // namespace

// The base class gets the resolved text for what(), while m_strMessage keeps the caller's text,
// possibly empty; UserMessage then finds the default again from the cause.
CArchiveException::CArchiveException(Cause cause, const QString& message)
    : std::runtime_error((message.isEmpty() ? DefaultMessage(cause) : message).toStdString()), m_cause(cause),
      m_strMessage(message)
{
}

QString CArchiveException::UserMessage() const
{
    return m_strMessage.isEmpty() ? DefaultMessage(m_cause) : m_strMessage;
}

// The rule completes the sentence after "which", so it has to begin with a verb. It is appended
// and not formatted, so a percent sign in it does no harm.
CArchiveException CArchiveException::BadValue(const char* what, double value, const QString& rule)
{
    return CArchiveException(badValue, QStringLiteral("The file holds ") + HeldValueText(value) +
                                           QString::asprintf(" for the %s, which ", what) + rule +
                                           QStringLiteral(". The file cannot be read."));
}

CArchiveException CArchiveException::OutOfRange(const char* what, double value, double lowest, double highest)
{
    return BadValue(what, value, QString::asprintf("must lie between %g and %g", lowest, highest));
}

// The count comes as a double, so that a damaged 64-bit one can be shown too; above 2^53 the
// figure may be rounded.
CArchiveException CArchiveException::BadCount(const char* what, double count)
{
    return BadValue(what, count, QStringLiteral("must not be negative nor more than the rest of the file holds"));
}

CArchive::CArchive() : m_mode(store) {}

// The callback gets the position in bytes. When it returns false, the exception unwinds the work
// under way. m_progress is not tested here, so it has to be set before the call.
void CArchive::TellProgress()
{
    if (!m_progress(m_pos))
        throw CArchiveException(CArchiveException::cancelled);
}

// m_in points into m_buffer, so m_buffer has to be declared before it in the class and must not be
// modified while loading.
CArchive::CArchive(const QByteArray& bytes)
    : m_mode(load), m_buffer(bytes), m_in(m_buffer.constData()), m_inSize(m_buffer.size())
{
    m_loadMap.emplace_back(); // index 0 is null
}

// A negative n is tested separately because it would pass the comparison with the bytes left and
// then move the position backwards.
void CArchive::Need(qsizetype n) const
{
    if (n < 0 || n > BytesLeft())
        throw CArchiveException(CArchiveException::endOfFile);
}

// The cause names the state of the archive, not the attempted action: writing into a loading
// archive gives readOnly, and reading from a storing one gives writeOnly.
void CArchive::CheckStoring() const
{
    if (m_mode != store)
        throw CArchiveException(CArchiveException::readOnly);
}

void CArchive::CheckLoading() const
{
    if (m_mode != load)
        throw CArchiveException(CArchiveException::writeOnly);
}

// After growing, the buffer is longer than its content, which ends at m_pos. A first write of 4
// bytes makes room for 4100; 4 more at position 4100 make it 8200. The data must not lie inside
// m_buffer, because the resize may free the old bytes.
void CArchive::WriteGrowing(const void* data, qsizetype n)
{
    CheckStoring();
    if (n <= 0)
        return;
    // Room grows geometrically; the buffer is detached here, not on every write.
    m_buffer.resize(std::max<qsizetype>(2 * m_buffer.size(), m_pos + n + 4096));
    // The resize may have moved the buffer, so the write pointer is taken anew before it is used.
    m_out = m_buffer.data();
    std::memcpy(m_out + m_pos, data, size_t(n));
    m_pos += n;
}

// Finds the reason why n bytes could not be read, the wrong mode before too few bytes. The last
// throw covers the case that both checks pass, so this function never returns.
void CArchive::RefuseRead(qsizetype n) const
{
    CheckLoading();
    Need(n);
    throw CArchiveException(CArchiveException::endOfFile);
}

// The length is checked first because mid() would quietly return fewer bytes at the end, and m_pos
// would then run past it.
QByteArray CArchive::ReadBytes(qsizetype n)
{
    CheckLoading();
    Need(n);
    QByteArray bytes = m_buffer.mid(m_pos, n);
    m_pos += n;
    return bytes;
}

// At the end of the data this gives an empty array and no error, since Need accepts a length of 0.
QByteArray CArchive::ReadToEnd()
{
    return ReadBytes(BytesLeft());
}

namespace {

// A floating-point value is copied bit for bit into an unsigned integer of its size and sent
// through here again, so one byte-order conversion serves both kinds. memcpy is used because
// reading a float through an integer pointer is undefined.
template <class T> void PutLE(CArchive& ar, T v)
{
    if constexpr (std::is_floating_point_v<T>) {
        using U = std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>;
        U bits;
        std::memcpy(&bits, &v, sizeof bits);
        PutLE(ar, bits);
    } else {
        const T le = qToLittleEndian(v);
        ar.Write(&le, sizeof le);
    }
}

} // namespace

CArchive& CArchive::operator<<(std::int8_t v)
{
    PutLE(*this, v);
    return *this;
}
CArchive& CArchive::operator<<(std::uint8_t v)
{
    PutLE(*this, v);
    return *this;
}
CArchive& CArchive::operator<<(std::int16_t v)
{
    PutLE(*this, v);
    return *this;
}
CArchive& CArchive::operator<<(std::uint16_t v)
{
    PutLE(*this, v);
    return *this;
}
// The 32-bit integers, float and double pass a kind letter to LogField before their bytes; the 8-
// and 16-bit operators and the 64-bit writers do not.
CArchive& CArchive::operator<<(std::int32_t v)
{
    LogField('i');
    PutLE(*this, v);
    return *this;
}
CArchive& CArchive::operator<<(std::uint32_t v)
{
    LogField('u');
    PutLE(*this, v);
    return *this;
}
CArchive& CArchive::operator<<(float v)
{
    LogField('f');
    PutLE(*this, v);
    return *this;
}
CArchive& CArchive::operator<<(double v)
{
    LogField('d');
    PutLE(*this, v);
    return *this;
}

// Writes the same four bytes as the int32 operator. Only the letter given to LogField differs, so
// the stored data cannot tell the two apart.
void CArchive::WriteSwitch(std::int32_t v)
{
    LogField('s');
    PutLE(*this, v);
}

void CArchive::WriteInt64(std::int64_t v)
{
    PutLE(*this, v);
}
void CArchive::WriteUInt64(std::uint64_t v)
{
    PutLE(*this, v);
}

// The casts fix each coordinate at four bytes whatever the member's type, and the order has to
// match the operator that reads it.
CArchive& CArchive::operator<<(const CPoint& p)
{
    return *this << std::int32_t(p.x) << std::int32_t(p.y);
}

CArchive& CArchive::operator<<(const CSize& s)
{
    return *this << std::int32_t(s.cx) << std::int32_t(s.cy);
}

CArchive& CArchive::operator<<(const CRect& r)
{
    return *this << std::int32_t(r.left) << std::int32_t(r.top) << std::int32_t(r.right) << std::int32_t(r.bottom);
}

// Separate statements fix the order of the reads, x before y, as they were stored.
CArchive& CArchive::operator>>(CPoint& p)
{
    p.x = ReadInt();
    p.y = ReadInt();
    return *this;
}

CArchive& CArchive::operator>>(CSize& s)
{
    s.cx = ReadInt();
    s.cy = ReadInt();
    return *this;
}

CArchive& CArchive::operator>>(CRect& r)
{
    r.left = ReadInt();
    r.top = ReadInt();
    r.right = ReadInt();
    r.bottom = ReadInt();
    return *this;
}

// Here n counts UTF-16 units, not bytes. A length of 5 gives FF FE FF 05, and 300 gives FF FE FF
// FF 2C 01. The 16-bit form stops below 0xFFFE because that value is the marker for wide text; a
// length of 0xFFFE itself takes the 32-bit form.
void CArchive::WriteStringLength(std::uint64_t n)
{
    // The 0xFF, 0xFFFE prefix marks UTF-16 text.
    *this << std::uint8_t(0xFF) << std::uint16_t(0xFFFE);
    if (n < 0xFF) {
        *this << std::uint8_t(n);
        return;
    }
    *this << std::uint8_t(0xFF);
    if (n < 0xFFFE) {
        *this << std::uint16_t(n);
        return;
    }
    *this << std::uint16_t(0xFFFF);
    if (n < 0xFFFFFFFF) {
        *this << std::uint32_t(n);
        return;
    }
    *this << std::uint32_t(0xFFFFFFFF);
    WriteUInt64(n);
}

// Returns the length in characters and sets charSize to the bytes each takes: 2 after the wide
// marker, otherwise 1. The position ends at the first byte of the text.
std::uint64_t CArchive::ReadStringLength(int& charSize)
{
    // The common form first, in one step.
    if (const char* p = Peek(4)) {
        if (const qsizetype n = ShortWideLength(p); n >= 0) {
            charSize = 2;
            // These four bytes are the whole prefix of a short wide text: three for the marker and
            // one for the length.
            m_pos += 4;
            return std::uint64_t(n);
        }
    }
    charSize = 1;
    std::uint8_t b;
    *this >> b;
    if (b < 0xFF)
        return b;
    std::uint16_t w;
    *this >> w;
    // The marker stands where a 16-bit length would, so after it the length proper starts again
    // from its one-byte form.
    if (w == 0xFFFE) {
        charSize = 2;
        *this >> b;
        if (b < 0xFF)
            return b;
        *this >> w;
    }
    // Serves both kinds of text: w is either the first 16-bit field or the one read again after
    // the marker.
    if (w < 0xFFFF)
        return w;
    std::uint32_t d;
    *this >> d;
    if (d < 0xFFFFFFFF)
        return d;
    return ReadUInt64();
}

CArchive& CArchive::operator<<(const QString& s)
{
    CheckStoring();
    const qsizetype n = s.size();
    WriteStringLength(std::uint64_t(n));
    // constData, not utf16: that one copies a text held as a literal to end it with a 0.
    if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
        Write(s.constData(), n * 2);
    } else {
        const char16_t* units = reinterpret_cast<const char16_t*>(s.constData());
        for (qsizetype i = 0; i < n; ++i)
            PutLE(*this, std::uint16_t(units[i]));
    }
    return *this;
}

// The source must offer 2 * count bytes; operator>> compares the length with the bytes left before
// it calls this.
QString UnitsText(const char* src, qsizetype count)
{
    // The buffer may be odd-aligned: copy the units rather than view them.
    QString text(count, Qt::Uninitialized);
    std::memcpy(text.data(), src, size_t(count) * 2);
    if constexpr (QSysInfo::ByteOrder != QSysInfo::LittleEndian) {
        char16_t* units = reinterpret_cast<char16_t*>(text.data());
        for (qsizetype i = 0; i < count; ++i)
            units[i] = qFromLittleEndian(units[i]);
    }
    return text;
}

// Single-byte text is decoded as Windows-1252, wide text is taken as UTF-16. The limit divides the
// bytes left by charSize because multiplying a damaged 64-bit length could wrap round to a small
// number. With 10 bytes left, a wide text may have 5 units at most.
CArchive& CArchive::operator>>(QString& s)
{
    CheckLoading();
    int charSize = 1;
    const std::uint64_t n = ReadStringLength(charSize);
    // Checked before anything is allocated: a damaged length must not ask for gigabytes.
    if (n > std::uint64_t(BytesLeft()) / std::uint64_t(charSize))
        throw CArchiveException(CArchiveException::endOfFile);
    const auto count = qsizetype(n);
    const char* src = m_in + m_pos;
    if (charSize == 1) {
        s = DecodeWindows1252(src, count);
    } else if (HoldsUnits(s, src, count)) {
        // The string already holds the text (a marker, a format read over its default):
        // kept, so that reading the many repeated texts of a file allocates nothing.
    } else {
        s = UnitsText(src, count);
    }
    // The text is skipped in this one place, which also covers the case where the string was kept.
    m_pos += count * charSize;
    return *this;
}

// Each width gives up its highest value as the escape to the next: 65534 is stored as FE FF, but
// 65535 as FF FF followed by FF FF 00 00. Unlike string lengths, counts have no marker, so 0xFFFE
// is an ordinary value here.
void CArchive::WriteCount(std::uint64_t n)
{
    if (n < 0xFFFF) {
        *this << std::uint16_t(n);
        return;
    }
    *this << std::uint16_t(0xFFFF);
    if (n < 0xFFFFFFFF) {
        *this << std::uint32_t(n);
        return;
    }
    *this << std::uint32_t(0xFFFFFFFF);
    WriteUInt64(n);
}

// The argument is the smallest size an element can have in the file; a value above the true
// minimum would refuse valid lists. With 100 bytes left and 8 per element, 12 passes and 13 is
// refused. Zero or less counts as 1, which also avoids dividing by zero.
std::uint64_t CArchive::ReadCount(qsizetype minBytesPerElement)
{
    CheckLoading();
    std::uint64_t n;
    std::uint16_t w;
    *this >> w;
    if (w < 0xFFFF) {
        n = w;
    } else {
        std::uint32_t d;
        *this >> d;
        if (d < 0xFFFFFFFF)
            n = d;
        else
            n = ReadUInt64();
    }
    // Every element takes at least a byte, so nothing can be counted beyond the bytes left.
    const std::uint64_t perElement = std::uint64_t(std::max<qsizetype>(minBytesPerElement, 1));
    if (n > std::uint64_t(BytesLeft()) / perElement)
        throw CArchiveException::BadCount("count of a list", double(n));
    return n;
}

// Writes a null tag, a reference to an object already stored, or a class tag followed by the
// object's content. With 1 as the first free index, a first object makes its class 1 and itself 2;
// a second of that class gets the tag 0x8001 and index 3; storing the first again writes just 2.
void CArchive::WriteObject(const CObject* obj)
{
    CheckStoring();
    if (!obj) {
        *this << std::uint16_t(0);
        return;
    }
    // Objects are recognised by address, so they have to stay alive until storing ends: a new
    // object at a freed address would be written as a reference to the old one.
    if (const auto found = m_storeMap.find(obj); found != m_storeMap.end()) {
        const std::uint32_t i = found->second;
        if (i < kBigIndex)
            *this << std::uint16_t(i);
        else
            *this << std::uint16_t(kBigIndex) << i;
        return;
    }
    // Two entries may follow (class and object); keep every index below the class bit.
    if (m_nMapCount >= kClassBit - 2)
        throw CArchiveException(CArchiveException::generic, QStringLiteral("Too many objects to store."));

    const CRuntimeClass* cls = obj->GetRuntimeClass();
    if (const auto found = m_storeMap.find(cls); found != m_storeMap.end()) {
        const std::uint32_t c = found->second;
        if (c < kBigIndex)
            *this << std::uint16_t(0x8000 | c);
        else
            *this << std::uint16_t(kBigIndex) << std::uint32_t(kClassBit | c);
    } else {
        // A class without a factory could never be read back.
        if (!cls->m_pfnCreateObject)
            throw CArchiveException(
                CArchiveException::badClass,
                QStringLiteral("The class %1 cannot be stored.").arg(QLatin1StringView(cls->m_lpszClassName)));
        // The name goes out without a terminating zero, its length ahead of it. ReadClassTag takes
        // the schema, length and name in the same order.
        const auto nameLength = std::strlen(cls->m_lpszClassName);
        *this << kNewClassTag << std::uint16_t(cls->m_wSchema) << std::uint16_t(nameLength);
        Write(cls->m_lpszClassName, qsizetype(nameLength));
        // The class takes its index before its first object does, just as ReadClassTag adds the
        // class before the object is created. Swapping the two would shift the references.
        m_storeMap.emplace(cls, m_nMapCount++);
    }
    // Mapped before Serialize, so that the object's own parts may refer back to it.
    m_storeMap.emplace(obj, m_nMapCount++);
    // Serialize works in both directions and therefore is not const; here it stores the object's
    // content, and ReadObjectTagged calls it to load.
    const_cast<CObject*>(obj)->Serialize(*this);
}

// The result may be null, a new object or one returned before. The caller is not told which, so
// code that takes ownership needs ReadOwnedObject.
CObject* CArchive::ReadObject(const CRuntimeClass* expected)
{
    bool isNew = false;
    return ReadObjectTagged(expected, isNew);
}

// Accepts only an object created by this call. A back reference would give the same object a
// second owner and so a double delete; it goes to RefuseOwned, as does null, and that throws.
std::unique_ptr<CObject> CArchive::ReadOwnedObject(const CRuntimeClass* expected)
{
    bool isNew = false;
    CObject* obj = ReadObjectTagged(expected, isNew);
    if (!obj || !isNew) [[unlikely]]
        RefuseOwned(obj);
    return std::unique_ptr<CObject>(obj);
}

void CArchive::RefuseOwned(const CObject* obj)
{
    // The caller gives up whatever it read so far; none of it may be referred to again.
    ForgetLoadedObjects();
    throw CArchiveException(CArchiveException::badValue,
                            obj ? QStringLiteral("The file lists the same object twice.")
                                : QStringLiteral("The file holds an empty entry in a list of objects."));
}

// Only reserves memory; a list longer than the cap still loads, with the vector growing as usual.
// Asking for at least twice the old capacity keeps many small lists from causing a reallocation
// each.
void CArchive::ReserveObjects(std::uint64_t n)
{
    // The count was checked against the bytes left; the cap bounds what a damaged one asks.
    // One more for the record of the objects' class, which the first of them may bring.
    const size_t wanted = m_loadMap.size() + size_t(std::min<std::uint64_t>(n, 1u << 20)) + 1;
    if (wanted > m_loadMap.capacity())
        m_loadMap.reserve(std::max(wanted, 2 * m_loadMap.capacity()));
}

// The entries stay in place, so indices keep their meaning and classes remain usable. A later
// reference to a cleared object ends as badIndex in ReadClassTag.
void CArchive::ForgetLoadedObjects()
{
    for (LoadEntry& entry : m_loadMap)
        entry.obj = nullptr;
}

void CArchive::Refuse(CArchiveException::Cause cause)
{
    throw CArchiveException(cause);
}

// Returns the class when the content of a new object follows. Null means the entry is already
// complete: known is then the object referred to, or null for a null entry.
const CRuntimeClass* CArchive::ReadClassTag(CObject*& known)
{
    CheckLoading();
    known = nullptr;
    std::uint16_t tag;
    *this >> tag;
    std::uint32_t full;
    // Both tag forms are brought to 32 bits, bit 15 of the short one moving up to bit 31: 0x8001
    // becomes 0x80000001, class 1.
    if (tag == kBigIndex)
        *this >> full;
    else
        full = (std::uint32_t(tag & 0x8000) << 16) | (tag & 0x7FFF);

    if (!(full & kClassBit)) {
        if (full == 0)
            return nullptr;
        // An index that belongs to a class, or to an object since forgotten, has no obj and is
        // refused like one beyond the end.
        if (full >= m_loadMap.size() || !m_loadMap[full].obj)
            Refuse(CArchiveException::badIndex);
        known = m_loadMap[full].obj;
        return nullptr;
    }
    // The tag for a new class has to carry the class bit itself to get this far, so it is told
    // from a class index by its whole value.
    if (tag != kNewClassTag) {
        const std::uint32_t c = full & ~kClassBit;
        if (c >= m_loadMap.size() || !m_loadMap[c].cls)
            Refuse(CArchiveException::badIndex);
        return m_loadMap[c].cls;
    }
    std::uint16_t schema;
    std::uint16_t nameLength;
    *this >> schema >> nameLength;
    if (nameLength > kMaxClassName)
        Refuse(CArchiveException::badClass);
    const QByteArray name = ReadBytes(nameLength);
    const CRuntimeClass* cls = CRuntimeClass::FromName(name);
    if (!cls)
        throw CArchiveException(
            CArchiveException::badClass,
            QStringLiteral("The file holds an object of the unknown kind \"%1\".").arg(QString::fromLatin1(name)));
    // The schema has to match exactly; an older one is refused like a newer one.
    if (cls->m_wSchema != schema)
        Refuse(CArchiveException::badSchema);
    LoadEntry entry;
    entry.cls = cls;
    m_loadMap.push_back(entry);
    return cls;
}

// isNew is true only when the object was created here, and ownership then passes to the caller.
// For null and for back references it stays false.
CObject* CArchive::ReadObjectTagged(const CRuntimeClass* expected, bool& isNew)
{
    isNew = false;
    // Nearly every object of a file is of a class read before, named by its short index:
    // that tag is taken here, every other (and every refusal) by ReadClassTag.
    const char* p = Peek(2);
    const CRuntimeClass* cls = p ? ShortTagClass(FieldAt<std::uint16_t>(p)) : nullptr;
    if (cls) [[likely]] {
        // The tag was only looked at so far, so it is skipped here; ReadClassTag moves the
        // position itself.
        m_pos += 2;
    } else {
        CObject* known = nullptr;
        cls = ReadClassTag(known);
        if (!cls) {
            // A null entry passes whatever class is expected, but a known object is checked, since
            // a reference may lead to an object of another kind.
            if (known && expected && !known->IsKindOf(expected))
                Refuse(CArchiveException::badClass);
            return known;
        }
    }

    // Checked before the object is created, so an unexpected kind is refused with none of its
    // content read.
    if (expected && !cls->IsDerivedFrom(expected))
        Refuse(CArchiveException::badClass);
    // The unique_ptr holds the object while its content is read, so an exception from Serialize
    // deletes it.
    std::unique_ptr<CObject> obj(cls->CreateObject());
    if (!obj)
        Refuse(CArchiveException::badClass);

    // The object needs its index before its content is read, because WriteObject numbers it ahead
    // of its parts.
    MapAndRead(obj.get(), [&] { obj->Serialize(*this); });
    isNew = true;
    return obj.release();
}

// The caller has already found the version unacceptable. A negative one is reported as a bad
// value, any other as too new, without comparing it with highest again. A null function name
// prints as empty.
void CArchive::RefuseVersion(int version, int highest, const char* function)
{
    if (version < 0)
        throw CArchiveException(CArchiveException::badValue,
                                QString::asprintf("In function %s the archive version number stored in the file is %d, "
                                                  "which no version of Axonetta writes. The file cannot be read.",
                                                  function ? function : "", version));
    throw CArchiveException(
        CArchiveException::tooNewVersion,
        QString::asprintf("In function %s the archive version number stored in the file is %d but the maximum that "
                          "this version of Axonetta can read is %d.\nThis probably means that the file was stored "
                          "with a more recent version of Axonetta than the one you are using.\nPlease check for "
                          "updates.",
                          function ? function : "", version, highest));
}

// The size is passed along, so a zero byte within the data is decoded like any other and does not
// end the text.
QString DecodeWindows1252(const QByteArray& bytes)
{
    return DecodeWindows1252(bytes.constData(), bytes.size());
}

// Reverses DecodeWindows1252 by searching its table: 0x20AC gives 0x80, and the five undefined
// bytes come back unchanged. A character without a counterpart becomes a question mark, so such
// text does not survive the round trip.
QByteArray EncodeWindows1252(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = text.at(i).unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            bytes.append(char(u));
            continue;
        }
        char out = '?';
        for (int k = 0; k < 32; ++k) {
            if (kCp1252High[k] == u) {
                out = char(0x80 + k);
                break;
            }
        }
        // A character outside the BMP becomes one '?', not two.
        if (QChar::isHighSurrogate(u) && i + 1 < n && text.at(i + 1).isLowSurrogate())
            ++i;
        bytes.append(out);
    }
    return bytes;
}
