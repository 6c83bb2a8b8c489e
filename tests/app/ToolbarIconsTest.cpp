// The formatting toolbar's pictures come from the program's resources: each of its
// seventeen buttons shows a picture with something drawn in it, at normal and double density.
#include "app/FormatToolbar.h"

#include <QAction>
#include <QDir>
#include <QIcon>
#include <QImage>
#include <QSet>
#include <gtest/gtest.h>

namespace {
// Counts pixels with an alpha above 0, so a fully transparent picture gives 0 whatever its
// colours.
int DrawnPixels(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    return n;
}
} // namespace

TEST(ToolbarIcons, EveryFormatButtonHasItsOwnPicture)
{
    CFormatToolbar toolbar(nullptr);
    const QList<QAction*>& actions = toolbar.CommandActions();
    ASSERT_EQ(actions.size(), 17);
    QSet<QByteArray> pictures;
    for (QAction* action : actions) {
        SCOPED_TRACE(action->toolTip().toStdString());
        const QImage image = action->icon().pixmap(QSize(16, 16)).toImage();
        ASSERT_FALSE(image.isNull());
        // At double density the image may be 32 by 32 pixels with a ratio of 2; dividing gives 16
        // by 16 again.
        EXPECT_EQ(QSizeF(image.size()) / image.devicePixelRatio(), QSizeF(16, 16));
        EXPECT_GT(DrawnPixels(image), 8);
        // The set keeps equal byte strings once, so two buttons sharing a picture would leave
        // fewer than 17 entries at the end.
        pictures.insert(QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()));
    }
    EXPECT_EQ(pictures.size(), 17);
}

// A picture that can't be loaded gives a null image of size 0 by 0, so the size checks also prove
// that both files exist. Qt itself looks for the "@2x" name on dense screens.
TEST(ToolbarIcons, DoubleDensityTwins)
{
    for (const char* name : {"bold", "italic", "underline", "subscript", "superscript", "colour", "bullet", "left",
                             "centre", "right", "indent", "outdent", "cut", "copy", "paste", "undo", "redo"}) {
        SCOPED_TRACE(name);
        const QImage normal(QStringLiteral(":/icons/%1.png").arg(QLatin1String(name)));
        const QImage twice(QStringLiteral(":/icons/%1@2x.png").arg(QLatin1String(name)));
        EXPECT_EQ(normal.size(), QSize(16, 16));
        EXPECT_EQ(twice.size(), QSize(32, 32));
    }
}
