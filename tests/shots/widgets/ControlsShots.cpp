// Pictures of the controls and of "Spin Control Properties" for a look by eye.
#include "controls/A2zEdit.h"
#include "controls/AlphaEditWithSpin.h"
#include "controls/ControlTestDialog.h"
#include "controls/EditEnter.h"
#include "controls/EditID.h"
#include "controls/EditSupport.h"
#include "controls/NumericEditWithSpin.h"
#include "controls/NumericSpinCntrlDblProps.h"
#include "controls/NumericSpinProps.h"
#include "platform/ScriptedServices.h"
#include "shots/ShotsFolder.h"

#include <QDir>
#include <QFormLayout>
#include <QLabel>
#include <gtest/gtest.h>

namespace {
// One test lays out a form with a row for each kind of entry control, attaches the real controls
// to those rows by ID, and saves the whole form as a single picture. It then takes the spin
// properties dialog twice, once in each editing mode. The folder name decides whether anything
// runs at all: when it is empty the test skips before a widget is built.
QString ShotsDir()
{
    return ShotsFolder();
}

// Pending events are handled first so that layout and painting are up to date in the grab. A
// failed ASSERT leaves only this function, so later pictures are still tried.
void Save(QWidget& w, const char* name)
{
    QCoreApplication::processEvents();
    const QString path = QDir(ShotsDir()).filePath(QString::fromLatin1(name));
    ASSERT_TRUE(w.grab().save(path)) << path.toStdString();
}

// One of each entry control, placed by a form layout with a place for each spin.
class Gallery : public CExTooltipDialog {
public:
    Gallery() : CExTooltipDialog(9001)
    {
        setWindowTitle(QStringLiteral("Controls"));
        m_form = new QFormLayout(this);
    }
    // A spinId of 0 stands for a row with no place for a spin.
    void AddRow(const char* label, int editId, int spinId)
    {
        m_form->addRow(QString::fromLatin1(label), EditRow(this, editId, spinId));
    }

private:
    QFormLayout* m_form;
};
} // namespace

TEST(ControlScreenshots, ControlsAndSpinProperties)
{
    if (ShotsDir().isEmpty())
        GTEST_SKIP() << "set AXONETTA_SHOTS to take the pictures";
    // Saving an image does not create missing folders, so the folder has to exist first.
    QDir().mkpath(ShotsDir());

    Gallery gallery;
    const char* labels[] = {"Enter edit",   "Axis edit",    "Double edit",  "Number (double, spin inside)",
                            "Number (int)", "Letter a - z", "Letter A - E", "ID (none blank)",
                            "Neuron ID"};
    // Row i has edit ID 2000 + 2i and, from row 4 on, spin ID 2001 + 2i. Row 4 is thus 2008 with
    // 2009 and row 8 is 2016 with 2017. The IDs written out below must keep to this pattern and to
    // the order of the labels.
    for (int i = 0; i < 9; ++i)
        gallery.AddRow(labels[i], 2000 + 2 * i, i >= 4 ? 2001 + 2 * i : 0);
    auto* enter = new CEditEnter;
    SubclassDlgItem(enter, 2000, &gallery);
    enter->setText(QStringLiteral("text"));
    auto* axis = new CAxisEdit;
    SubclassDlgItem(axis, 2002, &gallery);
    axis->setText(QStringLiteral("-80"));
    auto* dbl = new CDoubleEdit;
    SubclassDlgItem(dbl, 2004, &gallery);
    dbl->setText(QStringLiteral("12.5"));
    CNumericSpinProps props;
    props.m_strFormat = QStringLiteral("%.3lf");
    auto* number = new CNumericEditWithSpin;
    // The cast tells Bind that the number is a double, which a bare nullptr could not; being null,
    // it names no variable to hold the value. The int control below does the same.
    number->Bind(static_cast<double*>(nullptr), &props);
    number->Set(-65.0, false);
    number->Subclass(2006, 2099, &gallery); // no place: the spin goes inside
    CNumericSpinPropsInt propsInt;
    auto* integer = new CNumericEditWithSpin;
    integer->Bind(static_cast<int*>(nullptr), &propsInt);
    integer->Set(100, false);
    integer->Subclass(2008, 2009, &gallery);
    auto* a2z = new Ca2zEdit;
    a2z->SetLetter(2, false);
    a2z->Subclass(2010, 2011, &gallery);
    auto* alpha = new CAlphaEditWithSpin;
    alpha->SetRange(u'A', u'E');
    alpha->SetValue(u'C', false);
    alpha->Subclass(2012, 2013, &gallery);
    auto* id = new CEditID;
    id->Attach(2014, 2015, &gallery, -1, 1, 1);
    ScriptedServices services;
    services.activeObjectCount = 12;
    auto* neuron = new CNeuronEditID;
    neuron->Attach(2016, 2017, &gallery, 11, 0, 0);
    // Called after the controls have taken their places, so the dialog initialises with the full
    // set.
    gallery.InitDialog();
    gallery.show();
    Save(gallery, "controls.png");

    // full serves as the service's permission, the dialog's own flag and the choice of file name.
    // The first two are set before InitDialog so that the dialog opens in the matching mode.
    for (int full : {0, 1}) {
        CNumericSpinCntrlDblProps dlg;
        dlg.SetValues(0.5, 100, -100, QStringLiteral("%.3lf"));
        services.allowEditAllSpin = full;
        dlg.m_bFullEdit = full;
        dlg.InitDialog();
        dlg.show();
        Save(dlg, full ? "spin-properties-full.png" : "spin-properties-step.png");
    }
}
