// The tooltip stand-in shows each registered text through Qt's tooltips.
#include "tooltip/RichToolTip.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLineEdit>
#include <QWidget>
#include <gtest/gtest.h>

TEST(RichToolTip, ToolsShowTheirTextAndCreateForgetsThem)
{
    QWidget parent;
    auto* a = new QLineEdit(&parent);
    auto* b = new QLineEdit(&parent);
    CRichToolTip tip;
    ASSERT_TRUE(tip.Create(&parent));
    tip.AddTool(a, QStringLiteral("<b>Open</b> the measurement window"));
    tip.AddTool(b, QStringLiteral("first"));
    tip.AddTool(b, QStringLiteral("second"));
    EXPECT_EQ(a->toolTip(), QStringLiteral("<b>Open</b> the measurement window"));
    EXPECT_EQ(tip.GetToolText(b), QStringLiteral("second"));
    EXPECT_EQ(b->toolTip(), QStringLiteral("second"));

    tip.Create(&parent);
    EXPECT_EQ(tip.GetToolText(a), QString());
    tip.AddTool(nullptr, QStringLiteral("nothing")); // a missing control is ignored
}

TEST(RichToolTip, ARectangleLimitsTheTool)
{
    QWidget parent;
    parent.resize(200, 100);
    CRichToolTip tip;
    tip.Create(&parent);
    const QRect left(0, 0, 50, 100);
    tip.AddTool(&parent, QStringLiteral("left part"), &left);
    EXPECT_EQ(tip.GetToolText(&parent, QPoint(10, 10)), QStringLiteral("left part"));
    EXPECT_EQ(tip.GetToolText(&parent, QPoint(120, 10)), QString());

    QHelpEvent outside(QEvent::ToolTip, QPoint(120, 10), parent.mapToGlobal(QPoint(120, 10)));
    QApplication::sendEvent(&parent, &outside);
    EXPECT_FALSE(outside.isAccepted()); // nothing to show there
    QHelpEvent inside(QEvent::ToolTip, QPoint(10, 10), parent.mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(&parent, &inside);
    EXPECT_TRUE(inside.isAccepted());
}

TEST(RichToolTip, EachRectangleOfAWindowKeepsItsOwnText)
{
    QWidget parent;
    parent.resize(200, 100);
    CRichToolTip tip;
    tip.Create(&parent);
    const QRect left(0, 0, 50, 100);
    const QRect right(150, 0, 50, 100);
    tip.AddTool(&parent, QStringLiteral("left part"), &left);
    tip.AddTool(&parent, QStringLiteral("right part"), &right);
    EXPECT_EQ(tip.GetToolText(&parent, QPoint(10, 10)), QStringLiteral("left part"));
    EXPECT_EQ(tip.GetToolText(&parent, QPoint(160, 10)), QStringLiteral("right part"));
    tip.AddTool(&parent, QStringLiteral("left again"), &left);
    EXPECT_EQ(tip.GetToolText(&parent, QPoint(10, 10)), QStringLiteral("left again"));
    EXPECT_EQ(tip.GetToolText(&parent, QPoint(160, 10)), QStringLiteral("right part"));
}
