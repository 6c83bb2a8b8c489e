// Checks of values as an archive reads them, refusing the file with a message that
// names the value, and the passing of a marker text.
#pragma once

#include "platform/Archive.h"

#include <QByteArray>
#include <QString>
#include <cmath>
#include <cstring>

// The refusal of a value that is not a finite number: kept out of the readers, so that
// the check itself stays a compare and a branch in each of them.
[[noreturn, gnu::cold, gnu::noinline]] inline void RefuseNotFinite(const char* what, double v)
{
    throw CArchiveException::BadValue(what, v, QStringLiteral("is not a finite number"));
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

// A text a reader expects (a marker) as the archive stores it, passed over with one
// compare; any other text in its place is read as the archive reads text.
class ExpectedText {
public:
    explicit ExpectedText(const QString& text) : m_text(text)
    {
        CArchive out;
        out << text;
        m_bytes = out.Buffer();
    }
    // The text as the archive stores it.
    const QByteArray& Bytes() const { return m_bytes; }
    void ReadOver(CArchive& ar) const
    {
        const char* p = ar.Peek(m_bytes.size());
        if (p && std::memcmp(p, m_bytes.constData(), size_t(m_bytes.size())) == 0) {
            ar.Skip(m_bytes.size());
            return;
        }
        QString other = m_text;
        ar >> other;
    }

private:
    QString m_text;
    QByteArray m_bytes;
};
