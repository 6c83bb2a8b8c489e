// A note of text placed on a view, in its own font, colour and alignment. The text is the
// add-in's name; the position is the top-left corner of the text, and a new note is
// placed with the click at the bottom centre of its text.
#pragma once

#include "platform/Gdi.h"
#include "views/ViewItem.h"

class CAnnotation : public CViewItem {
    DECLARE_SERIAL(CAnnotation)
public:
    CAnnotation() = default;
    // From the annotation dialog's values; format holds the DT_ alignment flags.
    CAnnotation(const QString& text, const LOGFONT& lf, COLORREF colour, UINT fmt);

    void Serialize(CArchive& ar) override;
    std::unique_ptr<CAddIn> Duplicate() const override { return std::make_unique<CAnnotation>(*this); }
    void Draw(CDC& dc, int index) override;
    CRect GetRect() const override { return CRect(x, y, x + width, y + height); }
    CSize GetSize() const override { return CSize(width, height); }
    void GetMargins(int& top, int& bottom, int& left, int& right) const override;

    // Applies the dialog's values to this note and measures its text again.
    void SetFont(const QString& text, const LOGFONT& lf, COLORREF colour, UINT fmt);

    LOGFONT font;
    COLORREF textColour = 0;
    int width = -1; // the measured extent of the text
    int height = 0;
    UINT format = DT_LEFT;

private:
    void Measure();
};
