#include "controls/Dib.h"

#include "controls/FileHelpers.h"
#include "platform/Archive.h"
#include "platform/Ui.h"

#include <QImage>
#include <QtEndian>

IMPLEMENT_SERIAL(CDib, CObject, 0)

namespace {
// The info header follows the 14-byte file header; its bit count is at offset 14 in it.
constexpr int kBitCountOffset = 14 + 14;
} // namespace

void CDib::Clear()
{
    m_block.clear();
    m_nBitCount = 0;
}

void CDib::SetBytes(const QByteArray& fileBytes)
{
    m_block = fileBytes;
    m_nBitCount =
        m_block.size() >= kBitCountOffset + 2 ? qFromLittleEndian<quint16>(m_block.constData() + kBitCountOffset) : 0;
}

QImage CDib::ToImage() const
{
    // The block is a bitmap file: no other decoder is asked.
    QString tooLarge;
    return DecodePicture(m_block, "bmp", tooLarge);
}

void CDib::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kMarker << GetSize();
        ar.Write(m_block.constData(), m_block.size());
        return;
    }
    std::uint16_t marker = 0;
    std::uint32_t n = 0;
    ar >> marker >> n;
    Clear();
    if (n == 0)
        return;
    // The count is checked against the bytes left before anything is taken.
    const QByteArray block = ar.ReadBytes(qsizetype(n));
    if (marker != kMarker) {
        AfxMessageBox(QStringLiteral("Invalid DIB archive"));
        return;
    }
    SetBytes(block);
    if (ToImage().isNull()) {
        Clear();
        ReportPictureLeftOut();
    }
}
