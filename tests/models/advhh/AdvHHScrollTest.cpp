// The advanced HH setup view smaller than its form: scroll bars show, move the form's
// controls and the neuron's tooltip area with them, and leave when the view is large.
#include "AdvHHSetupFixture.h"

#include <QScrollBar>
#include <QWheelEvent>

using namespace advhhtest;

namespace {

class AdvHHScrollTest : public AdvHHSetupTest {};

TEST_F(AdvHHScrollTest, ScrollBarsMoveTheFormAndLeaveWhenItFits)
{
    const QPoint start = Item(CAdvHHSetup::IDC_START)->pos();
    view.resize(400, 300);
    QCoreApplication::processEvents();
    const auto [horizontal, vertical] = setuptest::ScrollBarsOf(view);
    ASSERT_NE(horizontal, nullptr);
    ASSERT_NE(vertical, nullptr);
    EXPECT_TRUE(horizontal->isVisibleTo(&view));
    EXPECT_TRUE(vertical->isVisibleTo(&view));
    EXPECT_GE(vertical->maximum(), DluToPixelsY(CAdvHHSetup::kFormHeight) - 300);

    horizontal->setValue(100);
    vertical->setValue(150);
    EXPECT_EQ(Item(CAdvHHSetup::IDC_START)->pos(), start - QPoint(100, 150));
    EXPECT_EQ(vertical->geometry().right(), view.width() - 1);
    // The wheel turns the vertical bar.
    QWheelEvent wheel(QPointF(50, 50), view.mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&view, &wheel);
    EXPECT_EQ(vertical->value(), 180);

    view.resize(DluToPixelsX(CAdvHHSetup::kFormWidth) + 20, DluToPixelsY(CAdvHHSetup::kFormHeight) + 20);
    QCoreApplication::processEvents();
    EXPECT_FALSE(horizontal->isVisibleTo(&view));
    EXPECT_FALSE(vertical->isVisibleTo(&view));
    EXPECT_EQ(Item(CAdvHHSetup::IDC_START)->pos(), start);
}

} // namespace
