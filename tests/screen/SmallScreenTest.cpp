// On a 1366 x 768 screen every window of every model lies within the free area of the
// screen when shown: dialogs too large for it shrink and scroll (with their graphs shown),
// the main window takes the screen's size at its first start and keeps to it through
// model switches and file opens, and the forms that scroll take Shift + wheel sideways.
#include "app/AppFixture.h"

#include "app/AxonettaDoc.h"
#include "controls/ShrinkingDlg.h"
#include "graphs/AdvHHIntraNa.h"
#include "graphs/VoltDepChanProps.h"
#include "membrane/AdvHHIntraCa.h"
#include "membrane/UserEqnTrial.h"
#include "modelbase/AppState.h"
#include "models/advhh/AdvHHCompKinetics.h"
#include "models/advhh/AdvHHConfig.h"
#include "models/advhh/AdvHHData.h"
#include "models/advhh/AdvHHDrugs.h"
#include "models/advhh/AdvHHPassive.h"
#include "models/advhh/AdvHHSetup.h"
#include "models/advhh/AdvHHSpeed.h"
#include "models/advhh/AdvHHTraces.h"
#include "models/advhh/SynapseProps.h"
#include "models/cable/CableConfig.h"
#include "models/cable/CableData.h"
#include "models/cable/CableTraceSetup.h"
#include "models/goldman/GoldmanData.h"
#include "models/goldman/GoldmanDialogs.h"
#include "models/hh/HHData.h"
#include "models/hh/HHDialogs.h"
#include "models/hh/HHKinetics.h"
#include "models/hh/HHTraceSetup.h"
#include "models/network/core/NetworkData.h"
#include "models/network/dialogs/NetworkConfigureDlg.h"
#include "models/network/dialogs/NetworkCxMatrixDlg.h"
#include "models/network/dialogs/NetworkDrugTimeStrength.h"
#include "models/network/dialogs/NetworkDrugs.h"
#include "models/network/dialogs/NetworkEditCx.h"
#include "models/network/dialogs/NetworkElecSynDlg.h"
#include "models/network/dialogs/NetworkGroupProps.h"
#include "models/network/dialogs/NetworkHideSynDlg.h"
#include "models/network/dialogs/NetworkNeuromodDlg.h"
#include "models/network/dialogs/NetworkNeuronProps.h"
#include "models/network/dialogs/NetworkNeuronRandomPropsDlg.h"
#include "models/network/dialogs/NetworkNonSpikingSynDlg.h"
#include "models/network/dialogs/NetworkPuzzleDlg.h"
#include "models/network/dialogs/NetworkSpikingSynDlg.h"
#include "models/network/dialogs/NetworkTonicInputSub.h"
#include "models/network/dialogs/NeuromodID.h"
#include "models/network/dialogs/RandomPartialBlock.h"
#include "models/network/results/NetworkDisplayDlgs.h"
#include "models/network/results/NetworkResults.h"
#include "models/network/results/NetworkTraceSetup.h"
#include "models/patch/PatchData.h"
#include "models/patch/PatchDialogs.h"
#include "models/wilcow/WilCowConfig.h"
#include "models/wilcow/WilCowCxDialogs.h"
#include "models/wilcow/WilCowData.h"
#include "models/wilcow/WilCowSetup.h"
#include "models/wilcow/WilCowUnitProps.h"
#include "network_dialogs/SynapseDlgFixture.h"
#include "platform/Controls.h"
#include "platform/ScreenFit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDockWidget>
#include <QFont>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <functional>
#include <memory>

namespace {

QRect Available()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

void Settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// The frame lies inside the free area, and scrolled to its end the content's far corner
// comes into view.
void ExpectFits(CDialog& dlg, const char* form)
{
    SCOPED_TRACE(form);
    EXPECT_TRUE(Available().contains(dlg.frameGeometry()))
        << dlg.frameGeometry().x() << "," << dlg.frameGeometry().y() << " " << dlg.frameGeometry().width() << " x "
        << dlg.frameGeometry().height();
    const CScreenFit& fit = dlg.ScreenFit();
    if (!fit.IsScrolling())
        return;
    QScrollBar* across = fit.Horizontal();
    QScrollBar* down = fit.Vertical();
    across->setValue(across->maximum());
    down->setValue(down->maximum());
    const int bar = dlg.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const QSize client(dlg.width() - (down->isVisible() ? bar : 0), dlg.height() - (across->isVisible() ? bar : 0));
    EXPECT_EQ(fit.ScrollPosition() + QPoint(client.width(), client.height()),
              QPoint(fit.ContentSize().width(), fit.ContentSize().height()));
    across->setValue(0);
    down->setValue(0);
}

// Shows the dialog as the program does, then with its graph or second part when it has one.
void ShowAndCheck(CDialog& dlg)
{
    SCOPED_TRACE(dlg.windowTitle().toStdString());
    dlg.InitDialog();
    dlg.show();
    Settle();
    ExpectFits(dlg, "as opened");
    auto* expand = qobject_cast<QAbstractButton*>(dlg.GetDlgItem(CShrinkingDlg::IDC_EXPANDED));
    if (!expand || !expand->isEnabled())
        return;
    if (!expand->isChecked()) {
        expand->click();
        Settle();
    }
    ExpectFits(dlg, "expanded");
    expand->click();
    Settle();
    ExpectFits(dlg, "shrunk again");
    EXPECT_FALSE(dlg.ScreenFit().IsScrolling());
}

using DialogMaker = std::function<std::unique_ptr<CDialog>()>;

template <class Dlg, class... Args> DialogMaker Make(Args&... args)
{
    return [&args...] { return std::make_unique<Dlg>(args...); };
}

TEST(SmallScreen, TheTestScreenIs1366By768)
{
    EXPECT_EQ(QGuiApplication::primaryScreen()->geometry().size(), QSize(1366, 768));
}

TEST(SmallScreen, EveryModelsDialogsFitTheScreen)
{
    ScriptedUi ui;
    CHHData hh;
    CPatchData patch;
    CCableData cable;
    CGoldmanData goldman;
    CAdvHHData advhh;
    advhh.m_synapses[0].m_nShape = CSynapse::kDualExp;
    advhh.m_neuron.m_nPumpType = 1;
    CWilCowData wilcow;
    bool editable = true;
    int type = 0;
    CHHResults* noHHResults = nullptr;
    CAdvHHResults* noAdvHHResults = nullptr;
    const DialogMaker makers[] = {
        Make<CHHConfigSetup>(hh),
        Make<CHHPuzzle>(hh),
        [&] { return std::make_unique<CTraceSetupHH>(&hh, noHHResults); },
        [&] { return std::make_unique<CHHKinetics>(&hh); },
        Make<CPatchConfigView>(patch),
        Make<CPatchHideShow>(patch),
        Make<CCableConfig>(cable),
        Make<CCablePuzzle>(cable),
        [] { return std::make_unique<CCableTraceSetup>(); },
        [] { return std::make_unique<CCableVoltVsDistTrace>(); },
        Make<CGoldmanConfigSetup>(goldman),
        Make<CGoldmanPuzzle>(goldman),
        Make<CAdvHHSpeed>(advhh, editable),
        Make<CAdvHHTraces>(advhh, noAdvHHResults, editable),
        Make<CAdvHHConfig>(advhh),
        Make<CAdvHHPuzzle>(advhh),
        Make<CAdvHHCompKinetics>(advhh),
        Make<CAdvHHDrugs>(advhh),
        Make<CAdvHHPassive>(advhh.m_neuron, editable),
        Make<CSynapseProps>(advhh, type),
        Make<CAdvHHIntraNa>(advhh.m_neuron),
        Make<CAdvHHIntraCa>(advhh.m_neuron),
        Make<CWilCowConfig>(wilcow),
        Make<CWilCowPuzzle>(wilcow),
        Make<CWilCowCxWtDlg>(wilcow),
        [] { return std::make_unique<CUserEqnTrial>(); },
    };
    for (const DialogMaker& make : makers) {
        std::unique_ptr<CDialog> dlg = make();
        ShowAndCheck(*dlg);
    }
}

// The network's synapse-type windows, with their graphs shown, fit without scrolling.
TEST(SmallScreen, TheNetworkSynapseTypeWindowsFitWithTheirGraphs)
{
    ScriptedUi ui;
    dlgtest::FakeEditor editor;
    editor.network.m_types.m_electricalTypes[0].m_bRectifying = 1; // a fixed coupling has no graph to show
    const DialogMaker makers[] = {
        Make<CNetworkElecSynDlg>(editor),
        Make<CNetworkSpikingSynDlg>(editor),
        Make<CNetworkNonSpikingSynDlg>(editor),
        Make<CNetworkNeuromodDlg>(editor),
    };
    for (const DialogMaker& make : makers) {
        std::unique_ptr<CDialog> dlg = make();
        ShowAndCheck(*dlg);
        static_cast<QAbstractButton*>(dlg->GetDlgItem(CShrinkingDlg::IDC_EXPANDED))->click();
        Settle();
        EXPECT_FALSE(dlg->ScreenFit().IsScrolling()) << dlg->windowTitle().toStdString();
        EXPECT_TRUE(Available().contains(dlg->frameGeometry())) << dlg->windowTitle().toStdString();
    }
}

// The network's neuron window, with its compartment controls and a channel, fits without
// scrolling.
TEST(SmallScreen, TheNetworkNeuronWindowFits)
{
    ScriptedUi ui;
    dlgtest::FakeEditor editor;
    editor.network.CreateDefaultNetwork();
    editor.network.m_circuit.Neuron(0)->m_bCylinder = 1;
    editor.network.m_circuit.Neuron(0)->AddFastNaChannel()->m_bRequiresActivation = 1;
    CNetworkNeuronProps dlg(editor, 0);
    ShowAndCheck(dlg);
    EXPECT_FALSE(dlg.ScreenFit().IsScrolling());
    CNetworkNeuronProps::s_bCompartmentOptions = 0;
}

// The network's drug, tonic-input and randomisation windows fit without scrolling.
TEST(SmallScreen, TheNetworkDrugTonicAndRandomWindowsFit)
{
    ScriptedUi ui;
    dlgtest::FakeEditor editor;
    editor.network.CreateDefaultNetwork();
    CNetworkNeuron& neuron = *editor.network.m_circuit.Neuron(0);
    for (int i = 0; i < 6; ++i)
        neuron.AddFastNaChannel();
    const DialogMaker makers[] = {
        Make<CNetworkDrugs>(editor),
        Make<CNetworkDrugTimeStrength>(editor),
        Make<CNetworkTonicInputSub>(editor, neuron),
        Make<CNetworkNeuronRandomPropsDlg>(editor),
    };
    for (const DialogMaker& make : makers) {
        std::unique_ptr<CDialog> dlg = make();
        ShowAndCheck(*dlg);
        EXPECT_FALSE(dlg->ScreenFit().IsScrolling()) << dlg->windowTitle().toStdString();
    }
}

// The connection matrix and random strength windows.
TEST(SmallScreen, TheNetworkMatrixAndRandomStrengthWindowsFit)
{
    ScriptedUi ui;
    CNetworkData network;
    network.CreateDefaultNetwork();
    CNetworkCxMatrixDlg matrix(network);
    ShowAndCheck(matrix);
    EXPECT_FALSE(matrix.ScreenFit().IsScrolling());
    CRandomPartialBlock strength;
    ShowAndCheck(strength);
    EXPECT_FALSE(strength.ScreenFit().IsScrolling());
}

// The connexion dialog with its random factor and gain modulator shown fits without
// scrolling.
TEST(SmallScreen, TheNetworkConnexionDialogFits)
{
    ScriptedUi ui;
    CNetworkData network;
    network.CreateDefaultNetwork();
    network.m_layout.m_bShowGain = 1;
    CNetworkEditCx dlg(network);
    dlg.m_bShowRandom = 1;
    ShowAndCheck(dlg);
    EXPECT_FALSE(dlg.ScreenFit().IsScrolling());
}

// The network's group properties and neuromodulator ID dialogs.
TEST(SmallScreen, TheNetworkGroupAndNeuromodIdDialogsFit)
{
    ScriptedUi ui;
    CNetworkData network;
    network.m_circuit.AddGroup(std::make_unique<CNetworkGroup>());
    CNetworkGroupProps props(network, 0);
    ShowAndCheck(props);
    CNeuromodID id;
    ShowAndCheck(id);
}

// The network results view's trace windows; the trace setup also with its single-neuron
// part and its neuromodulation rows shown.
TEST(SmallScreen, TheNetworkTraceWindowsFitTheScreen)
{
    ScriptedUi ui;
    CNetworkData network;
    network.CreateDefaultNetwork();
    const DialogMaker makers[] = {
        [] { return std::make_unique<CNetworkCriticalPeriod>(); },
        [] { return std::make_unique<CNetworkSpikeVsTimeTraces>(); },
        [] { return std::make_unique<CNetworkVoltVsNeurTraces>(); },
        Make<CNetworkTraceSetup>(network),
    };
    for (const DialogMaker& make : makers) {
        std::unique_ptr<CDialog> dlg = make();
        ShowAndCheck(*dlg);
    }
    CNetworkTraceSetup setup(network);
    setup.m_bShow[CNetworkTraceSetup::kConcSlot] = 1;
    ShowAndCheck(setup);
    ASSERT_TRUE(setup.IsExpanded());
    EXPECT_FALSE(setup.ScreenFit().IsScrolling());
}

// The windows the issue named, opened from their views as a user opens them.
TEST(SmallScreen, TheAdvancedHHEditorsAndTheWilsonCowanUnitWindowFitTheScreen)
{
    AppFixture f;
    f.app.SwitchModel(5, QStringLiteral("default"));
    Settle();
    auto* setup = static_cast<CAdvHHSetup*>(f.app.GetSetupView());
    ASSERT_TRUE(setup);
    setup->OnChannelProps();
    ASSERT_TRUE(setup->GetChannelEditor());
    ShowAndCheck(*setup->GetChannelEditor());
    setup->OnSynapseProps();
    ASSERT_TRUE(setup->GetSynapseDialog());
    ShowAndCheck(*setup->GetSynapseDialog());
    setup->OnSodium();
    ASSERT_TRUE(setup->GetSodiumDialog());
    ShowAndCheck(*setup->GetSodiumDialog());

    f.app.SwitchModel(6, QStringLiteral("default"));
    Settle();
    auto* wilcow = static_cast<CWilCowSetup*>(f.app.GetSetupView());
    ASSERT_TRUE(wilcow);
    auto* data = static_cast<CWilCowData*>(f.app.GetDocument()->m_pData.get());
    ASSERT_GT(data->UnitCount(), 0);
    wilcow->OpenUnitProps(0);
    ASSERT_TRUE(wilcow->UnitProps());
    ShowAndCheck(*wilcow->UnitProps());
}

// The OK button of a dialog that scrolls stays on the screen, in the part of the window
// that does not scroll, its graph shown or not; the frame fits the screen's height.
void ExpectButtonsInReach(CDialog& dlg, bool mustScroll, const char* form)
{
    SCOPED_TRACE(form);
    if (mustScroll) {
        EXPECT_TRUE(dlg.ScreenFit().IsScrolling());
    }
    EXPECT_LE(dlg.frameGeometry().height(), 768);
    QWidget* ok = dlg.GetDlgItem(IDOK);
    ASSERT_TRUE(ok);
    ASSERT_TRUE(ok->isVisible());
    const QRect inWindow(ok->mapTo(&dlg, QPoint()), ok->size());
    EXPECT_TRUE(dlg.rect().contains(inWindow)) << inWindow.y() << " in " << dlg.height();
    EXPECT_TRUE(Available().contains(QRect(ok->mapToGlobal(QPoint()), ok->size())));
    // Scrolling the content to either end leaves the button where it is.
    if (!dlg.ScreenFit().IsScrolling())
        return;
    // The bar that scrolls the content ends above the row.
    const QScrollBar* bar = dlg.ScreenFit().Vertical();
    if (!bar->isHidden()) {
        EXPECT_GT(bar->height(), dlg.height() / 2);
        EXPECT_LE(bar->geometry().bottom(), inWindow.top());
    }
    const QRect before = inWindow;
    for (int end : {dlg.ScreenFit().Vertical()->maximum(), 0}) {
        dlg.ScreenFit().Vertical()->setValue(end);
        EXPECT_EQ(QRect(ok->mapTo(&dlg, QPoint()), ok->size()), before);
    }
}

// The desktop's fonts of the trial that found the synapse window's buttons off the screen
// were a quarter larger than the test platform's.
struct LargerFonts {
    QFont before = QApplication::font();
    LargerFonts()
    {
        QFont larger = before;
        larger.setPointSizeF(before.pointSizeF() * 1.25);
        QApplication::setFont(larger);
    }
    ~LargerFonts() { QApplication::setFont(before); }
};

TEST(SmallScreen, TallDialogsKeepTheirButtonRowOnTheScreen)
{
    LargerFonts fonts;
    AppFixture f;
    f.app.SwitchModel(5, QStringLiteral("default"));
    Settle();
    auto* setup = static_cast<CAdvHHSetup*>(f.app.GetSetupView());
    ASSERT_TRUE(setup);
    CAdvHHData advhh;
    advhh.m_synapses[0].m_nShape = CSynapse::kDualExp;
    int type = 0;
    const struct {
        const char* name;
        std::function<CDialog*()> open;
        bool scrolls; // too tall for the screen as opened
    } windows[] = {
        {"synapse properties from the setup view",
         [&]() -> CDialog* {
             setup->OnSynapseProps();
             return setup->GetSynapseDialog();
         },
         true},
        {"synapse properties, two-exponential synapse", [&]() -> CDialog* { return new CSynapseProps(advhh, type); },
         true},
        {"channel editor from the setup view",
         [&]() -> CDialog* {
             setup->OnChannelProps();
             return setup->GetChannelEditor();
         },
         false},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.name);
        CDialog* dlg = w.open();
        ASSERT_TRUE(dlg);
        std::unique_ptr<CDialog> owned(dlg->parent() ? nullptr : dlg);
        dlg->InitDialog();
        dlg->show();
        Settle();
        ExpectButtonsInReach(*dlg, w.scrolls, "as opened");
        ExpectFits(*dlg, "as opened");
        auto* expand = qobject_cast<QAbstractButton*>(dlg->GetDlgItem(CShrinkingDlg::IDC_EXPANDED));
        if (!expand || !expand->isEnabled())
            continue;
        expand->click();
        Settle();
        ExpectButtonsInReach(*dlg, false, "with its graph");
        ExpectFits(*dlg, "with its graph");
        expand->click();
        Settle();
        ExpectButtonsInReach(*dlg, w.scrolls, "shrunk again");
        ExpectFits(*dlg, "shrunk again");
    }
}

// A dialog that fits keeps its buttons where its layout put them; grown past the screen and
// back, they return there.
TEST(SmallScreen, AFittingDialogKeepsItsButtonsInItsLayout)
{
    CDialog dlg(0);
    auto* layout = new QVBoxLayout(&dlg);
    auto* field = new QLineEdit(&dlg);
    layout->addWidget(field);
    auto* ok = NewControl<QPushButton>(&dlg, IDOK, QStringLiteral("OK"));
    layout->addWidget(ok);
    dlg.InitDialog();
    dlg.show();
    Settle();
    EXPECT_FALSE(dlg.ScreenFit().IsScrolling());
    EXPECT_EQ(ok->parentWidget(), &dlg);
    const QRect placed = ok->geometry();
    // Grown by the program past the screen (its layout holding still, as the setup forms'
    // do), then sized to fit again.
    FreezeLayout(&dlg);
    dlg.resize(600, 1500);
    Settle();
    ASSERT_TRUE(dlg.ScreenFit().IsScrolling());
    EXPECT_TRUE(dlg.rect().contains(QRect(ok->mapTo(&dlg, QPoint()), ok->size())));
    EXPECT_NE(ok->parentWidget(), &dlg);
    dlg.resize(600, 700);
    Settle();
    EXPECT_FALSE(dlg.ScreenFit().IsScrolling());
    EXPECT_EQ(ok->parentWidget(), &dlg);
    EXPECT_TRUE(ok->isVisible());
    EXPECT_EQ(ok->geometry(), placed);
}

// A dialog made larger while shown (its graph ticked on) keeps its title bar on the screen
// and drops its bars when it fits again; the wheel scrolls it, Shift + wheel sideways.
TEST(SmallScreen, ADialogGrownBeyondTheScreenScrollsAndTheWheelMovesItsContent)
{
    CDialog dlg(0);
    auto* far = new QWidget(&dlg);
    far->setGeometry(1500, 900, 20, 20);
    dlg.resize(300, 200);
    dlg.InitDialog();
    dlg.show();
    dlg.move(900, 500);
    Settle();
    EXPECT_FALSE(dlg.ScreenFit().IsScrolling());
    dlg.resize(1600, 1000);
    Settle();
    EXPECT_TRUE(dlg.ScreenFit().IsScrolling());
    EXPECT_TRUE(Available().contains(dlg.frameGeometry()));
    EXPECT_EQ(dlg.ScreenFit().ContentSize(), QSize(1600, 1000));
    const QPoint before = far->pos();
    const QPointF at(10, 10);
    QWheelEvent down(at, dlg.mapToGlobal(at), {}, QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                     false);
    QApplication::sendEvent(&dlg, &down);
    EXPECT_EQ(far->pos(), before + QPoint(0, -30));
    QWheelEvent across(at, dlg.mapToGlobal(at), {}, QPoint(0, -120), Qt::NoButton, Qt::ShiftModifier, Qt::NoScrollPhase,
                       false);
    QApplication::sendEvent(&dlg, &across);
    EXPECT_EQ(far->pos(), before + QPoint(-30, -30));
    dlg.resize(400, 300);
    Settle();
    EXPECT_FALSE(dlg.ScreenFit().IsScrolling());
    EXPECT_EQ(far->pos(), before);
    EXPECT_TRUE(dlg.ScreenFit().Vertical()->isHidden());
}

// The main window first fills the screen, and keeps within it whatever model it shows and
// whatever file it opens (a Wilson-Cowan file opened on that model made it 1182 pixels tall).
TEST(SmallScreen, TheMainWindowFillsTheScreenAndStaysWithinIt)
{
    AppFixture f;
    Settle();
    const QRect available = Available();
    EXPECT_TRUE(available.contains(f.frame->frameGeometry()));
    EXPECT_GE(f.frame->frameGeometry().width(), available.width() - 20);
    EXPECT_GE(f.frame->frameGeometry().height(), available.height() - 50);
    for (int model = 0; model < kModelCount; ++model) {
        SCOPED_TRACE(model);
        f.app.SwitchModel(model, QStringLiteral("default"));
        Settle();
        EXPECT_TRUE(available.contains(f.frame->frameGeometry()));
        // Nor would a desktop's title bar and borders push it past the screen: the panes'
        // forms scroll rather than holding the window taller.
        EXPECT_LE(f.frame->minimumSizeHint().height(), available.height() - 48);
        EXPECT_LE(f.frame->minimumSizeHint().width(), available.width() - 16);
    }
    // The Wilson-Cowan form scrolls in its pane: a pane shorter than the form holds the
    // window no taller (with a desktop's fonts it wanted 12 pixels more than the room).
    auto* pane = f.frame->findChild<QDockWidget*>(QStringLiteral("WilCowControlPane"));
    ASSERT_TRUE(pane);
    ASSERT_TRUE(pane->widget());
    EXPECT_LT(pane->minimumSizeHint().height(), pane->widget()->sizeHint().height() / 2);
    const QString file = QStringLiteral(AXONETTA_TEST_FILES "/runner/wilcow-default.kvtm");
    for (int open = 0; open < 7; ++open) {
        SCOPED_TRACE(open);
        ASSERT_TRUE(f.app.OpenDocumentFile(file));
        Settle();
        EXPECT_TRUE(available.contains(f.frame->frameGeometry()))
            << f.frame->frameGeometry().width() << " x " << f.frame->frameGeometry().height();
    }
}

// The network's "Experimental Control" pane docks on the left at its form's width within
// the screen, its form scrolls in a short pane, and "Reset Window Layout" brings it back
// docked from floating and from closed.
TEST(SmallScreen, TheNetworkControlPaneFitsAndComesBackWithTheLayoutReset)
{
    AppFixture f;
    f.app.SwitchModel(3, QStringLiteral("default"));
    Settle();
    auto* pane = f.frame->findChild<QDockWidget*>(QStringLiteral("NetworkControlPane"));
    ASSERT_TRUE(pane);
    ASSERT_TRUE(pane->widget());
    const QRect available = Available();
    EXPECT_TRUE(available.contains(f.frame->frameGeometry()));
    EXPECT_EQ(f.frame->dockWidgetArea(pane), Qt::LeftDockWidgetArea);
    EXPECT_TRUE(pane->isVisible());
    EXPECT_LT(pane->minimumSizeHint().height(), pane->widget()->sizeHint().height() / 2);
    EXPECT_LE(pane->width(), available.width() / 3);
    const auto reset = [&f, pane, available] {
        f.frame->OnResetWindowLayout();
        Settle();
        EXPECT_FALSE(pane->isFloating());
        EXPECT_TRUE(pane->isVisible());
        EXPECT_EQ(f.frame->dockWidgetArea(pane), Qt::LeftDockWidgetArea);
        EXPECT_TRUE(available.contains(f.frame->frameGeometry()));
    };
    pane->setFloating(true);
    Settle();
    reset();
    pane->close();
    Settle();
    EXPECT_FALSE(pane->isVisible());
    reset();
    // Only one such pane, whatever model came before.
    f.app.SwitchModel(6, QStringLiteral("default"));
    f.app.SwitchModel(3, QStringLiteral("default"));
    Settle();
    int shown = 0;
    for (QDockWidget* dock : f.frame->findChildren<QDockWidget*>())
        shown += dock->isVisible() && dock->windowTitle() == QStringLiteral("Experimental Control") ? 1 : 0;
    EXPECT_EQ(shown, 1);
}

// The advanced HH form fits the room the panes leave it in the main window's first size:
// no scroll bar, and every control, the drawing's frames included, inside the view (it
// showed half of itself, with both bars, at 1040 x 680 pixels).
TEST(SmallScreen, TheAdvancedHHFormFitsBesideTheResultsAndAboveTheNotes)
{
    AppFixture f;
    f.app.SwitchModel(5, QStringLiteral("default"));
    Settle();
    auto* setup = static_cast<CAdvHHSetup*>(f.app.GetSetupView());
    ASSERT_TRUE(setup);
    const QSize form(DluToPixelsX(CAdvHHSetup::kFormWidth), DluToPixelsY(CAdvHHSetup::kFormHeight));
    EXPECT_LE(form.width(), setup->width()) << "view " << setup->width() << " x " << setup->height();
    EXPECT_LE(form.height(), setup->height()) << "view " << setup->width() << " x " << setup->height();
    QScrollBar* across = nullptr;
    QScrollBar* down = nullptr;
    for (QScrollBar* bar : setup->findChildren<QScrollBar*>(QString(), Qt::FindDirectChildrenOnly))
        (bar->orientation() == Qt::Horizontal ? across : down) = bar;
    ASSERT_TRUE(across && down);
    EXPECT_FALSE(across->isVisibleTo(setup));
    EXPECT_FALSE(down->isVisibleTo(setup));
    const QRect inside(QPoint(0, 0), form);
    for (QWidget* control : setup->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (control == across || control == down || control->isWindow())
            continue;
        EXPECT_TRUE(inside.contains(control->geometry()))
            << GetDlgCtrlID(control) << " at " << control->x() << "," << control->y() << " " << control->width()
            << " x " << control->height();
    }
    const CAdvHHSetup::Layout& l = setup->GetLayout();
    for (const CRect* frame :
         {&l.bath, &l.neuron, &l.recording, &l.cellProps, &l.drugs, &l.synapses, &l.channels, &l.recordingElectrode,
          &l.stimElectrode, &l.synapseTerminal, &l.stimTop, &l.stimBelow, &l.stimLead})
        EXPECT_TRUE(inside.contains(frame->ToQRect()));
}

// A main window made smaller than the advanced HH form: Shift + wheel scrolls the form
// sideways, the plain wheel down.
TEST(SmallScreen, ShiftWheelScrollsTheAdvancedHHFormSideways)
{
    AppFixture f;
    f.app.SwitchModel(5, QStringLiteral("default"));
    f.frame->resize(f.frame->minimumSizeHint().expandedTo(QSize(900, 560)));
    Settle();
    CBaseView* setup = f.app.GetSetupView();
    ASSERT_TRUE(setup);
    ASSERT_LT(setup->width(), DluToPixelsX(CAdvHHSetup::kFormWidth));
    ASSERT_LT(setup->height(), DluToPixelsY(CAdvHHSetup::kFormHeight));
    const CPoint start = setup->GetScrollPosition();
    const QPointF at(20, 20);
    QWheelEvent across(at, setup->mapToGlobal(at), {}, QPoint(0, -120), Qt::NoButton, Qt::ShiftModifier,
                       Qt::NoScrollPhase, false);
    QApplication::sendEvent(setup, &across);
    EXPECT_GT(setup->GetScrollPosition().x, start.x);
    EXPECT_EQ(setup->GetScrollPosition().y, start.y);
    QWheelEvent down(at, setup->mapToGlobal(at), {}, QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                     false);
    QApplication::sendEvent(setup, &down);
    EXPECT_GT(setup->GetScrollPosition().y, start.y);
}

} // namespace

// The network results view's windows, opened after a run as a user opens them.
TEST(SmallScreen, TheNetworkResultsWindowsFitTheScreen)
{
    AppFixture f;
    f.app.SwitchModel(3, QStringLiteral("default"));
    Settle();
    auto* results = dynamic_cast<CNetworkResults*>(f.app.GetResultsView());
    ASSERT_TRUE(results);
    results->m_pNetData->m_bProgressive = 0;
    results->OnStart();
    ASSERT_EQ(RunState, RUN_STOPPED);
    for (UINT id : {UINT(CScopeView::ID_PHASE_PLOT), UINT(CNetworkResults::ID_NET_TIMING)})
        EXPECT_TRUE(results->OnCmdMsg(id, nullptr)) << id;
    Settle();
    ASSERT_TRUE(results->m_pPhasePlot && results->m_pTimingAnalysis);
    for (QWidget* w :
         {static_cast<QWidget*>(results->m_pPhasePlot.get()), static_cast<QWidget*>(results->m_pTimingAnalysis.get())})
        EXPECT_TRUE(Available().contains(w->frameGeometry())) << w->windowTitle().toStdString();
    CNetworkCriticalPeriod period;
    ShowAndCheck(period);
}

// The network's view configuration, puzzle and synapse-type visibility dialogs fit
// without scrolling.
TEST(SmallScreen, TheNetworkConfigurationPuzzleAndTypeVisibilityDialogsFit)
{
    ScriptedUi ui;
    CNetworkData network;
    CNetworkConfigSetup config(network);
    CNetworkHideShow puzzle(network);
    CNetworkHideSyn hide;
    for (CDialog* dlg :
         {static_cast<CDialog*>(&config), static_cast<CDialog*>(&puzzle), static_cast<CDialog*>(&hide)}) {
        ShowAndCheck(*dlg);
        EXPECT_FALSE(dlg->ScreenFit().IsScrolling()) << dlg->windowTitle().toStdString();
    }
}
