// The sodium dialog for a network's neurons: "Close" only, the charge per
// integrate-and-fire spike, the shared values' tooltips, a new neuron with another pump
// law, and an index outside the network refused.
#include "membrane/MembraneTestSupport.h"

#include "controls/NumericEditWithSpin.h"
#include "graphs/AdvHHIntraNa.h"
#include "platform/Controls.h"

#include <QAbstractButton>
#include <QComboBox>
#include <array>
#include <memory>

namespace {

using namespace membranetest;
using Na = CAdvHHIntraNa;

// Opens the sodium dialog on two neurons that differ in pump law and in charge per spike. The
// dialog reaches them through three callbacks giving the number of neurons, a neuron by index and
// the index being edited. A test moves it to another neuron by changing edited and calling Rebind,
// and checks values both in the controls and in the neurons themselves.
class IntraNaNetworkTest : public MembraneTest {
protected:
    IntraNaNetworkTest()
    {
        neurons[0].m_nPumpType = 0;
        neurons[1].m_nPumpType = 1;
        neurons[1].m_dPumpMid = 12;
        neurons[1].m_dNaChargePerSpike = 2.5;
        // The callbacks capture the fixture and read its members when called, so assigning edited
        // is enough for the next Rebind to see the new index.
        dialog.reset(NewIonDialog<Na>(CIonDialogNeurons([] { return 2; }, [this](int i) { return &neurons[size_t(i)]; },
                                                        [this] { return edited; }),
                                      nullptr));
        dialog->InitDialog();
    }
    QWidget* Item(int id) { return dialog->GetDlgItem(id); }
    CNumericEditWithSpin* Edit(int id) { return GetDlgItemAs<CNumericEditWithSpin>(dialog.get(), id); }
    QString Tip(int id) { return dialog->GetToolTip().GetToolText(Item(id)); }

    std::array<CBaseNeuron, 2> neurons;
    int edited = 0;
    // Declared last and so destroyed first, while the neurons and the index its callbacks refer to
    // still exist.
    std::unique_ptr<Na> dialog;
};

TEST_F(IntraNaNetworkTest, OnlyClosesAndSaysWhatIsShared)
{
    ASSERT_TRUE(dialog->IsNetworkMode());
    EXPECT_EQ(GetDlgItemAs<QAbstractButton>(dialog.get(), IDOK)->text(), QStringLiteral("Close"));
    EXPECT_EQ(Tip(IDOK), QStringLiteral("Close dialog"));
    // The casts give the list a single element type, which a braced list in a range for needs.
    for (int id : {int(IDCANCEL), int(Na::IDC_APPLY), int(Na::IDC_REVERT)})
        EXPECT_TRUE(Item(id)->isHidden()) << id;
    EXPECT_EQ(Tip(Na::IDC_NA_OUT),
              QStringLiteral("Extracellular Na concentration (global property common to all neurons)"));
    EXPECT_EQ(Tip(Na::IDC_VARIABLE_E), QStringLiteral("Adjust Na equilibrium potential as intracellular "
                                                      "concentration changes (global property common to all "
                                                      "neurons)"));
    EXPECT_EQ(Tip(Na::IDC_CHARGE), QStringLiteral("Na charge (µC/cm²) carried by an integrate-and-fire spike"));
    EXPECT_EQ(dialog->GetDlgItemText(Na::IDC_CHARGE_LABEL), QStringLiteral("Charge per IaF spike (µC/cm²)"));
    EXPECT_FALSE(Item(Na::IDC_CHARGE)->isHidden());

    // Enabled for an integrate-and-fire neuron that takes sodium with each spike.
    neurons[0].m_bIntegrateAndFire = 1;
    for (int perSpike : {0, 1}) {
        neurons[0].m_bNaPerSpike = perSpike;
        // The neuron's fields are written directly, behind the dialog's back, so the controls have
        // to be brought into line by hand.
        dialog->EnableControls();
        EXPECT_EQ(Item(Na::IDC_CHARGE)->isEnabled(), perSpike == 1);
    }
    // The loop left m_bNaPerSpike at 1, so only the missing integrate-and-fire flag can disable
    // the box now.
    neurons[0].m_bIntegrateAndFire = 0;
    dialog->EnableControls();
    EXPECT_FALSE(Item(Na::IDC_CHARGE)->isEnabled());
}

TEST_F(IntraNaNetworkTest, ANewNeuronBringsItsPumpLawAndAnIndexOutsideIsRefused)
{
    EXPECT_EQ(dialog->GetDlgItemText(Na::IDC_FIRST_LABEL), QStringLiteral("Pump turn-on level (mM)"));
    edited = 1;
    ASSERT_TRUE(dialog->Rebind());
    EXPECT_EQ(&dialog->Neuron(), &neurons[1]);
    EXPECT_EQ(GetDlgItemAs<QComboBox>(dialog.get(), Na::IDC_PUMP_TYPE)->currentIndex(), 1);
    EXPECT_EQ(dialog->GetDlgItemText(Na::IDC_FIRST_LABEL), QStringLiteral("Pump [mid] (mM)"));
    // The first pump box changes its meaning with the law: for this neuron it shows m_dPumpMid,
    // set to 12 in the constructor.
    EXPECT_EQ(Edit(Na::IDC_PUMP_FIRST)->text().toDouble(), 12);
    EXPECT_EQ(Edit(Na::IDC_CHARGE)->text().toDouble(), 2.5);
    // The edit goes straight into the neuron now bound; the first one keeps the 1.4 it was
    // constructed with.
    Edit(Na::IDC_CHARGE)->Set(3, true);
    EXPECT_EQ(neurons[1].m_dNaChargePerSpike, 3);
    EXPECT_EQ(neurons[0].m_dNaChargePerSpike, 1.4);

    // With two neurons the valid indices are 0 and 1, so 2 is the first one outside. Rebind
    // returns false and the dialog stays on the neuron it had.
    edited = 2;
    EXPECT_FALSE(dialog->Rebind());
    EXPECT_EQ(&dialog->Neuron(), &neurons[1]);
    // Called directly because the Cancel button is hidden in this mode. The 3 typed above must
    // survive it.
    dialog->OnCancel();
    EXPECT_EQ(neurons[1].m_dNaChargePerSpike, 3) << "network mode takes nothing back";
}

} // namespace
