/*
 * Draws a picture item, outlined while it is selected, and stores it in or loads it from an
 * archive. imageWidth and imageHeight mirror the picture and determine its rectangle and margins,
 * so TakeSize has to follow a change of image.
 */
#include "views/ImageAddIn.h"

#include "controls/FileHelpers.h"
#include "modelbase/ArchiveState.h"
#include "platform/Archive.h"
#include "platform/Gdi.h"

IMPLEMENT_SERIAL(CImageAddIn, CViewItem, 1)

CImageAddIn::CImageAddIn(const QImage& picture) : image(std::make_unique<QImage>(picture))
{
    TakeSize();
}

CImageAddIn::~CImageAddIn() = default;

void CImageAddIn::TakeSize()
{
    imageWidth = image ? image->width() : 0;
    imageHeight = image ? image->height() : 0;
}

// Half the size, rounded down: a picture 101 wide and 60 high gives 50 left and right, 30 above
// and below.
void CImageAddIn::GetMargins(int& top, int& bottom, int& left, int& right) const
{
    top = bottom = imageHeight / 2;
    left = right = imageWidth / 2;
}

void CImageAddIn::Draw(CDC& dc, int)
{
    if (image)
        dc.DrawImage(x, y, *image);
    if (!selected)
        return;
    const CPen oldPen = dc.SelectObject(CPen::Stock(BLACK_PEN));
    const CBrush oldBrush = dc.SelectObject(CBrush::Stock(HOLLOW_BRUSH));
    dc.Rectangle(GetRect());
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
}

void CImageAddIn::Serialize(CArchive& ar)
{
    CAddIn::Serialize(ar);
    if (ar.IsStoring()) {
        ar << QStringLiteral("Start ImageAddIn") << std::int32_t(0);
        // An item without a picture still writes an empty one, so the record keeps the same
        // sequence of fields for the reader.
        QImage empty;
        SerializeBitmap(image ? *image : empty, ar);
        TakeSize();
        ar << QStringLiteral("End ImageAddIn");
        return;
    }
    QString marker;
    ar >> marker;
    // The markers are read to move the archive on, and their text is not compared. An old layout
    // has no version number here; reading one would take bytes that belong to the picture.
    if (!IsOldLayout())
        CArchive::CheckVersion(ar.ReadInt(), 0, "CImageAddIn::Serialize");
    image = std::make_unique<QImage>();
    SerializeBitmap(*image, ar);
    TakeSize();
    ar >> marker;
}
