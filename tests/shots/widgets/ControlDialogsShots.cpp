// Pictures of the colour map, a flashing label, the output window, the one-value dialogs
// and the annotation dialog, for looking at.
#include "controls/ColourMap.h"
#include "controls/GetAnnotation.h"
#include "controls/Label.h"
#include "controls/OneValueDlgs.h"
#include "controls/Output.h"
#include "shots/ShotsFolder.h"

#include <QDir>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

namespace {

// The dialog tests share one pattern: fill the public members, call InitDialog so that the window
// starts from them, then let Save show, size and photograph it. The label has no InitDialog and is
// set up through its setters instead. ShotPath creates the folder on each call, so the tests can
// run singly and in whatever order.
QString ShotPath(const char* name)
{
    const QString dir = ShotsFolder();
    QDir().mkpath(dir);
    return QDir(dir).filePath(QString::fromLatin1(name));
}

class Screenshots : public ::testing::Test {
protected:
    void SetUp() override {}
    // The window is shown and sized before the grab, and stays usable afterwards, so one widget
    // can be saved twice in different states, as the flashing label is.
    static void Save(QWidget& w, const char* name)
    {
        w.show();
        w.adjustSize();
        EXPECT_TRUE(w.grab().save(ShotPath(name)));
    }
};

TEST_F(Screenshots, ColourMap)
{
    CColourMap poly;
    poly.InitDialog();
    Save(poly, "colour-map-polychrome.png");
    CColourMap mono;
    // The mode is set before InitDialog, on a fresh object, so nothing of the polychrome window
    // carries over.
    mono.m_nColourMode = 1;
    mono.m_nShowConductance = 0;
    mono.InitDialog();
    Save(mono, "colour-map-monochrome.png");
}

TEST_F(Screenshots, FlashingLabel)
{
    CLabel label;
    label.SetText(QStringLiteral("Recording..."));
    label.SetTextColour(RGB(180, 0, 0));
    label.SetBkColour(RGB(240, 240, 240));
    label.SetFlashColour(RGB(255, 230, 0));
    label.SetFontBold(true);
    label.resize(160, 28);
    label.Flash(CLabel::FlashBackground);
    Save(label, "label-flash-on.png");
    // Calling the timer handler directly moves the flash to its other phase at once, without
    // waiting for a real timer.
    label.OnTimer();
    Save(label, "label-flash-off.png");
}

TEST_F(Screenshots, OutputWindow)
{
    COutput out;
    out.m_strCaption = QStringLiteral("Spike times");
    // Tabs part the columns and newlines the rows: a heading and three spikes, two of neuron 1 and
    // one of neuron 2.
    out.m_strText = QStringLiteral("Neuron\tSpike\tTime (ms)\n1\t1\t12.5\n1\t2\t31.75\n2\t1\t14.0\n");
    out.InitDialog();
    Save(out, "output-window.png");
}

TEST_F(Screenshots, OneValueDialogs)
{
    CSlowDownOnly slow;
    slow.m_nLevel = 25;
    slow.InitDialog();
    Save(slow, "slow-down.png");
    CSingleEdit single;
    single.m_strCaption = QStringLiteral("Column header");
    single.m_strText = QStringLiteral("Neuron");
    single.InitDialog();
    Save(single, "single-edit.png");
    CSettlingTime settling;
    settling.m_dValue = 50;
    settling.InitDialog();
    Save(settling, "settling-time.png");
}

TEST_F(Screenshots, AnnotationDialog)
{
    CGetAnnotation dlg;
    dlg.m_strText = QStringLiteral("Action potential");
    dlg.m_crText = RGB(0, 0, 180);
    // Qt substitutes another font where this one is not installed, so the picture can differ
    // between machines.
    dlg.m_font = QFont(QStringLiteral("DejaVu Sans"), 14);
    dlg.InitDialog();
    Save(dlg, "annotation-dialog.png");
}

} // namespace
