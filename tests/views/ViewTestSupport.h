// Views on a document of their own for the view tests: a document that records what the
// views asked of it, and the mouse and keys as a user gives them.
#pragma once

#include "modelbase/BaseTestSupport.h"

#include "controls/GetAnnotation.h"
#include "modelbase/AxonettaData.h"
#include "modelbase/DocumentBase.h"
#include "platform/ScriptedServices.h"
#include "views/Annotation.h"
#include "views/BaseView.h"
#include "views/DiagramSetup.h"
#include "views/ImageAddIn.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QString>
#include <QStyle>
#include <QStyleOptionSlider>
#include <memory>
#include <vector>

namespace viewtest {

using namespace basetest;

class TestDocument : public CDocumentBase {
public:
    explicit TestDocument(std::unique_ptr<CAxonettaData> data) { m_pData = std::move(data); }
    // Records the hint and tells the views, as the program's document does.
    void UpdateAllViews(int hint) override
    {
        hints.push_back(hint);
        CDocumentBase::UpdateAllViews(hint);
    }
    int CheckPassword() override { return passwordAnswer; }
    const QString& GetTitle() const override { return title; }
    const QString& GetPathName() const override { return title; }
    void SetNotesRtf(const QByteArray&) override {}
    void OnSetPassword() override { ++setPasswordCalls; }
    void SetModifiedFlag(bool modified) override { this->modified = modified; }

    std::vector<int> hints;
    int passwordAnswer = 2;
    int setPasswordCalls = 0;
    bool modified = false;
    QString title = QStringLiteral("Default");
};

// Posts a drag's moves and its release (or a pick's clicks, for a command that arms the
// pick: DeliverPosted hands them over once the command has returned).
inline void PostMouse(QWidget* view, QEvent::Type type, QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QCoreApplication::postEvent(view,
                                new QMouseEvent(type, QPointF(p), QPointF(view->mapToGlobal(p)), button, held, mods));
}

// Hands the view the input posted for it, and whatever its answers post in turn (a
// dialog's script posting the clicks of the next pick).
inline void DeliverPosted()
{
    for (int pass = 0; pass < 4; ++pass)
        QCoreApplication::sendPostedEvents();
}

inline void PostDrag(QWidget* view, QPoint to, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    PostMouse(view, QEvent::MouseMove, to, mods);
    PostMouse(view, QEvent::MouseButtonRelease, to, mods);
}

inline void Press(QWidget* view, QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(p), QPointF(view->mapToGlobal(p)), Qt::LeftButton,
                      Qt::LeftButton, mods);
    QCoreApplication::sendEvent(view, &press);
}

// Sends one event of a left-button drag (button is the one that goes down or up).
inline void SendMouse(QWidget* view, QEvent::Type type, QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier,
                      Qt::MouseButton button = Qt::LeftButton)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    QMouseEvent event(type, QPointF(p), QPointF(view->mapToGlobal(p)),
                      type == QEvent::MouseMove ? Qt::NoButton : button, held, mods);
    QCoreApplication::sendEvent(view, &event);
}

// A left-button drag the view's own mouse events run: press, move, release.
inline void Drag(QWidget* view, QPoint from, QPoint to, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    SendMouse(view, QEvent::MouseButtonPress, from, mods);
    SendMouse(view, QEvent::MouseMove, to, mods);
    SendMouse(view, QEvent::MouseButtonRelease, to, mods);
}

// The view's own scroll bars, null where it has none.
struct ScrollBars {
    QScrollBar* horizontal = nullptr;
    QScrollBar* vertical = nullptr;
};

inline ScrollBars ScrollBarsOf(QWidget& view)
{
    ScrollBars bars;
    for (QScrollBar* bar : view.findChildren<QScrollBar*>(QString(), Qt::FindDirectChildrenOnly))
        (bar->orientation() == Qt::Horizontal ? bars.horizontal : bars.vertical) = bar;
    return bars;
}

// Drags a scroll bar's handle along the bar by that many pixels, as the mouse does.
inline void DragScrollBarHandle(QScrollBar* bar, int pixels)
{
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.subControls = QStyle::SC_All;
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    const bool across = bar->orientation() == Qt::Horizontal;
    if (across)
        option.state |= QStyle::State_Horizontal;
    const QPoint from =
        bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar).center();
    Drag(bar, from, from + (across ? QPoint(pixels, 0) : QPoint(0, pixels)));
}

// The extent a bar shown beside another scrolls over: the layout, the other bar's
// thickness, less the view.
inline int BarMaximum(const QWidget& view, int layout, int client)
{
    return layout + view.style()->pixelMetric(QStyle::PM_ScrollBarExtent) - client;
}

// Sends a key to the view; true when the view used it.
inline bool SendKey(QWidget* view, int key)
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    event.ignore();
    QCoreApplication::sendEvent(view, &event);
    return event.isAccepted();
}

inline std::unique_ptr<CAnnotation> Note(int x, int y, const QString& text = QStringLiteral("note"))
{
    LOGFONT lf;
    lf.lfHeight = -12;
    auto note = std::make_unique<CAnnotation>(text, lf, RGB(0, 0, 0), DT_LEFT);
    note->SetPos(x, y);
    return note;
}

inline std::unique_ptr<CImageAddIn> Picture(int x, int y, int w = 30, int h = 20)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    auto item = std::make_unique<CImageAddIn>(image);
    item->SetPos(x, y);
    return item;
}

// The annotation commands of a circuit's setup view arm picks of its editor. Add: given up
// by Escape or the right button, the click that follows adds nothing; armed again, the
// next click places the note (its text answered) with the bottom centre of its text
// there. Delete: the next click on the note deletes it.
inline void ExpectAnnotationCommandsArmPicks(ScriptedUi& ui, CDiagramSetup& view, QPoint at)
{
    CAddInList& notes = *view.AnnotationList();
    const int before = notes.GetSize();
    for (const bool escape : {true, false}) {
        ASSERT_TRUE(view.OnCmdMsg(CBaseView::ID_ANNOTATION_ADD, nullptr));
        EXPECT_TRUE(view.IsPicking());
        if (escape)
            SendKey(&view, Qt::Key_Escape);
        else
            SendMouse(&view, QEvent::MouseButtonPress, at, Qt::NoModifier, Qt::RightButton);
        EXPECT_FALSE(view.IsPicking()) << (escape ? "Escape" : "right button");
        Drag(&view, at, at);
        EXPECT_EQ(notes.GetSize(), before) << (escape ? "Escape" : "right button");
    }
    EXPECT_TRUE(ui.dialogsShown.isEmpty());

    ui.ScriptDialog([](CDialog& d) {
        dynamic_cast<CGetAnnotation&>(d).m_strText = QStringLiteral("Excitatory");
        return IDOK;
    });
    ASSERT_TRUE(view.OnCmdMsg(CBaseView::ID_ANNOTATION_ADD, nullptr));
    Drag(&view, at, at);
    EXPECT_FALSE(view.IsPicking());
    EXPECT_EQ(AddInClickMode, CLICK_NONE);
    ASSERT_EQ(notes.GetSize(), before + 1);
    const auto* note = dynamic_cast<const CAnnotation*>(notes.GetAt(before));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->name, QStringLiteral("Excitatory"));
    EXPECT_EQ(note->y + note->height, at.y());
    EXPECT_NEAR(note->x + note->width / 2.0, double(at.x()), 1.0);

    const QPoint onNote = note->GetRect().CenterPoint().ToQPoint();
    ASSERT_TRUE(view.OnCmdMsg(CBaseView::ID_ANNOTATION_DELETE, nullptr));
    EXPECT_TRUE(view.IsPicking());
    Drag(&view, onNote, onNote);
    EXPECT_FALSE(view.IsPicking());
    EXPECT_EQ(notes.GetSize(), before);
}

// Whether the command is enabled and checked after the view's update handler ran.
struct CommandState {
    bool known = false;
    bool enabled = false;
    int check = 0;
};

inline CommandState StateOf(CCmdTarget& target, UINT id)
{
    CCmdUI ui(id);
    CommandState state;
    state.known = target.OnCmdMsg(id, &ui);
    state.enabled = ui.m_bEnabled;
    state.check = ui.m_nCheck;
    return state;
}

} // namespace viewtest
