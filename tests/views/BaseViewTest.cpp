// The base views: annotations and images placed, picked, dragged, copied, nudged and
// deleted with the mouse and keys, and the annotation, image and tutorial commands.
#include "FileSizeLimit.h"
#include "ViewTestSupport.h"

#include "controls/GetAnnotation.h"
#include "controls/OneValueDlgs.h"
#include "views/BaseResults.h"

#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>

using namespace viewtest;

namespace {

// A setup view whose add rectangle is the left half.
class HalfAddSetup : public CBaseSetup {
public:
    // With the fixture's width of 400 this is x 0 to 199, so a test can click inside or outside it
    // in the same view.
    CRect GetAddRect() const override { return CRect(0, 0, width() / 2, height()); }
};

// Both views show one document but use different lists: the setup view m_addIns for notes and
// m_addInsExtra for pictures, the results view m_annotations and m_images. A test can therefore
// act on one view and look at the lists of the other.
class BaseViewTest : public BaseTest {
protected:
    BaseViewTest() : doc(std::make_unique<CAxonettaData>())
    {
        // The click mode is shared by the whole program rather than kept in a view, so each test
        // starts and ends with it cleared. A test that fails with a mode armed would otherwise
        // change the first click of the next one.
        AddInClickMode = CLICK_NONE;
        for (CBaseView* v : {static_cast<CBaseView*>(&setup), static_cast<CBaseView*>(&results)}) {
            v->SetDocument(&doc);
            v->resize(400, 300);
            v->show();
        }
        QCoreApplication::processEvents();
    }
    ~BaseViewTest() override { AddInClickMode = CLICK_NONE; }

    CAxonettaData& Data() { return *doc.m_pData; }

    // Answers the annotation dialog with a text.
    void AnswerAnnotation(const QString& text)
    {
        // The answer is queued and runs when the dialog opens, after this function has returned,
        // so the text is captured by value. If another dialog opens instead, the cast to a
        // reference throws and the test fails.
        ui.ScriptDialog([text](CDialog& d) {
            dynamic_cast<CGetAnnotation&>(d).m_strText = text;
            return IDOK;
        });
    }

    ScriptedServices services;
    // Declared before the views, which hold its address, and so destroyed after them.
    TestDocument doc;
    HalfAddSetup setup;
    CBaseResults results;
};

// An armed mode is good for one click wherever it lands. Outside the add rectangle it is cleared
// before any dialog opens; inside, the dialog's text becomes a note.
TEST_F(BaseViewTest, AnArmedClickOutsideTheAddRectangleDisarmsWithoutAdding)
{
    AddInClickMode = CLICK_ADD_ANNOTATION;
    Press(&setup, {300, 100}); // the right half: no dialog opens
    EXPECT_EQ(AddInClickMode, CLICK_NONE);
    EXPECT_TRUE(Data().m_addIns.IsEmpty());
    EXPECT_TRUE(ui.dialogsShown.isEmpty());

    // Inside, the note goes where the click was: at the bottom centre of its text.
    AddInClickMode = CLICK_ADD_ANNOTATION;
    AnswerAnnotation(QStringLiteral("Node of Ranvier"));
    Press(&setup, {100, 120});
    EXPECT_EQ(AddInClickMode, CLICK_NONE);
    ASSERT_EQ(Data().m_addIns.GetSize(), 1);
    auto* note = dynamic_cast<CAnnotation*>(Data().m_addIns.GetAt(0));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->name, QStringLiteral("Node of Ranvier"));
    EXPECT_EQ(note->y + note->height, 120);
    // Positions are whole pixels, so a note of odd width cannot be centred exactly; one pixel of
    // difference is allowed.
    EXPECT_NEAR(note->x + note->width / 2.0, 100.0, 1.0);
    EXPECT_TRUE(doc.modified);
    EXPECT_TRUE(Data().m_annotations.IsEmpty()); // the results view's list is another
}

// The mode is cleared by the click and not by a successful add, so giving no text does not leave
// the next click armed.
TEST_F(BaseViewTest, AnEmptyTextAddsNothingButTheClickIsSpent)
{
    AddInClickMode = CLICK_ADD_ANNOTATION;
    AnswerAnnotation(QString());
    Press(&results, {50, 50});
    EXPECT_EQ(AddInClickMode, CLICK_NONE);
    EXPECT_TRUE(Data().m_annotations.IsEmpty());
}

// A short drag counts as a click, so that a slightly shaky hand does not shift a note. The press
// selects the item in either case.
TEST_F(BaseViewTest, ADragUnderTwoPixelsSelectsAndMovesNothing)
{
    Data().m_annotations.Add(Note(100, 100));
    CAddIn* note = Data().m_annotations.GetAt(0);
    const CRect before = note->GetRect();
    // One pixel each way, which is below the limit.
    Drag(&results, {before.left + 3, before.top + 3}, {before.left + 4, before.top + 4}); // pressed at +3, +3
    EXPECT_EQ(note->GetRect(), before);
    EXPECT_EQ(note->selected, 1);

    // Further than that, it moves by the drag.
    Drag(&results, {before.left + 3, before.top + 3}, {before.left + 23, before.top + 13});
    // The item moves by the difference between press and release, (23 - 3, 13 - 3) = (20, 10), not
    // to the cursor itself.
    EXPECT_EQ(note->GetRect().TopLeft(), CPoint(before.left + 20, before.top + 10));
}

// With Ctrl the original note stays and a copy, added at the end of the list and not selected,
// goes to the drop. A picture dragged the same way is neither copied nor moved.
TEST_F(BaseViewTest, CtrlDragCopiesAnnotationsButNeverImages)
{
    Data().m_addIns.Add(Note(50, 50));
    Data().m_addInsExtra.Add(Picture(200, 150));
    const CRect noteRect = Data().m_addIns.GetAt(0)->GetRect();

    // The drag is (42 - 2, 33 - 3) = (40, 30), which is the copy's offset from the original.
    Drag(&setup, {noteRect.left + 2, noteRect.top + 3}, {noteRect.left + 42, noteRect.top + 33}, Qt::ControlModifier);
    ASSERT_EQ(Data().m_addIns.GetSize(), 2);
    EXPECT_EQ(Data().m_addIns.GetAt(0)->GetRect(), noteRect);
    const CAddIn* copy = Data().m_addIns.GetAt(1);
    EXPECT_EQ(copy->GetRect().TopLeft(), CPoint(noteRect.left + 40, noteRect.top + 30));
    EXPECT_EQ(copy->selected, 0);
    EXPECT_EQ(copy->name, QStringLiteral("note"));

    Drag(&setup, {210, 160}, {250, 190}, Qt::ControlModifier);
    ASSERT_EQ(Data().m_addInsExtra.GetSize(), 1);
    EXPECT_EQ(Data().m_addInsExtra.GetAt(0)->GetRect().TopLeft(), CPoint(200, 150));
}

// The drag starts on a note that is already selected, so the selection as a whole is taken along,
// by (10, 5) here. The lock outranks the selection: the picture is selected too and keeps its
// place.
TEST_F(BaseViewTest, ADragOfASelectedItemMovesEverySelectedItemOfBothLists)
{
    Data().m_annotations.Add(Note(20, 20));
    Data().m_images.Add(Picture(200, 100));
    Data().m_annotations.GetAt(0)->selected = 1;
    Data().m_images.GetAt(0)->selected = 1;
    Data().m_bLockImages = 1;           // a locked picture stays
    Drag(&results, {25, 25}, {35, 30}); // on the note
    EXPECT_EQ(Data().m_annotations.GetAt(0)->GetRect().TopLeft(), CPoint(30, 25));
    EXPECT_EQ(Data().m_images.GetAt(0)->GetRect().TopLeft(), CPoint(200, 100));
}

// Whether any pixel of a 20-pixel row from (left, y) differs from the picture before.
bool RowChanged(const QImage& before, const QImage& now, int left, int y)
{
    // One differing pixel is enough, so a broken or dotted line counts as well as a solid one.
    for (int x = left; x < left + 20; ++x)
        if (before.pixel(x, y) != now.pixel(x, y))
            return true;
    return false;
}

// Moving the mouse changes what is painted and nothing in the data; the release applies the move
// in one step. The document therefore stays unmodified for as long as the button is held.
TEST_F(BaseViewTest, ADraggedNoteShowsItsOutlineUntilTheDropMovesIt)
{
    Data().m_annotations.Add(Note(60, 40));
    CAddIn* note = Data().m_annotations.GetAt(0);
    const CRect start = note->GetRect();
    QCoreApplication::processEvents();
    const QImage before = results.grab().toImage();

    SendMouse(&results, QEvent::MouseButtonPress, {start.left + 2, start.top + 2});
    // The offset from the press is (100, 80), so the outline's top left corner is expected at the
    // note's own corner plus that.
    SendMouse(&results, QEvent::MouseMove, {start.left + 102, start.top + 82});
    QCoreApplication::processEvents();
    const QImage during = results.grab().toImage();
    EXPECT_TRUE(RowChanged(before, during, start.left + 100, start.top + 80)); // the outline's top edge
    EXPECT_EQ(note->GetRect(), start);                                         // the note waits for the drop
    EXPECT_FALSE(doc.modified);

    SendMouse(&results, QEvent::MouseButtonRelease, {start.left + 102, start.top + 82});
    EXPECT_EQ(note->GetRect().TopLeft(), CPoint(start.left + 100, start.top + 80));
    EXPECT_TRUE(doc.modified);
    EXPECT_FALSE(results.IsDragging());
}

// Both ways of cancelling must end the drag for good: the moves and the release that follow still
// arrive, since the left button is held, and must not move the picture or mark the document
// modified.
TEST_F(BaseViewTest, EscapeOrTheRightButtonEndsTheDragWithTheItemSelectedWhereItWas)
{
    Data().m_addInsExtra.Add(Picture(100, 100));
    CAddIn* picture = Data().m_addInsExtra.GetAt(0);
    const CRect start = picture->GetRect();
    for (bool escape : {true, false}) {
        SCOPED_TRACE(escape ? "Escape" : "right button");
        // Cleared in each round, so that the selection found at the end comes from this round's
        // press.
        picture->selected = 0;
        SendMouse(&setup, QEvent::MouseButtonPress, {105, 105});
        SendMouse(&setup, QEvent::MouseMove, {185, 145});
        if (escape)
            SendKey(&setup, Qt::Key_Escape);
        else
            SendMouse(&setup, QEvent::MouseButtonPress, {185, 145}, Qt::NoModifier, Qt::RightButton);
        EXPECT_FALSE(setup.IsDragging());
        SendMouse(&setup, QEvent::MouseMove, {200, 160});
        SendMouse(&setup, QEvent::MouseButtonRelease, {200, 160});
        EXPECT_EQ(picture->GetRect(), start);
        EXPECT_EQ(picture->selected, 1);
        EXPECT_FALSE(doc.modified);
    }
}

// The limit applies to the offset of the whole group. If each note were held back separately,
// those reaching the edge first would be pushed together with the others.
TEST_F(BaseViewTest, TheDraggedSelectionStaysWhollyWithinTheView)
{
    // Two selected notes: their joint rectangle may go no further than the view's edges.
    Data().m_addIns.Add(Note(50, 60));
    Data().m_addIns.Add(Note(120, 90));
    for (int i = 0; i < 2; ++i)
        Data().m_addIns.GetAt(i)->selected = 1;
    const CRect joint = Data().m_addIns.GetSelectedRect();
    const CRect first = Data().m_addIns.GetAt(0)->GetRect();
    // Far beyond the right and top edges at once, so both directions are limited in one drag.
    Drag(&setup, {first.left + 2, first.top + 2}, {900, -400});
    const CRect moved = Data().m_addIns.GetSelectedRect();
    EXPECT_EQ(moved.right, setup.GetLayoutRect().right);
    EXPECT_EQ(moved.top, 0);
    EXPECT_EQ(moved.Width(), joint.Width());
    // The notes keep their distance: (120 - 50, 90 - 60) = (70, 30).
    EXPECT_EQ(Data().m_addIns.GetAt(1)->GetRect().TopLeft() - Data().m_addIns.GetAt(0)->GetRect().TopLeft(),
              CSize(70, 30));
}

// After the deletion the remaining note moves up to index 0, the place of the dragged one. A drop
// that still relied on the old position would move the wrong note.
TEST_F(BaseViewTest, AnItemDeletedWhileTheButtonIsHeldIsNotTouchedByTheDrop)
{
    Data().m_annotations.Add(Note(60, 40));
    Data().m_annotations.Add(Note(200, 150, QStringLiteral("stays")));
    Data().m_annotations.GetAt(0)->selected = 1;
    const CRect kept = Data().m_annotations.GetAt(1)->GetRect();
    const CRect start = Data().m_annotations.GetAt(0)->GetRect();
    SendMouse(&results, QEvent::MouseButtonPress, {start.left + 2, start.top + 2});
    SendMouse(&results, QEvent::MouseMove, {start.left + 52, start.top + 32});
    EXPECT_TRUE(SendKey(&results, Qt::Key_Delete));
    ASSERT_EQ(Data().m_annotations.GetSize(), 1);
    // The deletion itself marks the document modified; clearing the flag here leaves the release
    // as the only possible cause below.
    doc.modified = false;
    SendMouse(&results, QEvent::MouseButtonRelease, {start.left + 52, start.top + 32});
    EXPECT_EQ(Data().m_annotations.GetAt(0)->GetRect(), kept);
    EXPECT_FALSE(doc.modified);
}

// The band replaces the selection in both of the view's lists: what lies wholly inside is selected
// and the rest is deselected, including what was selected before.
TEST_F(BaseViewTest, ARubberBandSelectsWhatLiesWhollyInside)
{
    Data().m_addIns.Add(Note(30, 30));
    Data().m_addInsExtra.Add(Picture(60, 80));
    Data().m_addInsExtra.Add(Picture(300, 200)); // outside the band
    Data().m_addInsExtra.GetAt(1)->selected = 1; // and deselected by it
    // The far end of the drag is posted before the press that starts the band, so the band runs
    // from (5, 5) to (200, 150).
    PostDrag(&setup, {200, 150});
    Press(&setup, {5, 5});
    EXPECT_EQ(Data().m_addIns.GetAt(0)->selected, 1);
    EXPECT_EQ(Data().m_addInsExtra.GetAt(0)->selected, 1);
    EXPECT_EQ(Data().m_addInsExtra.GetAt(1)->selected, 0);
}

// SendKey tells whether the view used the key. With nothing selected the view must decline it so
// that others can have it, and an unselected item must not change.
TEST_F(BaseViewTest, ArrowAndDeleteKeysAreUsedOnlyWhenSomethingMovedOrWasDeleted)
{
    Data().m_annotations.Add(Note(100, 100));
    Data().m_images.Add(Picture(10, 10));
    EXPECT_FALSE(SendKey(&results, Qt::Key_Left)); // nothing selected: the key goes on
    EXPECT_FALSE(SendKey(&results, Qt::Key_Delete));
    EXPECT_EQ(Data().m_annotations.GetSize(), 1);

    Data().m_images.GetAt(0)->selected = 1;
    struct Case {
        int key;
        CPoint expected;
    };
    // The cases build on each other: from (10, 10) to (9, 10), (9, 9), (10, 9) and back to (10,
    // 10). Changing their order changes the expected points.
    const Case cases[] = {
        {Qt::Key_Left, {9, 10}}, {Qt::Key_Up, {9, 9}}, {Qt::Key_Right, {10, 9}}, {Qt::Key_Down, {10, 10}}};
    for (const Case& c : cases) {
        EXPECT_TRUE(SendKey(&results, c.key)) << c.key;
        EXPECT_EQ(Data().m_images.GetAt(0)->GetRect().TopLeft(), c.expected) << c.key;
    }
    EXPECT_EQ(Data().m_annotations.GetAt(0)->GetRect().TopLeft(), CPoint(100, 100));
    EXPECT_FALSE(SendKey(&setup, Qt::Key_Left)); // the setup view's lists have nothing selected

    EXPECT_TRUE(SendKey(&results, Qt::Key_Delete));
    EXPECT_TRUE(Data().m_images.IsEmpty());
    EXPECT_EQ(Data().m_annotations.GetSize(), 1);
}

// The command works on one kind of item but on both views, whichever view receives it. The
// annotation command leaves the pictures alone.
TEST_F(BaseViewTest, DeleteAllEmptiesBothViewsLists)
{
    Data().m_addIns.Add(Note(10, 10));
    Data().m_annotations.Add(Note(20, 20));
    Data().m_annotations.Add(Note(40, 40));
    Data().m_addInsExtra.Add(Picture(10, 10));
    Data().m_images.Add(Picture(10, 10));

    results.OnCmdMsg(CBaseView::ID_ANNOTATION_DELETE_ALL, nullptr);
    EXPECT_TRUE(Data().m_addIns.IsEmpty());
    EXPECT_TRUE(Data().m_annotations.IsEmpty());
    EXPECT_EQ(Data().m_images.GetSize(), 1);
    // Comparing the whole list checks that the views are told once, not once for each list
    // emptied.
    EXPECT_EQ(doc.hints, std::vector<int>{HINT_ADDINS_DELETED});

    setup.OnCmdMsg(CBaseView::ID_IMAGE_DELETE_ALL, nullptr);
    EXPECT_TRUE(Data().m_addInsExtra.IsEmpty());
    EXPECT_TRUE(Data().m_images.IsEmpty());
}

// The sixteen commands: '0' disabled, '1' enabled, 'c' enabled and checked, 'X' disabled
// and checked. Order: annotation Add, Edit, Delete, Delete all, Vert, Horz, Lock; image
// Add, Del, Del All, Save, Vert, Horz, Lock; Open tutorial, Set URL.
TEST_F(BaseViewTest, CommandStatesUnderTheThreeLocks)
{
    // The order has to match the strings below: characters 0 to 6 are the annotation commands, 7
    // to 13 the image commands, and 14 and 15 the tutorial ones.
    const UINT ids[16] = {
        CBaseView::ID_ANNOTATION_ADD,
        CBaseView::ID_ANNOTATION_EDIT,
        CBaseView::ID_ANNOTATION_DELETE,
        CBaseView::ID_ANNOTATION_DELETE_ALL,
        CBaseView::ID_ANNOTATION_ALIGN_VERT,
        CBaseView::ID_ANNOTATION_ALIGN_HORZ,
        CBaseView::ID_ANNOTATION_LOCK,
        CBaseView::ID_IMAGE_ADD,
        CBaseView::ID_IMAGE_DELETE,
        CBaseView::ID_IMAGE_DELETE_ALL,
        CBaseView::ID_IMAGE_SAVE,
        CBaseView::ID_IMAGE_ALIGN_VERT,
        CBaseView::ID_IMAGE_ALIGN_HORZ,
        CBaseView::ID_IMAGE_LOCK,
        CBaseView::ID_TUTORIAL_OPEN,
        CBaseView::ID_TUTORIAL_SET_URL,
    };
    struct Case {
        const char* what;
        bool items, selected, url;
        int lockSetup, lockAnnotations, lockImages;
        // Adjacent literals join into one string of 16 characters, one for each id; they are split
        // by group for reading.
        const char* expected;
    };
    // Edit and Delete need an item to exist, aligning needs one to be selected. A kind's own lock
    // turns off its other commands, except that saving a picture stays possible since it changes
    // nothing. The setup lock turns off aligning and the lock commands, so with all three locks
    // set the lock commands are checked but cannot be undone.
    const Case cases[] = {
        {"empty", false, false, false, 0, 0, 0,
         "1000001"
         "1000001"
         "01"},
        {"items, none selected", true, false, true, 0, 0, 0,
         "1111001"
         "1111001"
         "11"},
        {"items selected", true, true, true, 0, 0, 0,
         "1111111"
         "1111111"
         "11"},
        {"annotations locked", true, true, true, 0, 1, 0,
         "000000c"
         "1111111"
         "11"},
        {"images locked", true, true, false, 0, 0, 1,
         "1111111"
         "000100c"
         "01"},
        {"setup locked", true, true, true, 1, 0, 0,
         "1111000"
         "1111000"
         "11"},
        {"all three", true, true, true, 1, 1, 1,
         "000000X"
         "000100X"
         "11"},
    };
    for (const Case& c : cases) {
        Data().m_annotations.RemoveAll();
        Data().m_addInsExtra.RemoveAll();
        if (c.items) {
            // One note in the results view's list, one picture in the setup view's.
            Data().m_annotations.Add(Note(10, 10));
            // The items are split between the views on purpose. Both views are then expected to
            // give the same string, so a state has to be worked out from both views' lists.
            Data().m_addInsExtra.Add(Picture(10, 10));
            Data().m_annotations.GetAt(0)->selected = c.selected;
            Data().m_addInsExtra.GetAt(0)->selected = c.selected;
        }
        Data().m_strTutorialURL = c.url ? QStringLiteral("https://example.org/axon") : QString();
        Data().m_bLockSetup = c.lockSetup;
        Data().m_bLockAnnotations = c.lockAnnotations;
        Data().m_bLockImages = c.lockImages;
        // The casts give the two different view classes a common type for the list.
        for (CBaseView* view : {static_cast<CBaseView*>(&setup), static_cast<CBaseView*>(&results)}) {
            QString got;
            for (UINT id : ids) {
                const CommandState s = StateOf(*view, id);
                EXPECT_TRUE(s.known) << id;
                // The check mark is looked at first: a checked command gives 'c' or 'X', an
                // unchecked one '1' or '0'.
                got += s.check ? (s.enabled ? 'c' : 'X') : (s.enabled ? '1' : '0');
            }
            EXPECT_EQ(got, QString::fromLatin1(c.expected)) << c.what << (view == &setup ? " setup" : " results");
        }
    }
}

// Locked notes can no longer be moved or deleted, so none may stay selected, in the other view's
// list either. The picture is selected as well to show that the other kind is left alone.
TEST_F(BaseViewTest, LockingAnnotationsDeselectsThemInBothLists)
{
    Data().m_addIns.Add(Note(10, 10));
    Data().m_annotations.Add(Note(10, 10));
    Data().m_images.Add(Picture(10, 10));
    for (CAddInList* list : {&Data().m_addIns, &Data().m_annotations, &Data().m_images})
        list->GetAt(0)->selected = 1;
    setup.OnCmdMsg(CBaseView::ID_ANNOTATION_LOCK, nullptr);
    EXPECT_EQ(Data().m_bLockAnnotations, 1);
    EXPECT_EQ(Data().m_addIns.GetAt(0)->selected, 0);
    EXPECT_EQ(Data().m_annotations.GetAt(0)->selected, 0);
    EXPECT_EQ(Data().m_images.GetAt(0)->selected, 1);
    // The same command toggles, so the second call unlocks.
    setup.OnCmdMsg(CBaseView::ID_ANNOTATION_LOCK, nullptr);
    EXPECT_EQ(Data().m_bLockAnnotations, 0);
}

// A double click on a note opens the same dialog as adding one. An empty text there removes the
// note and marks the document modified, whereas an empty text for a new note just adds nothing.
TEST_F(BaseViewTest, EditingANoteToEmptyTextDeletesIt)
{
    Data().m_addIns.Add(Note(100, 100));
    AnswerAnnotation(QString());
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(103, 103), QPointF(setup.mapToGlobal(QPoint(103, 103))),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&setup, &dbl);
    EXPECT_TRUE(Data().m_addIns.IsEmpty());
    EXPECT_TRUE(doc.modified);
}

// Found by fuzzing: a 43-byte GIF declaring 3328 x 18505 pixels. A picture is refused
// from the size it declares, before it is decoded.
TEST_F(BaseViewTest, PicturesBeyondTheLargestAreRefusedWithTheirSize)
{
    QTemporaryDir dir;
    const struct {
        int width, height;
    } sizes[] = {{3328, 18505}, {4097, 4097}};
    for (const auto& size : sizes) {
        const QString path = dir.filePath(QStringLiteral("large.gif"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The file merely declares its size, so the test needs no large picture. It is closed
        // before the click that makes the view read it.
        f.write(testsupport::GifDeclaring(size.width, size.height));
        f.close();
        // Armed again in each round, because the click uses up the mode even when the picture is
        // refused.
        AddInClickMode = CLICK_ADD_IMAGE;
        ui.AnswerFile(path);
        ui.ExpectMessage(QStringLiteral("The picture is %1 x %2 pixels; a picture may have at most 16,777,216 pixels "
                                        "(4096 x 4096).")
                             .arg(size.width)
                             .arg(size.height));
        Press(&results, {100, 100});
        EXPECT_EQ(ui.messages.back().Icon(), UINT(MB_ICONSTOP));
        EXPECT_TRUE(Data().m_images.IsEmpty());
    }
}

// The picture is saved by the same click a user would make, once small enough to fit in the
// writer's buffer and once larger. A failed write can show up at different moments in the two
// cases, and the old file must survive both.
TEST_F(BaseViewTest, AnImageSavedOnAFullDiskKeepsTheOldFile)
{
    QTemporaryDir dir;
    // A plain picture compresses to a few bytes; noise stays larger than the writer's buffer.
    QImage plain(40, 24, QImage::Format_RGB32);
    plain.fill(Qt::red);
    QImage noise(120, 120, QImage::Format_RGB32);
    // A fixed seed gives the same noise in each run. The 120 x 120 pixels hold 43,200 bytes of
    // colour that hardly compress.
    QRandomGenerator random(7);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, 0xFF000000u | random.generate());
    const struct {
        bool large;
        const QImage& image;
        // The click that adds a picture centres it here, and the same point picks it for saving.
        // The two pictures span x 80 to 119 and 240 to 359, so neither hides the other.
        QPoint at;
    } cases[] = {{false, plain, {100, 100}}, {true, noise, {300, 150}}};
    for (const auto& c : cases) {
        const QString source = dir.filePath(QStringLiteral("source.png"));
        ASSERT_TRUE(c.image.save(source));
        AddInClickMode = CLICK_ADD_IMAGE;
        ui.AnswerFile(source);
        Press(&results, c.at);
        // The document holds the picture by now, so the file is no longer needed when the disk
        // check works in the same folder.
        QFile::remove(source);
        testsupport::ExpectFullDiskKeepsOldFile(dir.path(), QStringLiteral("copy.png"), c.large, true,
                                                [this, &c](const QString&) {
                                                    // The helper runs this as the save. A click returns
                                                    // no success value to compare, hence kNoResult.
                                                    AddInClickMode = CLICK_SAVE_IMAGE;
                                                    Press(&results, c.at);
                                                    return testsupport::kNoResult;
                                                });
    }
}

// Goes through a refused file, a good one, a save and a failed save. The mode is armed before each
// click, since each click uses it up.
TEST_F(BaseViewTest, ImagesAddedFromFilesAndSavedAsPng)
{
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("axon.png"));
    QImage picture(40, 24, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(png));
    const QString broken = dir.filePath(QStringLiteral("broken.png"));
    {
        // The inner block closes the file at its end, so the bytes are on the disk before the view
        // tries to load them.
        QFile f(broken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
    }

    AddInClickMode = CLICK_ADD_IMAGE;
    ui.AnswerFile(broken);
    ui.ExpectMessage(QStringLiteral("Failed to load image file"));
    Press(&results, {100, 100});
    EXPECT_EQ(ui.messages.back().Icon(), UINT(MB_ICONSTOP));
    EXPECT_TRUE(Data().m_images.IsEmpty());

    AddInClickMode = CLICK_ADD_IMAGE;
    ui.AnswerFile(png);
    Press(&results, {100, 100});
    ASSERT_EQ(Data().m_images.GetSize(), 1);
    // The picture is 40 x 24, so the corners are 100 - 20 = 80 and 100 - 12 = 88, then 120 and
    // 112. The later clicks at (90, 95) fall inside it.
    EXPECT_EQ(Data().m_images.GetAt(0)->GetRect(), CRect(80, 88, 120, 112)); // centred on the click
    EXPECT_EQ(ui.fileRequests.back().filter,
              QStringLiteral("img files (bmp,png,jpg,gif,tif) | *.bmp;*.png;*.jpg;*.gif;*.tif;*.jpeg||"));

    AddInClickMode = CLICK_SAVE_IMAGE;
    const QString saved = dir.filePath(QStringLiteral("copy.png"));
    ui.AnswerFile(saved);
    Press(&results, {90, 95});
    EXPECT_TRUE(ui.fileRequests.back().overwritePrompt);
    EXPECT_EQ(ui.fileRequests.back().defaultExt, QStringLiteral("png"));
    // Reading the file back checks the real result. PNG loses nothing, so the colour has to match
    // exactly.
    EXPECT_EQ(QImage(saved).pixelColor(5, 5), QColor(Qt::red));

    AddInClickMode = CLICK_SAVE_IMAGE;
    // The folders do not exist, so the file cannot be created and the failure has to reach the
    // user as a message.
    ui.AnswerFile(dir.filePath(QStringLiteral("no/such/folder/x.png")));
    ui.ExpectMessage(QStringLiteral("Unable to save image."));
    Press(&results, {90, 95});
}

// The menu is built without being opened, from the clicked point, the items present and the locks.
// An item's own commands need the click to be on it; deleting all needs just one item of that
// kind.
TEST_F(BaseViewTest, TheContextMenuOffersWhatTheClickAllows)
{
    // Flattens the menu to its texts, with "-" for a separator, so that content and order are
    // compared together.
    auto texts = [](const MenuItem& menu) {
        QStringList t;
        for (const MenuItem& item : menu.items)
            t << (item.IsSeparator() ? QStringLiteral("-") : item.text);
        return t;
    };
    EXPECT_EQ(texts(setup.BuildAddInMenu(CPoint(300, 10))), QStringList()); // outside the add rectangle
    EXPECT_EQ(texts(setup.BuildAddInMenu(CPoint(10, 10))), (QStringList{"Add annotation", "Add image"}));

    Data().m_addIns.Add(Note(20, 20));
    Data().m_addInsExtra.Add(Picture(100, 100));
    EXPECT_EQ(texts(setup.BuildAddInMenu(CPoint(22, 22))),
              (QStringList{"Add annotation", "Edit annotation", "Del annotation", "-", "Del all annotation",
                           "Add image", "-", "Del all image"}));
    Data().m_bLockAnnotations = 1;
    // The annotation lock removes its whole group, although a note still exists. Building the menu
    // also stores the clicked point, checked below.
    EXPECT_EQ(texts(setup.BuildAddInMenu(CPoint(105, 105))),
              (QStringList{"Add image", "Save image", "Del image", "-", "Del all image"}));
    EXPECT_EQ(setup.m_ptClick, CPoint(105, 105));
}

TEST_F(BaseViewTest, TheTutorialLinkIsSetBehindThePasswordAndOpenedOnlyWhenSafe)
{
    // No password: the notice offers one; "Yes" opens the set-password dialog.
    ui.ScriptDialog([](CDialog&) { return IDOK; });
    // Queued second, so it answers the URL dialog that follows the password step. The checks
    // inside run when that dialog opens.
    ui.ScriptDialog([](CDialog& d) {
        auto& edit = dynamic_cast<CSingleEdit&>(d);
        EXPECT_EQ(edit.m_strCaption, QStringLiteral("Tutorial URL"));
        EXPECT_FALSE(edit.m_strLabel.isEmpty());
        edit.m_strText = QStringLiteral("https://example.org/squid");
        return IDOK;
    });
    setup.OnCmdMsg(CBaseView::ID_TUTORIAL_SET_URL, nullptr);
    EXPECT_EQ(doc.setPasswordCalls, 1);
    EXPECT_EQ(Data().m_strTutorialURL, QStringLiteral("https://example.org/squid"));

    results.OnCmdMsg(CBaseView::ID_TUTORIAL_OPEN, nullptr);
    EXPECT_EQ(ui.opened, QStringList{"https://example.org/squid"});

    // A wrong password changes nothing.
    doc.passwordAnswer = 0;
    // No answer is queued for the URL dialog this time: the refused password has to stop the
    // command before it.
    setup.OnCmdMsg(CBaseView::ID_TUTORIAL_SET_URL, nullptr);
    EXPECT_EQ(Data().m_strTutorialURL, QStringLiteral("https://example.org/squid"));

    // A program named in a file is never started.
    Data().m_strTutorialURL = QStringLiteral("file:///usr/bin/rm");
    // The notice is answered with OK, and still nothing may be opened: the count below stays at
    // the one link opened before.
    ui.AnswerMessage(IDOK);
    results.OnCmdMsg(CBaseView::ID_TUTORIAL_OPEN, nullptr);
    EXPECT_EQ(ui.opened.size(), 1);
}

// The layout extent belongs to the document, so resizing a view must not change it by itself.
// UpdateClientSize is the step that copies the view's size into the data.
TEST_F(BaseViewTest, TheClientSizeBecomesTheLayoutExtent)
{
    setup.resize(333, 222);
    QCoreApplication::processEvents();
    EXPECT_EQ(Data().m_nLayoutWidth, 200); // a resize alone leaves the data's extent
    setup.UpdateClientSize();
    EXPECT_EQ(Data().m_nLayoutWidth, 333);
    EXPECT_EQ(Data().m_nLayoutHeight, 222);
    EXPECT_EQ(setup.GetVisibleLayoutRect(), CRect(0, 0, 333, 222));
}

// Mouse positions are relative to the visible part, items to the whole layout. The view is 300
// high in an extent of 1000, so scrolling stops at 1000 - 300 = 700 however much is asked for.
TEST_F(BaseViewTest, HitsAndPlacementsFollowTheScrollPosition)
{
    setup.SetScrollSizes(CSize(400, 1000));
    setup.ScrollToPosition(CPoint(0, 500));
    EXPECT_EQ(setup.GetScrollPosition(), CPoint(0, 500));
    setup.ScrollToPosition(CPoint(0, 5000)); // no further than the extent
    EXPECT_EQ(setup.GetScrollPosition(), CPoint(0, 700));
    Data().m_addInsExtra.Add(Picture(50, 750));
    // The picture is not selected yet, so the key is not used and the picture stays where the
    // following click expects it.
    EXPECT_TRUE(SendKey(&setup, Qt::Key_Down) == false);
    Drag(&setup, {52, 52}, {53, 53}); // layout (52, 752): on the picture, which a short click selects
    EXPECT_EQ(Data().m_addInsExtra.GetAt(0)->selected, 1);
}

} // namespace
