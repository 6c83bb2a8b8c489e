// Pictures of balloons with the dialect's constructs, to look at: styled text, a table with spans, borders and fills,
// rules and pictures.
#include "shots/ShotsFolder.h"
#include "tooltip/RichToolTip.h"

#include "platform/ScriptedServices.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Renders three marked-up texts as balloons and saves them as numbered PNG files, without waiting
// for a real hover. Each text gets a new tip, which is tied to the button, given a backdrop and a
// cursor position, sent a mouse move and then shown by calling its timer handler. The two sources
// must be set before the move, so that neither the real screen nor the real mouse affects the
// picture.
TEST(TooltipScreenshots, RichBalloons)
{
    ScriptedServices services;
    QImage picture(24, 24, QImage::Format_RGB32);
    picture.fill(Qt::white);
    // The temporary painter ends with this statement, so the picture is free to be copied on the
    // next line. The square leaves a white margin of 4 pixels on each side.
    QPainter(&picture).fillRect(4, 4, 16, 16, Qt::darkCyan);
    // Stored under 5 because the third text names its pictures with idres=5.
    services.bitmaps[5] = picture;
    const QString texts[] = {
        QStringLiteral("<h2>Membrane potential</h2>\nThe <b>voltage</b> across the membrane, in <i>mV</i>.\n"
                       "<font color=red>Red</font>, <font color=#008000 style=u>green</font> and "
                       "<code>code</code>; x<sup>2</sup>, a &lt; b &amp; c &gt; d\n<hr>\n"
                       "<t>tabbed<t=2>twice  <a href='https://example.org'>a link</a>"),
        QStringLiteral("<table border=1 cellpadding=3 bgcolor=lightyellow><tr><td colspan=2 bgeffect=hgradient "
                       "bgcolor=#c0d8ff bgendcolor=white><b>Channel</b></td><td rowspan=2 valign=middle>g "
                       "(mS)</td></tr><tr><td>Na</td><td align=right>120</td></tr><tr><td>K</td><td>36</td>"
                       "<td align=center>0.3</td></tr></table>"),
        QStringLiteral("<center>Pictures <bmp idres=5> and with a shadow <bmp idres=5 style=s></center>"
                       "<table borderstyle=double border=2 bgeffect=vshade bgcolor=#ffe0c0 bgmidcolor=#ffffff "
                       "bgendcolor=#c0c0ff><tr><td>shaded</td><td>fill</td></tr></table>"),
    };
    QWidget owner;
    owner.setGeometry(200, 300, 300, 100);
    auto* button = new QPushButton(QStringLiteral("Hover"), &owner);
    button->setGeometry(10, 10, 80, 25);
    owner.show();
    owner.activateWindow();
    // The tips need a shown and active owner; the test stops here if the window system never
    // activates it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
    const QString folder = ShotsFolder();
    // Saving does not create folders, so this comes before the first picture.
    QDir().mkpath(folder);
    int n = 0;
    for (const QString& text : texts) {
        CRichToolTip tip;
        tip.Create(&owner);
        // A flat grey of exactly the size asked for, so the result does not depend on the desktop
        // behind the window.
        tip.SetBackdropSource([](const QRect& r) {
            QImage backdrop(r.size(), QImage::Format_RGB32);
            backdrop.fill(QColor(236, 236, 236));
            return backdrop;
        });
        tip.AddTool(button, text);
        // Mapped from the button and not computed from the owner's geometry, as the window system
        // may place the window elsewhere. The event below uses the same point in both coordinate
        // systems.
        const QPoint at = button->mapToGlobal(QPoint(20, 10));
        tip.SetCursorSource([at] { return at; });
        QMouseEvent move(QEvent::MouseMove, QPointF(20, 10), QPointF(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        tip.RelayEvent(button, &move);
        // Called directly, so the test does not wait out the hover delay.
        tip.OnTimer(CRichToolTip::SHOW_TIMER);
        // n is raised before use, so the files run from balloon-1 to balloon-3.
        EXPECT_TRUE(tip.RenderBalloon(0).save(QDir(folder).filePath(QStringLiteral("balloon-%1.png").arg(++n))));
    }
}

} // namespace
