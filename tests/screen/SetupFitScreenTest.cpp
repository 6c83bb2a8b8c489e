// The Hodgkin-Huxley and passive conduction setup forms on a 1366 x 768 screen: each fits
// the width the Results pane leaves it, so that no part of the drawing or its controls
// needs sideways scrolling.
#include "app/AppFixture.h"

#include "modelbase/AxonettaData.h"
#include "platform/Controls.h"
#include "views/BaseView.h"

#include <QScrollArea>
#include <QScrollBar>

namespace {

void SettleFit()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

} // namespace

TEST(SetupFitScreen, TheHHAndCableFormsNeedNoSidewaysScrolling)
{
    for (int model : {0, 2}) {
        SCOPED_TRACE(model);
        AppFixture f;
        if (model != 0)
            f.app.SwitchModel(model, QStringLiteral("default"));
        SettleFit();
        CBaseView* setup = f.app.GetSetupView();
        ASSERT_TRUE(setup);
        auto* scroller = f.frame->findChild<QScrollArea*>(QStringLiteral("MainScroller"));
        ASSERT_TRUE(scroller);
        EXPECT_FALSE(scroller->horizontalScrollBar()->isVisible()) << "the main area scrolls sideways";
        const int room = scroller->viewport()->width();
        EXPECT_LE(setup->minimumSizeHint().width(), room);
        EXPECT_LE(setup->minimumSize().width(), room);
        for (QScrollBar* bar : setup->findChildren<QScrollBar*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (bar->orientation() == Qt::Horizontal) {
                EXPECT_FALSE(bar->isVisibleTo(setup)) << "the form scrolls sideways";
            }
        }
        // Every control lies within the view's width.
        for (QWidget* control : setup->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (control->isWindow() || !control->isVisibleTo(setup) || qobject_cast<QScrollBar*>(control))
                continue;
            EXPECT_LE(control->geometry().right(), setup->width())
                << GetDlgCtrlID(control) << " at " << control->x() << " width " << control->width();
        }
    }
}
