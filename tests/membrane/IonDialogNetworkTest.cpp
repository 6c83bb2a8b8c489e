// The calcium dialog in the two owners' modes: the advanced HH model's one neuron, and a
// network's neurons of which the owner edits one by its index (the charge per
// integrate-and-fire spike, "Close" only, the shared values' tooltips, the notice on the
// extracellular calcium, a new neuron, an index outside the network refused).
#include "membrane/MembraneTestSupport.h"

#include "controls/NumericEditWithSpin.h"
#include "membrane/AdvHHIntraCa.h"
#include "platform/Controls.h"

#include <QAbstractButton>
#include <array>
#include <memory>

namespace {

using namespace membranetest;
using Ca = CAdvHHIntraCa;

// Drives the calcium dialog against three neurons held by the fixture and checks what an edit does
// to them, to the program-wide calcium value and to the callbacks. Network() describes the owner
// by callbacks that read the fixture when called, Open() builds the dialog for an owner, hooks its
// callbacks and initialises it, and the tests then edit through the controls and read the neurons
// directly. The member `edited` selects the neuron to show, but an open dialog moves to it only
// once Rebind() is called. The last test passes a single neuron instead, which gives the mode with
// OK, Cancel, Apply and Revert.
class IonDialogNetworkTest : public MembraneTest {
protected:
    IonDialogNetworkTest()
    {
        // Distinct values show which neuron a control displays: initial calcium 100, 200 and 300,
        // charge 1.5, 2.5 and 3.5.
        for (int i = 0; i < 3; ++i) {
            neurons[i].m_dCaInitial = 100.0 * (i + 1);
            neurons[i].m_dCaChargePerSpike = 1.5 + i;
        }
    }
    CIonDialogNeurons Network()
    {
        // The lambdas capture the fixture, not its present values, so assigning `edited` later
        // changes what the next Rebind() asks for.
        return {[] { return 3; }, [this](int i) { return &neurons[size_t(i)]; }, [this] { return edited; }};
    }
    void Open(const CIonDialogNeurons& owner)
    {
        // ASSERT_NE leaves this function on a null dialog, before the callbacks are set; the macro
        // needs a void function, so Open() returns nothing.
        dialog.reset(NewIonDialog<Ca>(owner, nullptr));
        ASSERT_NE(dialog, nullptr);
        dialog->m_onChange = [this] { ++changes; };
        dialog->m_onClose = [this] { ++closes; };
        dialog->InitDialog();
    }
    QWidget* Item(int id) { return dialog->GetDlgItem(id); }
    CNumericEditWithSpin* Edit(int id) { return GetDlgItemAs<CNumericEditWithSpin>(dialog.get(), id); }
    QString Tip(int id) { return dialog->GetToolTip().GetToolText(Item(id)); }

    // Declared before the dialog because members are destroyed in reverse order: the dialog refers
    // to these neurons and has to go first.
    std::array<CBaseNeuron, 3> neurons;
    int edited = 1;
    int changes = 0, closes = 0;
    std::unique_ptr<Ca> dialog;
};

TEST_F(IonDialogNetworkTest, NetworkModeOnlyClosesAndEditsTheChargeOfTheShownNeuron)
{
    Open(Network());
    EXPECT_TRUE(dialog->IsNetworkMode());
    EXPECT_EQ(&dialog->Neuron(), &neurons[1]);
    auto* ok = GetDlgItemAs<QAbstractButton>(dialog.get(), IDOK);
    EXPECT_EQ(ok->text(), QStringLiteral("Close"));
    EXPECT_EQ(Tip(IDOK), QStringLiteral("Close dialog"));
    // The casts give the braced list one element type, which the range-for needs to deduce it.
    for (int id : {int(IDCANCEL), int(Ca::IDC_APPLY), int(Ca::IDC_REVERT)})
        EXPECT_TRUE(Item(id)->isHidden()) << id;
    EXPECT_FALSE(Item(Ca::IDC_APPLY)->isEnabled());
    EXPECT_FALSE(Item(Ca::IDC_REVERT)->isEnabled());
    EXPECT_EQ(Tip(Ca::IDC_CA_OUT), QStringLiteral("Extracellular Ca concentration (global property common to all "
                                                  "neurons; does not affect chemical synaptic transmission)"));
    EXPECT_EQ(Tip(Ca::IDC_VARIABLE_E), QStringLiteral("Adjust Ca equilibrium potential as intracellular "
                                                      "concentration changes (global property common to all "
                                                      "neurons)"));
    EXPECT_FALSE(Item(Ca::IDC_CHARGE)->isHidden());
    EXPECT_EQ(dialog->GetDlgItemText(Ca::IDC_CHARGE_LABEL), QStringLiteral("Charge per IaF spike (µC/cm²)"));
    EXPECT_EQ(Tip(Ca::IDC_CHARGE), QStringLiteral("Ca charge (µC/cm²) carried by an integrate-and-fire spike"));
    // The shown neuron has index 1, so its charge is 1.5 + 1 = 2.5.
    EXPECT_EQ(Edit(Ca::IDC_CHARGE)->text().toDouble(), 2.5);

    Edit(Ca::IDC_CHARGE)->Set(4, true);
    Edit(Ca::IDC_CA_INITIAL)->Set(50, true);
    EXPECT_EQ(neurons[1].m_dCaChargePerSpike, 4);
    EXPECT_EQ(neurons[1].m_dCaInitial, 50);
    EXPECT_EQ(neurons[0].m_dCaInitial, 100);
    // Each of the two edits reports one change, and neuron 0 above still has its 100: an edit
    // reaches the shown neuron alone.
    EXPECT_EQ(changes, 2);
    // Escape closes without taking anything back: there is no Revert to take it to.
    dialog->OnCancel();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(neurons[1].m_dCaInitial, 50);
    EXPECT_EQ(neurons[1].m_dCaChargePerSpike, 4);
}

TEST_F(IonDialogNetworkTest, TheChargeIsEditableForAnIntegrateAndFireNeuronThatTakesCalcium)
{
    Open(Network());
    struct Case {
        int integrateAndFire, caPerSpike;
        bool enabled;
    };
    // All four combinations of the two switches: the charge is enabled when both are 1, since it
    // needs a spike that is integrate-and-fire and that carries calcium.
    for (const Case c : {Case{1, 1, true}, Case{1, 0, false}, Case{0, 1, false}, Case{0, 0, false}}) {
        neurons[1].m_bIntegrateAndFire = c.integrateAndFire;
        neurons[1].m_bCaPerSpike = c.caPerSpike;
        // The switches were written straight into the neuron, past the dialog, so the controls
        // have to be brought up to date by hand.
        dialog->EnableControls();
        EXPECT_EQ(Item(Ca::IDC_CHARGE)->isEnabled(), c.enabled) << c.integrateAndFire << c.caPerSpike;
        EXPECT_EQ(Item(Ca::IDC_CHARGE_LABEL)->isEnabled(), c.enabled);
    }
}

TEST_F(IonDialogNetworkTest, TheBathsCalciumWarnsThatSynapsesDoNotFollow)
{
    Open(Network());
    // Scripted before the edit, because the notice opens while Set() is still running.
    ui.ScriptDialog([](CDialog& notice) {
        EXPECT_EQ(notice.windowTitle(), QStringLiteral("Information"));
        EXPECT_EQ(notice.GetDlgItemText(CNotifyNoShowAgain::IDC_TEXT),
                  QStringLiteral("Note: changing extracellular calcium concentration does NOT affect transmitter "
                                 "release at chemical synapses in the Network model."));
        GetDlgItemAs<QAbstractButton>(&notice, CNotifyNoShowAgain::IDC_NOSHOWAGAIN)->click();
        notice.ClickButton(IDOK);
        return IDOK;
    });
    // The bath value is program-wide, so it is checked in ExtracellularCa and not in a neuron; the
    // fixture's reset puts it back to 3 and forgets the suppressed notice.
    Edit(Ca::IDC_CA_OUT)->Set(2, true);
    EXPECT_EQ(ExtracellularCa, 2);
    EXPECT_TRUE(CNotifyNoShowAgain::IsSuppressed(QStringLiteral("WarnChangeCaExtNoEffectNetworkSynapses")));
    // 12.667479895 x ln(2e6 / 200) = 116.7 mV for the shown neuron's 200 nM.
    EXPECT_EQ(dialog->GetDlgItemText(Ca::IDC_EQUILIBRIUM), QStringLiteral("116.7"));
    // Suppressed now: the next change shows nothing.
    Edit(Ca::IDC_CA_OUT)->Set(3, true);
}

TEST_F(IonDialogNetworkTest, ANewNeuronIsBoundAndAnIndexOutsideTheNetworkIsRefused)
{
    Open(Network());
    // Changing the index alone does nothing to the open dialog; Rebind() reads it and refills the
    // edits, here with neuron 2's 300.
    edited = 2;
    ASSERT_TRUE(dialog->Rebind());
    EXPECT_EQ(&dialog->Neuron(), &neurons[2]);
    EXPECT_EQ(Edit(Ca::IDC_CA_INITIAL)->text().toDouble(), 300);
    Edit(Ca::IDC_CA_INITIAL)->Set(30, true);
    EXPECT_EQ(neurons[2].m_dCaInitial, 30);
    EXPECT_EQ(neurons[1].m_dCaInitial, 200);

    // Valid indices run from 0 to 2, so 3 is the first one past the end. A refused Rebind() keeps
    // neuron 2 bound, and creating a dialog for such an index gives null.
    for (int outside : {3, -1, 1000}) {
        edited = outside;
        EXPECT_FALSE(dialog->Rebind());
        EXPECT_EQ(&dialog->Neuron(), &neurons[2]);
        EXPECT_EQ(NewIonDialog<Ca>(Network(), nullptr), nullptr);
    }
}

TEST_F(IonDialogNetworkTest, TheAdvancedHHNeuronHasNoChargeAndKeepsItsButtons)
{
    Open(CIonDialogNeurons(neurons[0]));
    EXPECT_FALSE(dialog->IsNetworkMode());
    EXPECT_TRUE(Item(Ca::IDC_CHARGE)->isHidden());
    EXPECT_TRUE(Item(Ca::IDC_CHARGE_LABEL)->isHidden());
    EXPECT_EQ(GetDlgItemAs<QAbstractButton>(dialog.get(), IDOK)->text(), QStringLiteral("OK"));
    for (int id : {int(IDCANCEL), int(Ca::IDC_APPLY), int(Ca::IDC_REVERT)})
        EXPECT_FALSE(Item(id)->isHidden()) << id;
    EXPECT_EQ(Tip(Ca::IDC_CA_OUT), QStringLiteral("Extracellular Ca concentration"));
    // No notice here: the setup view's bath edit follows instead.
    int baths = 0;
    // Counts the reports of a changed bath value; one edit gives one report.
    dialog->m_onCaOutChanged = [&] { ++baths; };
    Edit(Ca::IDC_CA_OUT)->Set(2, true);
    EXPECT_EQ(baths, 1);
    dialog->OnCancel();
    // Cancel takes the bath back from 2 to the 3 it had on opening, unlike network mode, where
    // closing keeps the edits.
    EXPECT_EQ(ExtracellularCa, 3);
}

} // namespace
