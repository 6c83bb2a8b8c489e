// The results' axes on a 1366 x 768 screen: six axes in the Results pane show their values
// and captions, apart.
#include "app/AppFixture.h"

#include "controls/EditEnter.h"
#include "models/network/core/NetworkData.h"
#include "platform/Controls.h"
#include "scope/ScopeView.h"
#include "scope/VertAxis.h"

#include <QLabel>
#include <QLineEdit>

namespace {

// Switches the program to a model, turns on six axes, lays them out again and compares the
// rectangles of their edits and captions. Events are processed after the switch and again after
// the layout, because geometry read earlier could be out of date. Three rounds let events posted
// while handling others be delivered too.
void SettleScreen()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

} // namespace

TEST(ScopeAxesScreen, SixAxesKeepTheirLabelsApart)
{
    AppFixture f;
    f.app.SwitchModel(3, QStringLiteral("default"));
    SettleScreen();
    auto* view = dynamic_cast<CScopeView*>(f.app.GetResultsView());
    ASSERT_TRUE(view);
    CScopeData& d = *view->GetScopeData();
    for (int a = 0; a < 6; ++a)
        d.m_axes[a].m_bVisible = 1;
    view->RelayoutAxes();
    SettleScreen();
    struct Label {
        QString what;
        QRect rect; // in the view
    };
    std::vector<Label> labels;
    int shown = 0;
    for (int a = 0; a < d.m_nAxisCount; ++a) {
        CVertAxisWnd* w = d.m_axes[a].GetWindow();
        if (!w || !w->isVisible())
            continue;
        ++shown;
        ASSERT_GT(w->height(), 0);
        const std::pair<QWidget*, const char*> parts[] = {
            {w->TopEdit(), "top"}, {w->BottomEdit(), "bottom"}, {w->CaptionLabel(), "caption"}};
        for (const auto& [part, name] : parts) {
            if (!part->isVisible())
                continue;
            // geometry() is relative to the part's parent, so it can be compared with the axis
            // window's own rectangle.
            EXPECT_TRUE(w->rect().contains(part->geometry())) << a << " " << name;
            // Mapped to the view, because parts of different axes can be compared only in shared
            // coordinates.
            labels.push_back({QStringLiteral("axis %1 %2").arg(a + 1).arg(QLatin1String(name)),
                              QRect(part->mapTo(view, QPoint(0, 0)), part->size())});
        }
        // Both values can be read and typed, and the caption tells the axes apart.
        EXPECT_TRUE(w->TopEdit()->isVisible()) << a;
        EXPECT_TRUE(w->BottomEdit()->isVisible()) << a;
        EXPECT_TRUE(w->CaptionLabel()->isVisible()) << a << ", axis " << w->height() << " px high";
    }
    // Hidden axes are skipped above, so without this count the test could pass with nothing
    // checked.
    EXPECT_EQ(shown, 6);
    for (size_t i = 0; i < labels.size(); ++i)
        for (size_t j = i + 1; j < labels.size(); ++j)
            EXPECT_FALSE(labels[i].rect.intersects(labels[j].rect))
                << labels[i].what.toStdString() << " meets " << labels[j].what.toStdString();
}
