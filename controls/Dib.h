// A bitmap file's bytes kept exactly as stored, decoded for drawing on demand.
#pragma once

#include "platform/Object.h"

#include <QByteArray>
#include <cstdint>

class QImage;

class CDib : public CObject {
    DECLARE_SERIAL(CDib)
public:
    CDib() = default;
    explicit CDib(const QByteArray& fileBytes) { SetBytes(fileBytes); }

    // Reading keeps only a bitmap that decodes: any other is left out, and the user told.
    void Serialize(CArchive& ar) override;

    // Takes the whole bitmap file.
    void SetBytes(const QByteArray& fileBytes);
    const QByteArray& Bytes() const { return m_block; }
    std::uint32_t GetSize() const { return std::uint32_t(m_block.size()); }
    int GetBitCount() const { return m_nBitCount; }
    bool IsEmpty() const { return m_block.isEmpty(); }
    // The decoded image; null when the bytes are not a bitmap file that decodes.
    QImage ToImage() const;

    static constexpr std::uint16_t kMarker = 16706; // "BA"

private:
    void Clear();
    QByteArray m_block;
    int m_nBitCount = 0;
};
