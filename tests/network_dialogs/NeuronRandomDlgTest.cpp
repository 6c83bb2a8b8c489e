// The randomisation window: what OK gives the source and the listed neurons, the
// network's "Use random parameters", the draws (by statistics over many neurons, with a
// fixed seed), the channel rows matched by short name, the checks of a typed coefficient
// of variation, and the question before the source changes.
#include "DrugDlgFixture.h"

#include "controls/EditID.h"
#include "controls/EditListCtrl.h"
#include "models/network/dialogs/NetworkNeuronRandomPropsDlg.h"
#include "platform/CFormat.h"
#include "platform/Random.h"

#include <QAbstractButton>
#include <QTest>
#include <algorithm>
#include <cmath>

using namespace dlgtest;

namespace {

using RandomDlg = CNetworkNeuronRandomPropsDlg;
using NeuronP = BaseNeuronParams;
constexpr int kThresholdRow = 3; // the dialog's rows: capacitance, leak E, leak g, threshold, AHP g

class NeuronRandomDlgTest : public basetest::BaseTest {
protected:
    NeuronRandomDlgTest() { editor.network.CreateDefaultNetwork(); }
    void Open()
    {
        dlg = std::make_unique<RandomDlg>(editor);
        dlg->InitDialog();
        ShowActive(dlg.get());
    }
    CNetworkNeuron& Neuron(int i) { return *editor.network.m_circuit.Neuron(i); }
    CNumericEditWithSpin* CV(int row)
    {
        return GetDlgItemAs<CNumericEditWithSpin>(dlg.get(), RandomDlg::IDC_CV + 2 * row);
    }
    void SetCheck(int id, bool on)
    {
        auto* box = GetDlgItemAs<QAbstractButton>(dlg.get(), id);
        if (box->isChecked() != on)
            box->click();
    }
    // Makes the network n neurons, all copies of the first.
    void Grow(int n)
    {
        while (editor.network.m_circuit.NeuronCount() < n)
            editor.network.m_editing.AddNeuron(40, 40);
    }
    void AddChannel(int neuron, const char* name)
    {
        CVoltDepChan* c = Neuron(neuron).AddFastNaChannel();
        c->m_strShortName = QString::fromLatin1(name);
    }
    // Types text into a "% Coeff Var" cell and ends the edit with Enter.
    void EditCell(int row, const QString& text)
    {
        CEditListCtrl& list = dlg->ChannelList();
        list.EditCell(row, RandomDlg::kColCV);
        ASSERT_TRUE(list.Editor());
        list.Editor()->setText(text);
        QTest::keyClick(list.Editor(), Qt::Key_Return);
    }
    QString Cell(int row, int column) { return dlg->ChannelList().item(row, column)->text(); }

    DrugEditor editor;
    std::unique_ptr<RandomDlg> dlg;
};

TEST_F(NeuronRandomDlgTest, OpensOnTheFirstNeuron)
{
    AddChannel(0, "Na");
    Neuron(0).m_dVariation[NeuronP::kLeakE] = 0.12;
    Open();
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Randomize Basic Neuron Properties"));
    EXPECT_EQ(dlg->GetDlgItemText(RandomDlg::IDC_COUNT), QStringLiteral("neuron count = 2"));
    EXPECT_DOUBLE_EQ(CV(1)->Value(), 12);
    EXPECT_DOUBLE_EQ(CV(0)->Value(), 5);
    EXPECT_EQ(dlg->GetDlgItemText(RandomDlg::IDC_NOMINAL + kThresholdRow),
              FormatC("%lg", Neuron(0).m_dMean[NeuronP::kThreshold]));
    ASSERT_EQ(dlg->ChannelList().rowCount(), 1);
    EXPECT_EQ(Cell(0, RandomDlg::kColName), QStringLiteral("Na"));
    EXPECT_EQ(Cell(0, RandomDlg::kColCV), QStringLiteral("5"));
    EXPECT_EQ(Cell(0, RandomDlg::kColNominal), QStringLiteral("120"));
    EXPECT_TRUE(GetDlgItemAs<QAbstractButton>(dlg.get(), RandomDlg::IDC_RANDOMIZE)->isChecked());
    EXPECT_TRUE(GetDlgItemAs<QAbstractButton>(dlg.get(), RandomDlg::IDC_SET_USE)->isChecked());
}

// An empty list: the source alone takes the settings; the flag of the network follows
// whether some neuron now has a use flag.
TEST_F(NeuronRandomDlgTest, AnEmptyListAppliesToTheSourceOnly)
{
    Open();
    CV(kThresholdRow)->Set(20, true);
    SetCheck(RandomDlg::IDC_USE + kThresholdRow, true);
    dlg->ClickButton(IDOK);
    ASSERT_TRUE(dlg->HasEnded());
    EXPECT_DOUBLE_EQ(Neuron(0).m_dVariation[NeuronP::kThreshold], 0.2);
    EXPECT_EQ(Neuron(0).m_bVary[NeuronP::kThreshold], 1);
    EXPECT_DOUBLE_EQ(Neuron(1).m_dVariation[NeuronP::kThreshold], 0.05);
    EXPECT_EQ(Neuron(1).m_bVary[NeuronP::kThreshold], 0);
    EXPECT_EQ(editor.network.m_params.m_bUseRandomParams, 1);
    EXPECT_DOUBLE_EQ(Neuron(0).m_dWorking[NeuronP::kThreshold], Neuron(0).m_dVaried[NeuronP::kThreshold])
        << "the working value follows the switch";
}

TEST_F(NeuronRandomDlgTest, UseRandomParametersNeedsAFlagAndTheCheck)
{
    editor.network.m_params.m_bUseRandomParams = 1;
    Open();
    dlg->ClickButton(IDOK); // every use flag clear
    EXPECT_EQ(editor.network.m_params.m_bUseRandomParams, 0);
    Open();
    SetCheck(RandomDlg::IDC_USE + 0, true);
    SetCheck(RandomDlg::IDC_SET_USE, false);
    dlg->ClickButton(IDOK);
    EXPECT_EQ(editor.network.m_params.m_bUseRandomParams, 0);
    EXPECT_EQ(Neuron(0).m_bVary[NeuronP::kCapacitance], 1);
}

// A CV of 0 draws the nominal value itself, for the five parameters and a channel.
TEST_F(NeuronRandomDlgTest, ACoefficientOfZeroDrawsTheNominalValue)
{
    AddChannel(0, "Na");
    Open();
    for (int r = 0; r < RandomDlg::kParams; ++r)
        CV(r)->Set(0, true);
    EditCell(0, QStringLiteral("0"));
    SetCheck(RandomDlg::IDC_SET_USE, false);
    dlg->ClickButton(IDOK);
    const CNetworkNeuron& n = Neuron(0);
    for (int p = 0; p < NeuronP::kVariedCount; ++p)
        EXPECT_EQ(n.m_dVaried[p], n.m_dMean[p]) << p;
    EXPECT_EQ(n.m_channels[0]->m_dVariedMaxCond, n.m_channels[0]->m_dMeanMaxCond);
}

// A threshold of -50 mV at 10 %: 2000 neurons draw from N(-50, 5). With the seed fixed, the
// mean lies within 0.4 mV (3.6 standard errors of 0.11) and the S.D. within 0.35 mV (4.4
// of its standard error 0.079). Near the edit's minimum (-100 mV) the draws are clamped:
// at -98 mV and 10 % a draw lies below -100 when z > 2 / 9.8, P = 1 - Φ(0.204) = 0.419,
// which 2000 neurons give within 0.05 (4.5 standard errors of 0.011).
TEST_F(NeuronRandomDlgTest, ThresholdDrawsFollowTheNormalLawAndAreClamped)
{
    constexpr int kNeurons = 2000;
    Grow(kNeurons);
    const auto drawAll = [&](double nominal) {
        for (int i = 0; i < kNeurons; ++i)
            Neuron(i).m_dMean[NeuronP::kThreshold] = nominal;
        RandomEngine().seed(20261215);
        Open();
        CV(kThresholdRow)->Set(10, true);
        dlg->SetDlgItemText(RandomDlg::IDC_APPLY_LIST, FormatC("1-%d", kNeurons));
        dlg->ClickButton(IDOK);
        EXPECT_TRUE(dlg->HasEnded());
        std::vector<double> drawn;
        for (int i = 0; i < kNeurons; ++i)
            drawn.push_back(Neuron(i).m_dVaried[NeuronP::kThreshold]);
        return drawn;
    };
    const std::vector<double> free = drawAll(-50);
    double sum = 0, squares = 0;
    for (double v : free)
        sum += v;
    const double mean = sum / kNeurons;
    for (double v : free)
        squares += (v - mean) * (v - mean);
    EXPECT_NEAR(mean, -50, 0.4);
    EXPECT_NEAR(std::sqrt(squares / (kNeurons - 1)), 5, 0.35);

    const std::vector<double> clamped = drawAll(-98);
    EXPECT_EQ(*std::min_element(clamped.begin(), clamped.end()), -100.0);
    const double atMinimum = double(std::count(clamped.begin(), clamped.end(), -100.0)) / kNeurons;
    EXPECT_NEAR(atMinimum, 0.419, 0.05);
}

// A row of the source's channels that a listed neuron lacks: one notice for that neuron
// and row, in the order of the list (the source last).
TEST_F(NeuronRandomDlgTest, AMissingChannelIsNoticedOncePerNeuronAndRow)
{
    Grow(3);
    for (int i = 0; i < 3; ++i)
        Neuron(i).DeleteAllChannels();
    AddChannel(0, "Na");
    AddChannel(0, "Kx");
    AddChannel(1, "Na");
    Open();
    EditCell(1, QStringLiteral("30"));
    dlg->SetDlgItemText(RandomDlg::IDC_APPLY_LIST, QStringLiteral("2-3"));
    const char* text = "The voltage-dependent channel '%s' in the source neuron does not exist in neuron %d. Ignoring.";
    ui.ExpectMessage(FormatC(text, "Kx", 2));
    ui.ExpectMessage(FormatC(text, "Na", 3));
    ui.ExpectMessage(FormatC(text, "Kx", 3));
    dlg->ClickButton(IDOK);
    EXPECT_TRUE(dlg->HasEnded());
    EXPECT_EQ(ui.messages.size(), 3u);
    EXPECT_DOUBLE_EQ(Neuron(0).m_channels[1]->m_dCondVariation, 0.3);
    EXPECT_DOUBLE_EQ(Neuron(1).m_channels[0]->m_dCondVariation, 0.05);
}

// A typed coefficient outside 0-100 is clamped with its message; text that is no number
// goes back to 5.
TEST_F(NeuronRandomDlgTest, ATypedCoefficientIsChecked)
{
    AddChannel(0, "Na");
    Open();
    struct Case {
        const char* typed;
        const char* message;
        const char* shown;
    };
    const Case cases[] = {
        {"150", "The % Coefficient of Variation must be in the range 0 - 100", "100"},
        {"-5", "The % Coefficient of Variation must be in the range 0 - 100", "0"},
        {"abc", "Please enter a number", "5"},
        {"12.5", nullptr, "12.5"},
    };
    for (const Case& c : cases) {
        if (c.message)
            ui.ExpectMessage(QString::fromUtf8(c.message));
        EditCell(0, QString::fromLatin1(c.typed));
        EXPECT_EQ(Cell(0, RandomDlg::kColCV), QString::fromLatin1(c.shown)) << c.typed;
    }
    // A cell that cannot be read when OK comes leaves the channel's CV as it was.
    dlg->ChannelList().item(0, RandomDlg::kColCV)->setText(QStringLiteral("x"));
    ui.ExpectMessage(QStringLiteral("Cannot read S.D. value. Ignoring."));
    dlg->ClickButton(IDOK);
    EXPECT_DOUBLE_EQ(Neuron(0).m_channels[0]->m_dCondVariation, 0.05);
}

TEST_F(NeuronRandomDlgTest, ChangingTheSourceAsksFirstWhenEditsArePending)
{
    Neuron(1).m_dVariation[NeuronP::kCapacitance] = 0.3;
    Open();
    auto* source = GetDlgItemAs<CEditID>(dlg.get(), RandomDlg::IDC_SOURCE);
    CV(0)->Set(9, true);
    const QString question = QStringLiteral("If you change the source neuron, you will lose neuron-specific usage "
                                            "changes you have made. Continue?");
    ui.ExpectMessage(question, IDNO);
    source->SetID(1, TRUE, FALSE);
    QCoreApplication::processEvents();
    EXPECT_EQ(dlg->Source(), 0);
    EXPECT_EQ(source->text(), QStringLiteral("1"));
    EXPECT_DOUBLE_EQ(CV(0)->Value(), 9);
    ui.ExpectMessage(question, IDYES);
    source->SetID(1, TRUE, FALSE);
    QCoreApplication::processEvents();
    EXPECT_EQ(dlg->Source(), 1);
    EXPECT_DOUBLE_EQ(CV(0)->Value(), 30);
    // Nothing pending: no question.
    source->SetID(0, TRUE, FALSE);
    QCoreApplication::processEvents();
    EXPECT_EQ(dlg->Source(), 0);
}

TEST_F(NeuronRandomDlgTest, ABadListIsEmptiedAndTheWindowStays)
{
    Open();
    dlg->SetDlgItemText(RandomDlg::IDC_APPLY_LIST, QStringLiteral("7"));
    ui.AnswerMessage(IDOK); // the list parser's own message
    dlg->ClickButton(IDOK);
    EXPECT_FALSE(dlg->HasEnded());
    EXPECT_TRUE(dlg->GetDlgItemText(RandomDlg::IDC_APPLY_LIST).isEmpty());
}

} // namespace
