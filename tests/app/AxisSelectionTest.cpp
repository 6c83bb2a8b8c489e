// Axes selected as the user selects them: a click on an axis's caption or bracket in the
// results view of every scope model, through the main window as real mouse events arrive,
// and the gain of the toolbar acting on the selected axes alone.
#include "AppFixture.h"
#include "TestSupport.h"

#include "app/MainFrame.h"
#include "app/ResultsPane.h"
#include "controls/EditEnter.h"
#include "scope/ScopeData.h"
#include "scope/ScopeView.h"
#include "scope/VertAxis.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QWindow>

namespace {

// A left click at a point of a widget, delivered to its top-level window so that the
// window finds the widget under the point as it does for a user.
void ClickAt(QWidget* widget, QPoint at)
{
    QWidget* top = widget->window();
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, widget->mapTo(top, at));
    QCoreApplication::processEvents();
}

void ClickCaption(CVertAxis& axis)
{
    QLabel* caption = axis.GetWindow()->CaptionLabel();
    ClickAt(caption, caption->rect().center());
}

// On the bracket drawn along the axis's right edge, half way down.
void ClickBracket(CVertAxis& axis)
{
    CVertAxisWnd* w = axis.GetWindow();
    ClickAt(w, QPoint(w->width() - 3, (axis.m_nTopPixel + axis.m_nBottomPixel) / 2));
}

QAction* ResultsToolbarButton(CMainFrame* frame, const char* tooltip)
{
    frame->ResultsPane()->UpdateCmdUI();
    for (QAction* a : frame->ResultsPane()->Toolbar()->actions())
        if (a->toolTip() == QString::fromUtf8(tooltip))
            return a;
    return nullptr;
}

} // namespace

TEST(AxisSelection, AClickOnAnAxisSelectsItInEveryModelsResults)
{
    for (int model : {0, 2, 3, 5, 6}) {
        SCOPED_TRACE(model);
        AppFixture f;
        if (model != 0)
            f.app.SwitchModel(model, QStringLiteral("default"));
        QCoreApplication::processEvents();
        auto* view = dynamic_cast<CScopeView*>(f.app.GetResultsView());
        ASSERT_TRUE(view);
        CScopeData& d = *view->GetScopeData();
        std::vector<CVertAxis*> shown;
        for (int i = 0; i < d.m_nAxisCount; ++i)
            if (d.m_axes[i].HasWindow() && d.m_axes[i].GetWindow()->isVisible())
                shown.push_back(&d.m_axes[i]);
        ASSERT_FALSE(shown.empty());
        for (CVertAxis* axis : shown)
            ASSERT_EQ(axis->m_bHighlighted, 0);

        CVertAxis& first = *shown.front();
        ClickCaption(first);
        EXPECT_EQ(first.m_bHighlighted, 1) << "a click on the caption selects";
        for (size_t i = 1; i < shown.size(); ++i)
            EXPECT_EQ(shown[i]->m_bHighlighted, 0) << i;
        // The scale's edits take their clicks for typing.
        ClickAt(first.GetWindow()->TopEdit(), QPoint(3, 3));
        EXPECT_EQ(first.m_bHighlighted, 1);

        // The gain of the toolbar acts on the selected axes alone.
        for (CVertAxis* axis : shown)
            axis->SetRange(100.0, 0.0);
        if (shown.size() > 2) {
            ClickBracket(*shown[1]);
            EXPECT_EQ(shown[1]->m_bHighlighted, 1) << "a click on the bracket selects";
        }
        QAction* gain = ResultsToolbarButton(f.frame, "Increase gain of selected axes  (cntrl-click for all)");
        ASSERT_TRUE(gain);
        gain->trigger();
        for (size_t i = 0; i < shown.size(); ++i) {
            const bool selected = i == 0 || (i == 1 && shown.size() > 2);
            EXPECT_DOUBLE_EQ(shown[i]->m_dTop, selected ? 90.0 : 100.0) << i;
            EXPECT_DOUBLE_EQ(shown[i]->m_dBottom, selected ? 10.0 : 0.0) << i;
        }

        ClickCaption(first);
        EXPECT_EQ(first.m_bHighlighted, 0) << "a second click deselects";
    }
}
