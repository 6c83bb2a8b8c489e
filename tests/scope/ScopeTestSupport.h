// Shared set-up of the scope tests: the program-wide state back at its start, a scripted
// Ui, axes with round scales, and small images to draw on.
#pragma once

#include "modelbase/BaseTestSupport.h"

#include "platform/Gdi.h"
#include "scope/ScopeData.h"
#include "scope/ScopeDisplay.h"
#include "scope/VertAxis.h"

#include <QImage>
#include <QString>
#include <QtEndian>
#include <set>
#include <utility>

namespace scopetest {

using namespace basetest;

using ScopeTest = BaseTest;

// An axis whose window spans rows 0 to height: values bottom..top over rows
// height-10 .. 10, so a value v lies on row height - 10 - (v - bottom) * ppu.
inline void SetScale(CVertAxis& axis, double bottom, double top, int height)
{
    axis.m_rcWindow = CRect(0, 0, 40, height);
    axis.m_dBottom = bottom;
    axis.m_dTop = top;
    axis.Layout(40, height);
}

// A double as an archive holds it: eight bytes, little-endian.
inline QByteArray F64(double v)
{
    QByteArray b(8, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

inline QImage WhiteImage(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

inline COLORREF At(const QImage& image, int x, int y)
{
    const QRgb p = image.pixel(x, y);
    return RGB(qRed(p), qGreen(p), qBlue(p));
}

using Pixels = std::set<std::pair<int, int>>;

inline Pixels Ink(const QImage& image)
{
    Pixels ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (At(image, x, y) != RGB(255, 255, 255))
                ink.insert({x, y});
    return ink;
}

// A scope view that gives fixed readouts.
class FakeScopeView : public IScopeView {
public:
    CScopeData* data = nullptr;
    QString time = QStringLiteral("t (ms): 1.000");
    QString value = QStringLiteral("V: 2.000");
    QString FormatCursorTime(int, int) override { return time; }
    QString CopyCursorValues(int, int) override { return value; }
    CScopeData* GetScopeData() override { return data; }
};

} // namespace scopetest
