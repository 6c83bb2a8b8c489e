// Pictures of traces, axes and every add-in kind, drawn as a scope view will draw them,
// for looking at.
#include "scope/ScopeTestSupport.h"
#include "shots/ShotsFolder.h"

#include "platform/BackingImage.h"
#include "scope/DatumLine.h"
#include "scope/TraceID.h"
#include "views/Annotation.h"
#include "views/ImageAddIn.h"
#include "views/ViewItem.h"

#include <QCoreApplication>
#include <QDir>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>
#include <cmath>
#include <memory>

using namespace scopetest;

namespace {

// A scope-like view: axes at the left, the frame with its traces, the cursors and the
// view's add-ins, drawn through a backing image; a drag's feedback over it.
class ShotView : public QWidget {
public:
    // The frame is 450 by 270 pixels; the 450.0 / 20000.0 scale used below rests on that width.
    // The renderer captures this, so the view must stay where it was built.
    ShotView() : backing(this)
    {
        resize(560, 330);
        display.ScopeFrame = CRect(90, 15, 540, 285);
        backing.SetRenderer([this](CDC& dc) { Render(dc); });
    }

    // Paints back to front: background, frame, time ruler, traces, then the add-ins, so cursors
    // and labels end up above the traces. Traces use coordinates relative to the frame, everything
    // else those of the widget.
    void Render(CDC& dc)
    {
        dc.FillSolidRect(CRect(0, 0, width(), height()), RGB(240, 240, 240));
        // A copy grown by one pixel, so the border lies around the trace area and not on it.
        CRect frame = display.ScopeFrame;
        frame.InflateRect(1, 1);
        dc.SelectStockObject(BLACK_PEN);
        dc.SelectStockObject(WHITE_BRUSH);
        dc.Rectangle(frame);
        const int row = display.ScopeFrame.bottom + 2;
        dc.MoveTo(display.ScopeFrame.left, row + 5);
        dc.LineTo(display.ScopeFrame.left, row);
        dc.LineTo(display.ScopeFrame.right, row);
        // In GDI, LineTo leaves out its end point, hence row + 6 here to match the left tick,
        // which starts at row + 5.
        dc.LineTo(display.ScopeFrame.right, row + 6);
        // The origin moves before the clip is set, so the clip rectangle starts at 0, 0. The old
        // origin is kept to be put back after the traces.
        const CPoint origin = dc.SetViewportOrg(display.ScopeFrame.left, display.ScopeFrame.top);
        dc.IntersectClipRect(CRect(0, 0, display.ScopeFrame.Width(), display.ScopeFrame.Height()));
        for (const auto& t : data.m_traces)
            t->Draw(dc, display, 0, 1 << 30, selected);
        dc.SetViewportOrg(origin.x, origin.y);
        // Lifts the clip, since add-ins may lie outside the frame: a label placed at y 290 is
        // below the frame's bottom at 285.
        dc.SelectClipRect(CRect());
        DrawItems(dc, data.m_images);
        DrawItems(dc, data.m_annotations);
        dc.SelectObject(CPen(PS_SOLID, 1, RGB(128, 128, 128)));
        // Done on each render, so items added since the last one have the display before they are
        // drawn.
        for (CAddInList* list :
             std::initializer_list<CAddInList*>{&data.m_vertDatumLines, &data.m_horzDatumLines, &labels, &cursors})
            LendDisplay(*list, &display);
        DrawItems(dc, data.m_vertDatumLines);
        DrawItems(dc, data.m_horzDatumLines);
        dc.SelectStockObject(BLACK_PEN);
        DrawItems(dc, labels);
        DrawItems(dc, cursors);
    }

    // Events are processed after show so that pending resizes reach the backing image before the
    // grab.
    void Save(const char* name)
    {
        show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(grab().save(ShotPath(name)));
    }

    CBackingImage backing;
    CScopeDisplay display;
    CScopeData data;
    CAddInList labels;
    CAddInList cursors;
    // Declared after the lists a drag is started from, so it is destroyed before them.
    std::unique_ptr<CAddInDrag> drag;
    // Counted from 0 and handed to each trace's Draw; -1 highlights no sweep.
    int selected = -1;

protected:
    // The feedback goes straight onto the widget after the backing image, so a moving drag needs
    // no new render of the scene.
    void paintEvent(QPaintEvent* e) override
    {
        QPainter p(this);
        backing.Paint(p, e->rect());
        if (drag) {
            CDC dc(p);
            drag->DrawFeedback(dc);
        }
    }
    void resizeEvent(QResizeEvent*) override { backing.Resize(size()); }
};

class ScopeScreenshots : public ScopeTest {
protected:
    // Left empty so that the base fixture's SetUp does not run.
    void SetUp() override {}

    // Three traces on two axes: a membrane potential in five sweeps, a step-style
    // current, and a gate with markers.
    void FillTraces(ShotView& view)
    {
        CScopeData& d = view.data;
        d.m_nAxisCount = 2;
        CAxisDescriptor desc[2];
        desc[0].bottom = -90;
        desc[0].top = 50;
        desc[0].caption = QStringLiteral("Vm (mV)");
        desc[1].bottom = -1;
        desc[1].top = 4;
        desc[1].caption = QStringLiteral("I (nA)");
        d.CreateAxes(2, &view, desc, CRect(0, 0, 80, 100), nullptr);
        // The two axis windows are stacked to fill the frame's height: 15 to 175 and 175 to 285.
        d.m_axes[0].GetWindow()->setGeometry(5, 15, 80, 160);
        d.m_axes[1].GetWindow()->setGeometry(5, 175, 80, 110);
        d.m_axes[1].m_bHighlighted = 1;
        // Axis windows are placed in widget coordinates but traces are drawn from the frame's top,
        // so the offset of 15 makes up the difference.
        for (CVertAxis& axis : d.m_axes)
            axis.m_nPixelOffset = view.display.ScopeFrame.top;
        d.AllocateTraces(3);
        const char* names[] = {"Vm", "Istim", "m"};
        for (int i = 0; i < 3; ++i) {
            // Traces keep pointers into the palette and the axes, so the axes must exist by now
            // and must not be moved while the traces are in use. Vm has the first axis to itself;
            // the other two share the second.
            d.Trace(i)->m_pColour = &d.m_crPalette[i == 0 ? 3 : i == 1 ? 8 : 2];
            d.Trace(i)->m_strName = QString::fromLatin1(names[i]);
            d.Trace(i)->m_pAxis = &d.m_axes[i == 0 ? 0 : 1];
        }
        // Set before any point is added, because AddPointAndDraw takes the display. At 0.0225
        // pixels a sample, about 44 samples share one pixel column.
        view.display.PixelsPerSample = 450.0 / 20000.0;
        for (int s = 0; s < 5; ++s) {
            CDatTrace& v = *d.Trace(0);
            v.StartSweep(-65.0);
            for (int k = 1; k < 20000; ++k) {
                const double t = k * 0.001;
                // A bell 100 high centred on 4 + 0.8 s, so sweep 0 peaks at t = 4 and sweep 4 at t
                // = 7.2. On the base of -65 the top comes near 35, inside the axis range of -90 to
                // 50.
                const double spike = t > 3 + s ? 100 * std::exp(-std::pow((t - 4 - s * 0.8) * 3, 2)) : 0;
                v.AddPointAndDraw(-65 + spike + 2 * std::sin(t * 13 + s), view.display);
            }
        }
        CDatTrace& current = *d.Trace(1);
        current.m_bStepStyle = 1;
        current.StartSweep(0.0);
        // Both bounds are strict: 2.0 holds for samples 3001 to 5999 and 3.0 for 9001 to 9399.
        for (int k = 1; k < 20000; ++k)
            current.AddPointAndDraw(k > 3000 && k < 6000 ? 2.0 : k > 9000 && k < 9400 ? 3.0 : 0.0, view.display);
        CDatTrace& gate = *d.Trace(2);
        gate.m_bMarkers = 1;
        gate.StartSweep(0.05);
        // Between multiples of 1000 the last value is repeated, read back from the sweep itself;
        // StartSweep supplies the first. The value is about 0.43 at k = 1000 and 2.44 at k =
        // 19000.
        for (int k = 1; k < 20000; ++k)
            gate.AddPointAndDraw(k % 1000 == 0 ? 0.05 + 2.5 * (1 - std::exp(-k / 6000.0)) : gate.GetSweep(0).back(),
                                 view.display);
        // Only every thousandth sample differs: the markers sit on the changes.
        for (auto& s : gate.m_sweeps) {
            // Keeps samples 0, 1000 and so on to 19000, so 20 of the 20000 remain and one index
            // step now stands for a thousand old ones.
            std::vector<float> sparse;
            for (size_t k = 0; k < s.size(); k += 1000)
                sparse.push_back(s[k]);
            s = sparse;
        }
    }
};

TEST_F(ScopeScreenshots, TracesAndAxes)
{
    ShotView view;
    FillTraces(view);
    view.display.PixelsPerSample = 450.0 / 20000.0;
    view.data.Trace(2)->m_bMarkers = 0;
    view.Save("scope-traces.png");
    // Index 2 is the third sweep, as the file name says.
    view.selected = 2;
    // Changing selected does not reach the backing image by itself. Sizing it away and back makes
    // it render again; without that the second picture could repeat the first.
    view.backing.Resize(QSize(1, 1));
    view.backing.Resize(view.size());
    view.Save("scope-traces-sweep-3-highlighted.png");
}

TEST_F(ScopeScreenshots, MarkersOnASparseTrace)
{
    ShotView view;
    FillTraces(view);
    // The dense traces are emptied because their 20000 samples would run far beyond the frame at
    // the scale set next.
    for (int i = 0; i < 2; ++i)
        view.data.Trace(i)->m_sweeps.clear();
    // 22.5 pixels a sample spreads the 20 kept samples over the 450 pixel frame.
    view.display.PixelsPerSample = 450.0 / 20.0;
    view.Save("scope-markers.png");
}

TEST_F(ScopeScreenshots, CursorsLabelsAnnotationsAndImages)
{
    // Declared before the view, so it outlives the display that points to it.
    FakeScopeView readouts;
    ShotView view;
    FillTraces(view);
    readouts.data = &view.data;
    view.display.pView = &readouts;
    readouts.time = QStringLiteral("t (ms): 7.250");
    readouts.value = QStringLiteral("Vm (mV): -41.300");
    const CRect area(5, 15, 540, 300);
    view.display.ScopeAreaRect = area;
    QFont labelFont;
    labelFont.setPixelSize(11);
    view.display.ScopeLabelFont = &labelFont;

    auto vert = std::make_unique<CVertDatumLine>();
    vert->x = 250;
    view.data.m_vertDatumLines.Add(std::move(vert));
    auto nearEdge = std::make_unique<CVertDatumLine>();
    // Ten pixels short of the frame's right edge at 540, too little room for the readout on that
    // side.
    nearEdge->x = 530;
    nearEdge->selected = 1;
    view.data.m_vertDatumLines.Add(std::move(nearEdge));
    auto horz = std::make_unique<CHorzDatumLine>();
    horz->y = 90;
    view.data.m_horzDatumLines.Add(std::move(horz));
    auto thresh = std::make_unique<CThreshCursor>();
    thresh->y = 60;
    thresh->colour = RGB(0, 160, 0);
    view.data.m_horzDatumLines.Add(std::move(thresh));
    auto red = std::make_unique<CMeasureCursor>();
    red->x = 170;
    red->colour = RGB(255, 0, 0);
    view.cursors.Add(std::move(red));
    auto blue = std::make_unique<CMeasureCursor>();
    blue->x = 330;
    blue->colour = RGB(0, 0, 255);
    view.cursors.Add(std::move(blue));

    for (int i = 0; i < 3; ++i) {
        // The label is given pointers to the trace's name and colour, so the traces must outlive
        // it; ShotView declares data before labels for the same order.
        auto label = std::make_unique<CTraceID>(&view.data.Trace(i)->m_strName, view.data.Trace(i)->m_pColour);
        label->SetPos(i == 2 ? 520 : 100 + 35 * i, i == 2 ? 290 : 245); // the last one partly outside
        view.labels.Add(std::move(label));
    }

    LOGFONT lf;
    lf.lfHeight = -15;
    lf.lfWeight = 700;
    lf.SetFaceName(QStringLiteral("DejaVu Sans"));
    auto note = std::make_unique<CAnnotation>(QStringLiteral("Action potential\nafter the second pulse"), lf,
                                              RGB(128, 0, 128), DT_CENTER);
    note->SetPos(360, 25);
    view.data.m_annotations.Add(std::move(note));
    auto selectedNote = std::make_unique<CAnnotation>(QStringLiteral("selected"), lf, RGB(0, 0, 0), DT_LEFT);
    selectedNote->SetPos(110, 200);
    selectedNote->selected = 1;
    view.data.m_annotations.Add(std::move(selectedNote));

    QImage picture(60, 40, QImage::Format_ARGB32);
    // Alpha 160 of 255 lets whatever lies beneath show through at a little over a third.
    picture.fill(qRgba(255, 200, 0, 160));
    {
        // The inner block ends the painter before the picture is handed to the add-in.
        QPainter p(&picture);
        p.setPen(QPen(Qt::darkBlue, 3));
        p.drawEllipse(8, 6, 44, 28);
    }
    auto image = std::make_unique<CImageAddIn>(picture);
    image->SetPos(430, 180);
    image->selected = 1;
    view.data.m_images.Add(std::move(image));
    view.Save("scope-addins.png");

    // A readout slid along its line, and a line dragged across the frame.
    view.drag = DragVertAddInXor(view.data.m_vertDatumLines, nullptr, FALSE, 252, 150, view.display.ScopeFrame, 0, 0);
    // The drag starts at x 252, two pixels off the line at 250. The assertion ends the test before
    // a null drag is used.
    ASSERT_NE(view.drag, nullptr);
    view.drag->MoveTo(CPoint(300, 150));
    view.Save("scope-drag-line.png");
    // The point 380, 30 falls on the note placed at 360, 25. Assigning the new drag destroys the
    // one before it.
    view.drag = BeginItemDrag(view.data.m_annotations, CPoint(380, 30), CRect(0, 0, 560, 330), CPoint());
    ASSERT_NE(view.drag, nullptr);
    view.drag->MoveTo(CPoint(330, 120));
    view.Save("scope-drag-annotation.png");
    view.drag.reset();
}

} // namespace
