// The network's neuron window on an X server, driven with real mouse clicks and key
// presses (xdotool), then photographed: run by scripts/network-dialog-shots.sh, which
// starts the server at 1366 x 768. Not a test.
#include "network_dialogs/NeuronDlgFixture.h"
#include "shots/LiveInput.h"
#include "shots/ShotsFolder.h"

#include "graphs/VoltDepChanProps.h"
#include "platform/ScreenFit.h"

#include <QGuiApplication>
#include <QListWidget>
#include <QScreen>

namespace {

class NeuronWindowLive : public dlgtest::NeuronDlgTest {
protected:
    void OpenLive(int neuron)
    {
        dlg = std::make_unique<ND>(editor, neuron);
        dlg->InitDialog();
        dlg->show();
        dlg->move(10, 10);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
        Wait(300);
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        EXPECT_TRUE(screen.contains(dlg->frameGeometry()));
        EXPECT_FALSE(dlg->ScreenFit().IsScrolling());
    }
    void Shoot(QWidget& window, const char* name)
    {
        Wait(200);
        EXPECT_TRUE(window.grab().save(ShotPath(name)));
    }
};

TEST_F(NeuronWindowLive, PropertiesAndChannels)
{
    OpenLive(1);
    // A channel added with the mouse, selected, blocked.
    ClickOn(Item(ND::IDC_ADD_CHANNEL));
    ClickOn(Item(ND::IDC_ADD_CHANNEL));
    ASSERT_EQ(Neuron(1).ChannelCount(), 2);
    auto* list = GetDlgItemAs<QListWidget>(dlg.get(), ND::IDC_CHANNEL_LIST);
    ClickAt(list->viewport()->mapToGlobal(list->visualItemRect(list->item(1)).center()));
    ClickOn(Item(ND::IDC_BLOCK));
    EXPECT_EQ(Neuron(1).Channel(1).m_bBlocked, 1);
    // The compartment controls, and a new diameter typed and left with Enter.
    ClickOn(Item(ND::IDC_COMPARTMENT_OPT));
    EXPECT_EQ(CNetworkNeuronProps::s_bCompartmentOptions, 1);
    TypeInto(Item(ND::IDC_DIAMETER), QStringLiteral("20"), "Return");
    EXPECT_EQ(Neuron(1).m_dDiameter, 20);
    TypeInto(Item(ND::IDC_EXTENDED_LIST), QStringLiteral("1-3"));
    EXPECT_EQ(dlg->ExtendedList(), (std::vector<int>{0, 2}));
    ClickOn(Item(ND::IDC_SELECT_ALL));
    Shoot(*dlg, "network-neuron-properties.png");

    // The channel editor on the blocked channel.
    ClickOn(Item(ND::IDC_CHANNEL_PROPS));
    ASSERT_NE(dlg->ChannelEditor(), nullptr);
    Wait(300);
    Shoot(*dlg->ChannelEditor(), "network-neuron-channel-editor.png");
    // Its "Close" clears the box.
    ClickOn(dlg->ChannelEditor()->GetDlgItem(IDOK));
    EXPECT_EQ(dlg->ChannelEditor(), nullptr);
    EXPECT_FALSE(Button(ND::IDC_CHANNEL_PROPS)->isChecked());

    // Escape cancels: the neuron as it was opened.
    ClickOn(Item(ND::IDC_EXTENDED_LIST));
    PressKey("Escape");
    EXPECT_EQ(Neuron(1).m_dDiameter, 50);
    EXPECT_EQ(Neuron(1).ChannelCount(), 0);
    EXPECT_EQ(editor.closed.size(), 1u);
    CNetworkNeuronProps::s_bCompartmentOptions = 0;
}

} // namespace
