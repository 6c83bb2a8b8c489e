// A picture placed on a setup or results view by the user, stored in the parameter file
// as PNG. Its position is its top-left corner; a new one is placed centred on the click.
#pragma once

#include "views/ViewItem.h"

#include <QImage>
#include <memory>

class CImageAddIn : public CViewItem {
    DECLARE_SERIAL(CImageAddIn)
public:
    CImageAddIn() = default;
    explicit CImageAddIn(const QImage& picture);
    ~CImageAddIn() override;

    void Serialize(CArchive& ar) override;
    void Draw(CDC& dc, int index) override;
    CRect GetRect() const override { return CRect(x, y, x + imageWidth, y + imageHeight); }
    void GetMargins(int& top, int& bottom, int& left, int& right) const override;

    std::unique_ptr<QImage> image;
    int imageWidth = 0;
    int imageHeight = 0;

private:
    void TakeSize();
};
