// The add-ins of the scope and the views: annotations, datum lines and cursors, trace
// labels and images, in their archive form, drawn, placed and dragged.
#include "ScopeTestSupport.h"

#include "scope/DatumLine.h"
#include "scope/TraceID.h"
#include "views/Annotation.h"
#include "views/ImageAddIn.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

using namespace scopetest;

namespace {

// A 2 x 1 PNG, red then blue, as the PNG format lays it out (8-bit RGB, one filter byte).
const char* const kPngHex = "89 50 4E 47 0D 0A 1A 0A 00 00 00 0D 49 48 44 52 00 00 00 02 00 00 00 01 08 02 00 00 00"
                            "7B 40 E8 DD 00 00 00 0D 49 44 41 54 78 9C 63 F8 CF 00 04 FF 01 07 00 01 FF E2 23 9E"
                            "59 00 00 00 00 49 45 4E 44 AE 42 60 82";

// A face name as 32 UTF-16 units, padded with NULs.
QByteArray FaceUnits(const QString& face)
{
    // The first four bytes from WideString precede the characters and are dropped, because the
    // font record has a fixed size and no length. "DejaVu Sans" gives 22 bytes, followed by 42
    // zeros; a face of more than 32 units would not fit.
    QByteArray b = WideString(face).mid(4);
    b.append(QByteArray(64 - b.size(), '\0'));
    return b;
}

QByteArray AddInPart(const char* xy, const QString& name, int param)
{
    // xy is the position as two little-endian 32-bit floats in dialog units, so "00 00 A0 41" is
    // 20.0. The 1234 at the end closes the base part and has to match where the reader stops.
    return I32(1) + Hex(xy) + WideString(name) + I32(-1) + I32(param) + I32(1234);
}

// A list of an annotation "Hi" at (40, 24), a vertical line at x 100 and a 2 x 1 picture
// at (10, 20). Positions in dialog units of 8 x 16 base units: x * 4 / 8, y * 8 / 16.
QByteArray AnnotationRecord()
{
    // FF FF announces a class that appears for the first time in the archive; its schema, the
    // length of its name and the name follow. Here 0B 00 stands for the 11 letters of the name.
    // The row of numbers further down is the font: height, width, two angles, weight, eight single
    // bytes and the face.
    return Hex("FF FF 01 00 0B 00 43 41 6E 6E 6F 74 61 74 69 6F 6E") // "CAnnotation"
           + AddInPart("00 00 A0 41  00 00 40 41", QStringLiteral("Hi"), 0) + WideString(QStringLiteral("Annotation")) +
           I32(0)            // version
           + I32(0x00FF0000) // blue text
           + I32(DT_CENTER)  // format
           + I32(-16) + I32(0) + I32(0) + I32(0) + I32(700) + Hex("00 00 00 00 00 00 00 00") +
           FaceUnits(QStringLiteral("DejaVu Sans")) + I32(1234);
}

QByteArray ListFixture()
{
    // The word 03 00 is the number of elements. Each class occurs once, so each element carries
    // its full class name. The 70 in front of the picture is the length of the PNG in bytes and
    // must change along with kPngHex.
    return I32(0) + Hex("03 00") + AnnotationRecord() +
           Hex("FF FF 01 00 0E 00 43 56 65 72 74 44 61 74 75 6D 4C 69 6E 65") // "CVertDatumLine"
           + AddInPart("00 00 48 42  00 00 00 00", QString(), 10) +
           Hex("FF FF 01 00 0B 00 43 49 6D 61 67 65 41 64 64 49 6E") // "CImageAddIn"
           + AddInPart("00 00 A0 40  00 00 20 41", QString(), 0) + WideString(QStringLiteral("Start ImageAddIn")) +
           I32(0) + I32(70) + Hex(kPngHex) + WideString(QStringLiteral("End ImageAddIn")) + I32(1234);
}

// Sets up a display whose frame is 200 x 100 pixels with its corner at (20, 10); the coordinates
// expected in the tests follow from it.
class AddInKindsTest : public ScopeTest {
protected:
    AddInKindsTest()
    {
        display.ScopeFrame = CRect(20, 10, 220, 110);
        view.data = &data;
    }
    FakeScopeView view;
    CScopeData data;
    CScopeDisplay display; // the view's that shows the lines; no readouts until it has one
};

TEST_F(AddInKindsTest, ListOfAnAnnotationADatumLineAndAnImage)
{
    CAddInList list;
    CArchive in(ListFixture());
    list.Serialize(in);
    // Checks that the readers took exactly the bytes of their records, none left over.
    EXPECT_TRUE(in.AtEnd());
    ASSERT_EQ(list.GetSize(), 3);

    auto* note = dynamic_cast<CAnnotation*>(list.GetAt(0));
    ASSERT_NE(note, nullptr);
    // From dialog units back to pixels: 20.0 * 8 / 4 = 40 across and 12.0 * 16 / 8 = 24 down.
    EXPECT_EQ(note->x, 40);
    EXPECT_EQ(note->y, 24);
    EXPECT_EQ(note->name, QStringLiteral("Hi"));
    EXPECT_EQ(note->textColour, RGB(0, 0, 255));
    EXPECT_EQ(note->format, UINT(DT_CENTER));
    EXPECT_EQ(note->font.lfHeight, -16);
    EXPECT_EQ(note->font.lfWeight, 700);
    EXPECT_EQ(note->font.FaceName(), QStringLiteral("DejaVu Sans"));
    EXPECT_GT(note->width, 0); // measured when read
    // A negative lfHeight of -16 asks for characters 16 pixels high, so a line of text cannot be
    // lower than that.
    EXPECT_GE(note->height, 16);

    auto* line = dynamic_cast<CVertDatumLine*>(list.GetAt(1));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->x, 100);
    EXPECT_EQ(line->param, 10);

    auto* picture = dynamic_cast<CImageAddIn*>(list.GetAt(2));
    ASSERT_NE(picture, nullptr);
    // The size comes from the picture itself: 2 x 1 pixels from (10, 20), with right and bottom
    // outside.
    EXPECT_EQ(picture->GetRect(), CRect(10, 20, 12, 21));
    ASSERT_TRUE(picture->image && !picture->image->isNull());
    EXPECT_EQ(picture->image->pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(picture->image->pixel(1, 0), qRgb(0, 0, 255));

    // Written again: the same bytes up to the PNG, which another encoder may lay out otherwise.
    CArchive out;
    list.Serialize(out);
    const qsizetype png = ListFixture().indexOf(Hex(kPngHex));
    // The comparison ends four bytes before the PNG, because those four hold its length, which
    // changes with the encoder as well.
    EXPECT_EQ(ToHex(out.Buffer().left(png - 4)), ToHex(ListFixture().left(png - 4)));

    CAddInList again;
    CArchive back(out.Buffer());
    again.Serialize(back);
    ASSERT_EQ(again.GetSize(), 3);
    // The picture is compared by its pixels. Both sides are brought to one format, since decoding
    // may yield different ones.
    const QImage reread = static_cast<CImageAddIn*>(again.GetAt(2))->image->convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(reread, picture->image->convertToFormat(QImage::Format_RGB32));
}

TEST_F(AddInKindsTest, AnElementThatIsNoAddInFailsTheLoad)
{
    CAddInList list;
    CArchive in(I32(0) + Hex("01 00  FF FF 01 00 09 00 43 44 61 74 54 72 61 63 65") // "CDatTrace"
                + I32(0) + I32(0) + I32(0) + I32(0) + WideString(QString()) + I32(0) + I32(1234));
    // The class named in the record is not an add-in, so the load must throw, and the list must
    // not keep a half-read element.
    EXPECT_EQ(CauseOf([&] { list.Serialize(in); }), CArchiveException::badClass);
    EXPECT_EQ(list.GetSize(), 0);
}

TEST_F(AddInKindsTest, AnnotationRecordsOldAndTooNew)
{
    // The older record: the add-in's position only, the text after the colour, a
    // one-byte face name; the alignment keeps its value.
    FileVersion = 1;
    CAnnotation old;
    // Set beforehand, since the old record has no alignment field; reading it must leave this
    // value in place.
    old.format = DT_RIGHT;
    // The colour 0x0000FF has its low byte set and is therefore red. The first of the eight single
    // bytes is the italic flag, and "Arial" with 27 zeros fills the 32 bytes of the face.
    CArchive in(Hex("00 00 A0 41  00 00 40 41") + I32(1234) + NarrowString("Annotation") + I32(0x0000FF) +
                NarrowString("Old") + I32(-12) + I32(0) + I32(0) + I32(0) + I32(400) + Hex("01 00 00 00 00 00 00 00") +
                QByteArray("Arial").append(QByteArray(27, '\0')) + I32(1234));
    old.Serialize(in);
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(old.name, QStringLiteral("Old"));
    EXPECT_EQ(old.textColour, RGB(255, 0, 0));
    EXPECT_EQ(old.format, UINT(DT_RIGHT));
    EXPECT_EQ(old.font.FaceName(), QStringLiteral("Arial"));
    EXPECT_EQ(old.font.lfItalic, 1);
    // The old form takes another path through the reader, which has to measure the text too.
    EXPECT_GT(old.width, 0);

    FileVersion = kCurrentFileVersion;
    // Read with FileVersion back at the current value, because Serialize chooses the form of the
    // record by that shared variable.
    CAnnotation newer;
    // Version 1 stands where the fixture above has 0. The data ends right behind it, so the
    // version has to be refused before the reader asks for more.
    CArchive v1(AddInPart("00 00 00 00  00 00 00 00", QStringLiteral("x"), 0) +
                WideString(QStringLiteral("Annotation")) + I32(1));
    EXPECT_EQ(CauseOf([&] { newer.Serialize(v1); }), CArchiveException::tooNewVersion);
}

TEST_F(AddInKindsTest, AnnotationIsMeasuredAndPlacedAboveTheClick)
{
    LOGFONT lf;
    lf.lfHeight = -14;
    CAnnotation note(QStringLiteral("Resting\npotential"), lf, RGB(0, 128, 0), DT_CENTER);
    // One pixel is enough, as DT_CALCRECT measures without drawing.
    QImage scratch = WhiteImage(1, 1);
    CDC dc(scratch);
    dc.SelectObject(FontFromLogFont(lf));
    CRect measured(0, 0, 0, 0);
    // Measuring the same text with the same font and alignment gives the size to expect; the line
    // break makes it two lines.
    dc.DrawText(note.name, measured, DT_CENTER | DT_CALCRECT);
    EXPECT_EQ(note.GetSize(), measured.Size());
    // Started at -1 so that a margin left unwritten would show.
    int top = -1, bottom = -1, left = -1, right = -1;
    note.GetMargins(top, bottom, left, right);
    // The margins are the distances from the click to the edges of the item. A full height above,
    // nothing below and half the width on either side put the text centred on top of the click.
    EXPECT_EQ(top, note.height);
    EXPECT_EQ(bottom, 0);
    EXPECT_EQ(left, note.width / 2);
    EXPECT_EQ(right, note.width / 2);

    QImage image = WhiteImage(200, 100);
    CDC on(image);
    note.SetPos(20, 30);
    note.Draw(on, 0);
    // Painting has to be finished before the pixels of the image are read.
    on.EndPainting();
    const Pixels ink = Ink(image);
    ASSERT_FALSE(ink.empty());
    for (const auto& [x, y] : ink) {
        EXPECT_TRUE(note.GetRect().PtInRect(CPoint(x, y))) << x << "," << y;
        const COLORREF c = At(image, x, y);
        // Where a glyph covers half a pixel, (0, 128, 0) mixes with white to about (127, 191,
        // 127), so green is never below red.
        EXPECT_GE(GetGValue(c), GetRValue(c)); // green text, smoothed into the white
    }
    note.selected = 1;
    note.Draw(on, 0);
    on.EndPainting();
    EXPECT_EQ(At(image, note.x, note.y), RGB(0, 0, 0));
    // The far corner of the selection frame is one pixel inside right and bottom, which lie
    // outside the rectangle.
    EXPECT_EQ(At(image, note.x + note.width - 1, note.y + note.height - 1), RGB(0, 0, 0));
    // Draw must hand the device context back as it was, since other items are drawn with it
    // afterwards.
    EXPECT_EQ(on.GetCurrentPen(), CPen::Stock(BLACK_PEN));
    EXPECT_EQ(on.GetBkMode(), OPAQUE);
}

TEST_F(AddInKindsTest, VerticalLineRectanglesAndReadoutSide)
{
    CVertDatumLine line;
    line.m_pDisplay = &display;
    line.x = 100;
    EXPECT_EQ(line.param, 10);
    // The line is drawn 3 pixels right of its position, at 103. The hit area from 100 up to 107
    // therefore reaches 3 pixels to either side of it.
    EXPECT_EQ(line.GetHitRect(), CRect(100, 10, 107, 110));
    // The bare line needs 99 to 109, as the next check shows. The readout may lie on either side,
    // so 103 is taken off the left and added to the right: -4 and 212.
    EXPECT_EQ(line.GetRect(), CRect(-4, 10, 212, 110)); // widened by the readout (100 + 3)
    ShowTimeFlag = 0;
    // With the readout switched off the widening goes away. The flag is shared, so it is set back
    // before the rest of the test.
    EXPECT_EQ(line.GetRect(), CRect(99, 10, 109, 110));
    ShowTimeFlag = 1;
    // Placed with the click on the line itself: 3 pixels either side.
    const auto margins = [](const CAddIn& a) {
        int m[4] = {-1, -1, -1, -1};
        // The order is top, bottom, left, right: a vertical line has margins across, a horizontal
        // one up and down.
        a.GetMargins(m[0], m[1], m[2], m[3]);
        return std::vector<int>(m, m + 4);
    };
    EXPECT_EQ(margins(line), (std::vector<int>{0, 0, 3, 3}));
    EXPECT_EQ(margins(CHorzDatumLine()), (std::vector<int>{3, 3, 0, 0}));
    CHorzDatumLine horz;
    horz.m_pDisplay = &display;
    horz.y = 50;
    EXPECT_EQ(horz.GetHitRect(), CRect(20, 50, 220, 57));
    EXPECT_EQ(horz.GetRect(), CRect(20, 44, 220, 64)); // widened by the readout's height (0) + 5
    EXPECT_EQ(horz.labelWidth, 0);

    // Without a view: the line only.
    QImage bare = WhiteImage(240, 120);
    {
        // The inner block destroys the device context, and so ends the painting, before the image
        // is examined.
        CDC dc(bare);
        line.Draw(dc, 0);
    }
    Pixels expected;
    for (int y = 10; y < 110; ++y)
        expected.insert({103, y});
    // Compares the complete set of coloured pixels, so a stray dot elsewhere would fail as well:
    // column 103, rows 10 to 109.
    EXPECT_EQ(Ink(bare), expected);

    // With one: the readout right of the line, at the offset below the frame's top.
    display.pView = &view;
    QImage image = WhiteImage(240, 120);
    {
        CDC dc(image);
        line.Draw(dc, 0);
    }
    // The size of the readout is known after drawing, because Draw measures the text and stores it
    // in the line.
    EXPECT_GT(line.labelWidth, 0);
    EXPECT_GT(line.labelHeight, 0);
    for (const auto& [x, y] : Ink(image)) {
        if (x == 103)
            continue;
        EXPECT_GE(x, 106);
        // The frame's top at 10 plus the line's param of 10 gives the first row of the readout.
        EXPECT_GE(y, 20);
        EXPECT_LT(y, 20 + line.labelHeight);
    }

    // Two pixels left of the frame's right edge, the readout goes left of the line.
    CVertDatumLine right;
    right.m_pDisplay = &display;
    // The line itself falls on 218 with the frame ending at 220, so there is no room for text on
    // its right.
    right.x = 215;
    QImage edge = WhiteImage(240, 120);
    {
        CDC dc(edge);
        right.Draw(dc, 0);
    }
    for (const auto& [x, y] : Ink(edge)) {
        if (x != 218) {
            EXPECT_LT(x, 215) << x;
        }
    }
}

TEST_F(AddInKindsTest, SelectedLinesShowABlueTick)
{
    CVertDatumLine line;
    line.m_pDisplay = &display;
    line.x = 100;
    line.selected = 1;
    CHorzDatumLine horz;
    horz.m_pDisplay = &display;
    horz.y = 50;
    horz.selected = 1;
    QImage image = WhiteImage(240, 120);
    {
        CDC dc(image);
        line.Draw(dc, 0);
        horz.Draw(dc, 0);
    }
    // The tick crosses the line at 103, from 100 to at least 106, in rows 11 and 12 just below the
    // frame's top.
    EXPECT_EQ(At(image, 100, 11), RGB(0, 0, 255));
    EXPECT_EQ(At(image, 106, 12), RGB(0, 0, 255));
    EXPECT_EQ(At(image, 108, 11), RGB(255, 255, 255));
    EXPECT_EQ(At(image, 100, 13), RGB(255, 255, 255)); // 2 pixels wide
    // The horizontal line has the same tick turned on its side, in columns 21 and 22 at the left
    // edge of the frame.
    EXPECT_EQ(At(image, 21, 50), RGB(0, 0, 255));
    EXPECT_EQ(At(image, 22, 56), RGB(0, 0, 255));
    EXPECT_EQ(At(image, 60, 53), RGB(0, 0, 0)); // the line itself, 3 below the position
}

TEST_F(AddInKindsTest, HorizontalReadoutAboveOrBelowTheLine)
{
    display.pView = &view;
    // One line with room above it and one close to the frame's top at 10.
    for (int y : {60, 12}) {
        CHorzDatumLine line;
        line.m_pDisplay = &display;
        line.y = y;
        QImage image = WhiteImage(240, 140);
        {
            CDC dc(image);
            line.Draw(dc, 0);
        }
        const int h = line.labelHeight;
        ASSERT_GT(h, 0);
        // At y 12 the text would have to start at 10 - h, above the frame for any height, so it
        // goes below. At y 60 it fits as long as it is no higher than 48.
        const bool above = y - h - 2 >= display.ScopeFrame.top;
        EXPECT_EQ(above, y == 60);
        for (const auto& [x, py] : Ink(image)) {
            if (py == y + 3)
                continue;
            EXPECT_GE(x, 30); // plotLeft + param
            if (above) {
                EXPECT_LT(py, y - 2);
            } else {
                EXPECT_LT(py, y + h + 8);
            }
        }
        // The label rectangle is the one above the line in both cases, even when the text has been
        // drawn below.
        EXPECT_EQ(line.GetLabelRect(), CRect(30, y - h, 30 + line.labelWidth, y));
    }
}

TEST_F(AddInKindsTest, MeasurementAndThresholdCursors)
{
    display.pView = &view;
    CMeasureCursor red;
    red.m_pDisplay = &display;
    red.colour = RGB(255, 0, 0);
    red.x = 50;
    CMeasureCursor blue;
    blue.m_pDisplay = &display;
    blue.colour = RGB(0, 0, 255);
    blue.x = 150;
    CThreshCursor thresh;
    thresh.m_pDisplay = &display;
    thresh.colour = RGB(0, 160, 0);
    thresh.y = 80;
    QImage image = WhiteImage(240, 140);
    {
        CDC dc(image);
        red.Draw(dc, 0);
        // The second argument is the cursor's index, which moves its readout down so that the two
        // texts do not share a row.
        blue.Draw(dc, 1);
        thresh.Draw(dc, 2);
        EXPECT_EQ(dc.GetCurrentPen(), CPen::Stock(BLACK_PEN));
    }
    EXPECT_EQ(At(image, 53, 15), RGB(255, 0, 0));
    EXPECT_EQ(At(image, 153, 15), RGB(0, 0, 255));
    EXPECT_EQ(At(image, 100, 83), RGB(0, 160, 0));
    // The readouts: red from 20 below the frame's top, blue a line lower.
    int redTop = 1000, blueTop = 1000;
    for (const auto& [x, y] : Ink(image)) {
        // Looks for the highest coloured pixel to the right of each cursor. Row 83 is left out
        // because the threshold line runs through both strips, and the red strip ends before the
        // blue cursor at 153.
        if (x > 56 && x < 140 && y != 83)
            redTop = std::min(redTop, y);
        if (x > 156 && y != 83)
            blueTop = std::min(blueTop, y);
    }
    EXPECT_GE(redTop, 30);
    EXPECT_GE(blueTop, 30 + red.labelHeight);
    // The threshold line has no readout: its row holds only the line.
    for (int x = 20; x < 220; ++x) {
        // Row 82 is directly above the threshold line at 83. The two columns left out are where
        // the vertical cursors cross it.
        if (x != 53 && x != 153) {
            EXPECT_EQ(At(image, x, 82), RGB(255, 255, 255)) << x;
        }
    }
}

// Three vertical lines at 50, 80 and 120 and a horizontal one at 40. The display has no view here,
// so nothing measures a readout and the tests set label sizes by hand.
class DatumDragTest : public AddInKindsTest {
protected:
    DatumDragTest()
    {
        for (int x : {50, 80, 120}) {
            auto line = std::make_unique<CVertDatumLine>();
            line->x = x;
            vert.Add(std::move(line));
        }
        auto horz1 = std::make_unique<CHorzDatumLine>();
        horz1->y = 40;
        horz.Add(std::move(horz1));
        LendDisplay(vert, &display);
        LendDisplay(horz, &display);
    }
    int X(int i) { return vert.GetAt(i)->x; }
    CVertDatumList vert;
    CHorzDatumList horz;
    // The frame widened by 3 pixels to the left and right, the distance between a line's position
    // and where it is drawn.
    const CRect clip = CRect(17, 10, 223, 110);
};

TEST_F(DatumDragTest, DraggingOneLineOrAllOfThem)
{
    int index = -1;
    // 70 lies between the hit areas 50 to 57 and 80 to 87, so there is nothing to drag.
    EXPECT_EQ(DragVertAddInXor(vert, &index, FALSE, 70, 50, clip, 0, 0), nullptr);
    auto drag = DragVertAddInXor(vert, &index, FALSE, 82, 50, clip, 0, 0);
    ASSERT_NE(drag, nullptr);
    EXPECT_EQ(index, 1);
    // From 82 to 92 the mouse has moved 10 to the right, so the feedback goes from 83 to 93. The
    // rectangle covers the old and the new place, and the 20 pixels downwards are ignored.
    EXPECT_EQ(drag->MoveTo(CPoint(92, 70)), CRect(83, 10, 94, 110)); // the dotted line from 83 to 93
    QImage feedback = WhiteImage(240, 120);
    {
        CDC dc(feedback);
        drag->DrawFeedback(dc);
    }
    EXPECT_EQ(At(feedback, 93, 10), RGB(0, 0, 0));       // white XOR white
    EXPECT_EQ(At(feedback, 93, 12), RGB(255, 255, 255)); // dotted
    // Moving draws feedback and nothing else; the line keeps its position until the drop.
    EXPECT_EQ(X(1), 80);
    const CRect changed = drag->Drop(CPoint(92, 70));
    EXPECT_EQ(X(0), 50);
    EXPECT_EQ(X(1), 90);
    EXPECT_EQ(X(2), 120);
    EXPECT_EQ(vert.GetAt(1)->y, 0); // only across
    CRect frame;
    // The area returned by Drop must contain the entire frame, so that intersecting the two gives
    // the frame itself.
    EXPECT_TRUE(frame.IntersectRect(changed, display.ScopeFrame) && frame == display.ScopeFrame);

    // TRUE moves the whole list by the distance of the one that was caught: from 122 to 117 is -5
    // for each line.
    auto all = DragVertAddInXor(vert, &index, TRUE, 122, 50, clip, 0, 0);
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(index, 2);
    all->Drop(CPoint(117, 50));
    EXPECT_EQ(X(0), 45);
    EXPECT_EQ(X(1), 85);
    EXPECT_EQ(X(2), 115);

    // Across the frame's edge the mouse stops at the clip.
    auto far = DragVertAddInXor(vert, nullptr, FALSE, 46, 50, clip, 0, 0);
    ASSERT_NE(far, nullptr);
    far->Drop(CPoint(-100, 50));
    // The mouse is held at the clip's left edge, 17, so the distance is 17 - 46 = -29 and the line
    // ends at 16 instead of far outside.
    EXPECT_EQ(X(0), 45 + 17 - 46);

    auto down = DragHorzAddInXor(horz, &index, FALSE, 100, 42, clip, 0, 0);
    ASSERT_NE(down, nullptr);
    down->Drop(CPoint(60, 62));
    // The distance of 20 counts downwards only; the 40 pixels to the left leave x at 0.
    EXPECT_EQ(horz.GetAt(0)->y, 60);
    EXPECT_EQ(horz.GetAt(0)->x, 0);
}

TEST_F(DatumDragTest, ReadoutsSlideAlongTheirLineWithinTheFrame)
{
    auto* line = static_cast<CVertDatumLine*>(vert.GetAt(1));
    line->labelWidth = 40;
    line->labelHeight = 12; // as drawn: the readout lies at (80, 20) to (120, 32)
    int index = -1;
    EXPECT_EQ(HitTestVertAddIns(vert, index, 100, 25, 0, 0), line);
    EXPECT_EQ(index, 1);
    // Row 35 is below the readout, which ends at 32. Pointing at the readout is a different hit
    // from pointing at the line.
    EXPECT_EQ(HitTestVertAddIns(vert, index, 100, 35, 0, 0), nullptr);

    auto drag = DragVertAddInFocus(vert, 100, 25, clip, 0, 0);
    ASSERT_NE(drag, nullptr);
    // Twenty pixels down puts the readout at 40 to 52, and the rectangle joins that with the old
    // 20 to 32. The sideways position stays.
    EXPECT_EQ(drag->MoveTo(CPoint(100, 45)), CRect(80, 20, 120, 52));
    drag->MoveTo(CPoint(100, 10)); // far above: the readout stops at the frame's top
    drag->Drop(CPoint(100, 10));
    // 15 pixels up would give a top of 5, above the frame's 10. It stops there, and param, counted
    // from the frame's top, becomes 0.
    EXPECT_EQ(line->param, 0);

    auto* horzLine = static_cast<CHorzDatumLine*>(horz.GetAt(0));
    horzLine->labelWidth = 50;
    horzLine->labelHeight = 12; // (30, 28) to (80, 40)
    EXPECT_EQ(HitTestHorzAddIns(horz, index, 35, 30, 0, 0), horzLine);
    auto slide = DragHorzAddInFocus(horz, 35, 30, clip, 0, 0);
    ASSERT_NE(slide, nullptr);
    slide->Drop(CPoint(222, 30)); // far right: stops at the frame's right edge
    // Moved by 187 the readout would end at 267. It is held at 220, so its left is 170, and param
    // counts from the frame's left edge at 20: 150.
    EXPECT_EQ(horzLine->param, 220 - 50 - 20);
    EXPECT_EQ(DragHorzAddInFocus(horz, 100, 100, clip, 0, 0), nullptr);
}

TEST_F(DatumDragTest, ALineDraggedAsAnItemFollowsItsDottedLine)
{
    // The general way into a drag has to find the line at 120 from a click at 121 and treat it
    // like the special functions above.
    auto drag = BeginItemDrag(vert, CPoint(121, 60), clip, CPoint());
    ASSERT_NE(drag, nullptr);
    drag->MoveTo(CPoint(131, 60));
    QImage feedback = WhiteImage(240, 120);
    {
        CDC dc(feedback);
        drag->DrawFeedback(dc);
    }
    // Moved by 10 the position is 130, and the feedback lies 3 pixels further right, as the line
    // will.
    EXPECT_EQ(At(feedback, 133, 10), RGB(0, 0, 0));
    drag->Drop(CPoint(131, 60));
    EXPECT_EQ(X(2), 130);
}

// Scope data that shows only its first trace.
class FirstTraceOnly : public CScopeData {
public:
    // Makes a label with index 1 belong to a hidden trace.
    bool IsTraceVisible(int trace) const override { return trace == 0; }
};

TEST_F(AddInKindsTest, TraceLabelsOnWhiteOutsideTheScopeArea)
{
    const QString name = QStringLiteral("Vm");
    const COLORREF colour = RGB(200, 0, 0);
    // The label is given the addresses of the name and the colour. Both are declared before it and
    // so outlive it.
    CTraceID label(&name, &colour, &display);
    EXPECT_GT(label.width, 0);
    const CRect area(0, 0, 100, 100);
    display.ScopeAreaRect = area;
    FirstTraceOnly shown;
    view.data = &shown;
    display.pView = &view;

    const auto draw = [&](int x, int index) {
        QImage image(160, 120, QImage::Format_RGB32);
        // Grey, neither white nor the label's colour, so that a white background painted by the
        // label can be told from an untouched one.
        image.fill(qRgb(230, 230, 230)); // the view's own background
        label.SetPos(x, 20);
        CDC dc(image);
        label.Draw(dc, index);
        dc.EndPainting();
        return image;
    };
    const QImage inside = draw(10, 0);
    // Completely within the scope area the text is drawn straight onto what is there, so the
    // corner stays grey.
    EXPECT_EQ(At(inside, 10, 20), RGB(230, 230, 230));
    bool red = false; // the trace's colour, smoothed at the glyphs' edges
    for (int y = 20; y < 20 + label.height; ++y)
        for (int x = 10; x < 10 + label.width; ++x)
            red |= GetRValue(At(inside, x, y)) > 150 && GetGValue(At(inside, x, y)) < 60;
    EXPECT_TRUE(red);

    // Starts at 90 and reaches past the area's right edge at 100, which is enough to give the
    // whole label a white background, including the part inside.
    const QImage across = draw(90, 0);
    EXPECT_EQ(At(across, 90, 20), RGB(255, 255, 255));

    const QImage hidden = draw(10, 1);
    EXPECT_EQ(At(hidden, 12, 25), RGB(230, 230, 230));
    // For a hidden trace nothing at all may be drawn, neither text nor background.
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 160; ++x)
            ASSERT_EQ(At(hidden, x, y), RGB(230, 230, 230));
}

TEST_F(AddInKindsTest, PictureIsPlacedCentredOnTheClick)
{
    // Odd sizes show how the halves are rounded: 101 / 2 is 50 and 51 / 2 is 25.
    QImage picture(101, 51, QImage::Format_ARGB32);
    picture.fill(qRgba(0, 0, 255, 255));
    picture.setPixel(0, 0, qRgba(255, 0, 0, 255));
    picture.setPixel(60, 30, qRgba(0, 255, 0, 128));
    // Its margins put the click at its centre.
    auto item = std::make_unique<CImageAddIn>(picture);
    int top = 0, bottom = 0, left = 0, right = 0;
    item->GetMargins(top, bottom, left, right);
    // The click is at (200, 100), so the corner goes to (150, 75). It is set before the item is
    // moved into the list, which owns it from then on.
    item->SetPos(200 - left, 100 - top);
    CAddInList images;
    images.Add(std::move(item));
    ASSERT_EQ(images.GetSize(), 1);
    auto* placed = static_cast<CImageAddIn*>(images.GetAt(0));
    EXPECT_EQ(placed->x, 150);
    EXPECT_EQ(placed->y, 75);
    EXPECT_EQ(placed->GetRect(), CRect(150, 75, 251, 126));

    // Stored and read again: the same pixels, position and size.
    CArchive out;
    images.Serialize(out);
    CAddInList read;
    CArchive in(out.Buffer());
    read.Serialize(in);
    ASSERT_EQ(read.GetSize(), 1);
    auto* back = static_cast<CImageAddIn*>(read.GetAt(0));
    // y 75 is 37.5 in dialog units; the stored float keeps the half, so the position returns
    // exactly.
    EXPECT_EQ(back->GetRect(), placed->GetRect());
    // PNG loses nothing, so even the half-transparent pixel has to come back with its alpha.
    EXPECT_EQ(back->image->convertToFormat(QImage::Format_ARGB32), picture);

    // Drawn with alpha blended; selected, with a black frame.
    QImage canvas = WhiteImage(400, 300);
    {
        CDC dc(canvas);
        back->selected = 1;
        back->Draw(dc, 0);
    }
    EXPECT_EQ(At(canvas, 200, 100), RGB(0, 0, 255));
    // This would be the red pixel at the picture's corner; the selection frame is drawn over it.
    EXPECT_EQ(At(canvas, 150, 75), RGB(0, 0, 0));
    // This is pixel (60, 30) of the picture, green with alpha 128 over white. Green stays at 255
    // and red falls to 255 * 127 / 255 = 127, with a little room for rounding.
    const COLORREF blended = At(canvas, 210, 105);
    EXPECT_NEAR(GetGValue(blended), 255, 1);
    EXPECT_NEAR(GetRValue(blended), 127, 2);
}

} // namespace
