#include "platform/CompoundFile.h"

#include "platform/Archive.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-input.h>
#include <gsf/gsf-utils.h>

#include <cstring>
#include <iterator>
#include <memory>
#include <mutex>

namespace {

constexpr unsigned char kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

struct GObjectUnref {
    void operator()(void* object) const { g_object_unref(object); }
};
template <class T> using GsfPtr = std::unique_ptr<T, GObjectUnref>;

void Silently(const gchar*, GLogLevelFlags, const gchar*, gpointer) {}

void InitGsfOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { gsf_init(); });
}

// The library also reports what it finds wrong in a file on standard error; while it
// reads, the user is told by the program's own message instead.
class QuietLibrary {
public:
    QuietLibrary()
    {
        for (std::size_t i = 0; i < std::size(kDomains); ++i)
            m_handlers[i] = g_log_set_handler(kDomains[i], GLogLevelFlags(G_LOG_LEVEL_MASK), Silently, nullptr);
    }
    ~QuietLibrary()
    {
        for (std::size_t i = 0; i < std::size(kDomains); ++i)
            g_log_remove_handler(kDomains[i], m_handlers[i]);
    }
    QuietLibrary(const QuietLibrary&) = delete;
    QuietLibrary& operator=(const QuietLibrary&) = delete;

private:
    static constexpr const char* kDomains[] = {nullptr, "libgsf", "libgsf:msole"};
    guint m_handlers[std::size(kDomains)] = {};
};

// A whole file is its header sector and whole sectors; the library drops from its
// directory a stream longer than the file, so a stream missing from a file that ends
// inside a sector was most likely cut off.
bool EndsInsideASector(const QByteArray& bytes)
{
    constexpr qsizetype kSectorShiftAt = 30;
    if (bytes.size() < kSectorShiftAt + 2)
        return true;
    const int shift =
        static_cast<unsigned char>(bytes[kSectorShiftAt]) | static_cast<unsigned char>(bytes[kSectorShiftAt + 1]) << 8;
    return (shift == 9 || shift == 12) && bytes.size() % (qsizetype(1) << shift) != 0;
}

[[noreturn]] void Refuse(const QString& what)
{
    throw CArchiveException(CArchiveException::badValue,
                            QStringLiteral("This file is a compound file, but %1. The file cannot be read.").arg(what));
}

bool HasChild(GsfInfile* root, const char* name)
{
    const int count = gsf_infile_num_children(root);
    for (int i = 0; i < count; ++i) {
        const char* child = gsf_infile_name_by_index(root, i);
        if (child && std::strcmp(child, name) == 0)
            return true;
    }
    return false;
}

} // namespace

bool IsCompoundFile(const QByteArray& bytes)
{
    return bytes.size() >= qsizetype(sizeof kSignature) &&
           std::memcmp(bytes.constData(), kSignature, sizeof kSignature) == 0;
}

QByteArray ReadCompoundStream(const QByteArray& bytes, const char* streamName)
{
    InitGsfOnce();
    const QuietLibrary quiet;
    // The memory input borrows the bytes, which outlive every object made here.
    GsfPtr<GsfInput> source(
        gsf_input_memory_new(reinterpret_cast<const guint8*>(bytes.constData()), bytes.size(), FALSE));
    GError* error = nullptr;
    GsfPtr<GsfInfile> root(gsf_infile_msole_new(source.get(), &error));
    if (error)
        g_error_free(error);
    if (!root)
        Refuse(QStringLiteral("its header or its directory is damaged"));
    const QString quoted = QStringLiteral("\"%1\"").arg(QLatin1String(streamName));
    const QString damaged = QStringLiteral("its stream %1 is cut short or damaged").arg(quoted);
    if (!HasChild(root.get(), streamName))
        Refuse(EndsInsideASector(bytes) ? damaged
                                        : QStringLiteral("it holds no stream %1 with the parameters").arg(quoted));
    GsfPtr<GsfInput> stream(gsf_infile_child_by_name(root.get(), streamName));
    if (!stream)
        Refuse(damaged);
    // A stream cannot be longer than the file that holds it.
    const gsf_off_t size = gsf_input_size(stream.get());
    if (size < 0 || size > bytes.size())
        Refuse(damaged);
    QByteArray contents(qsizetype(size), Qt::Uninitialized);
    if (size > 0 && !gsf_input_read(stream.get(), std::size_t(size), reinterpret_cast<guint8*>(contents.data())))
        Refuse(damaged);
    return contents;
}
