// Network blocks of the older file layout, put together row by row from its layout table
// (27 rows, no class versions), read into a fresh network and turned into the present
// model.
#include "network/NetworkTestSupport.h"

#include "controls/Dib.h"
#include "controls/NotifyNoShowAgain.h"
#include "membrane/Stim.h"
#include "models/network/core/NetworkData.h"
#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "views/Annotation.h"

#include <QtEndian>
#include <random>

namespace networktest {
namespace {

QByteArray U16(std::uint16_t v)
{
    QByteArray b(2, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

QByteArray F32(float v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

QByteArray NewClass(const char* name)
{
    return U16(0xFFFF) + U16(1) + U16(std::uint16_t(qstrlen(name))) + QByteArray(name);
}

QByteArray N(const char* text)
{
    return NarrowString(QByteArray(text));
}

// What a test changes in the older network block.
struct OldFile {
    QByteArray bitmap; // the layout bitmap's file; none when empty
    bool annotations = false;
    std::int32_t retainHebb = 0;                    // the retain Hebb memory switch
    std::int32_t traceNeurons[5] = {1, 0, 0, 0, 0}; // the conversion words 0 to 4
    std::int32_t visibleAxes[20] = {};              // the visible flags of axes 0 to 19
    std::int32_t displayMode = 0;
    std::int32_t ttx = 0;          // the TTX switch
    float neuronX[2] = {200, 150}; // dialog units: pixels 400 and 300
};

// The older neuron: the add-in's old part (x, y in dialog units, a word), the marker, the
// neuron's fields (as in the neuron's own legacy test).
QByteArray OldNeuron(float x, const char* name)
{
    QByteArray b = F32(x) + F32(80) + I32(1234) + N("Network Neuron");
    b += I32s({0}); // zapped
    for (int i = 0; i < 26; ++i)
        b += F64s({0}) + I32s({0});
    b += F64s({0, 0, -65, 4.0, 2.0, -45, 0.2, 8, 0.3, 4}); // tonic ... AHP time constant
    b += F64s({0, -30, 0.25, 6, -50, -5, 20});
    b += N(name) + I32s({0x0000FF, 1234});
    return b;
}

// The older connexion: its marker, the add-in's old part, then source, target, kind,
// type and delay (and the two learned conductances while the memory is retained), then
// a word read and ignored.
QByteArray OldConnexion(bool retain)
{
    QByteArray b = N("Network Connexion") + F32(250) + F32(90) + I32(1234) + I32s({0, 1, 0, 1}) + F64(2.5);
    if (retain)
        b += F64s({0.7, 0.5});
    return b + I32(0);
}

// An old annotation record (as the annotation's own legacy test has it).
QByteArray OldAnnotation(float x)
{
    return F32(x) + F32(20) + I32(1234) + N("Annotation") + I32(0x0000FF) + N("Note") + I32s({-12, 0, 0, 0, 400}) +
           Hex("00 00 00 00 00 00 00 00") + QByteArray("Arial").append(QByteArray(27, '\0')) + I32(1234);
}

// The types of one letter in the older layout: spiking, non-spiking, electrical.
QByteArray OldTypes(int t)
{
    const QByteArray head = N("Network Synapse") + N("") + I32s({0x00FF00, t});
    QByteArray b = head + N("Network Spiking Synapse") + F64s({-20, 0.3, 4, 2, 50}) + I32(0) + F64s({4, -25, -60}) +
                   I32(0) + F64s({2, 0.5, 30}) + I32(0) + F64s({500, 2});
    b += head + N("Network Non-Spiking Synapses") + F64s({-70, 0.7, -50, -30});
    b += head + N("Network Electrical Synapse") + F64s({0.002, 0.02, 5, 25});
    return b;
}

// The scope part of the older layout (model data with its list, then the scope's fields
// with the annotation list).
QByteArray OldScope(bool annotations)
{
    const QByteArray list = annotations ? U16(1) + NewClass("CAnnotation") + OldAnnotation(30) : U16(0);
    QByteArray b = I32(0) + I32(0) + list + I32(1234) + I32(1234); // model data
    b += I32(1234) + I32(1) + F64(30.0) + F64(0.05) + I32(0) + I32(0) + I32(0);
    for (int i = 0; i < 14; ++i)
        b += I32(i);
    // The annotations refer back to the class read in the model data's list (index 6).
    b += (annotations ? U16(1) + U16(0x8006) + OldAnnotation(50) : U16(0)) + I32(1234);
    b += U16(0) + I32(1234) + U16(0) + I32(1234);
    return b + I32(1234);
}

QByteArray OldNetworkBlock(const OldFile& f)
{
    QByteArray b = I32(1234);             // 1
    b += I32s({0, 1, 40, 1});             // 2
    b += F64s({-35, -75, 5, -2});         // 3
    b += I32(f.bitmap.isEmpty() ? 0 : 1); // 4
    if (!f.bitmap.isEmpty())              // 5
        b += U16(0x4142) + I32(int(f.bitmap.size())) + f.bitmap + F32(20) + F32(10);
    b += I32s({f.traceNeurons[0], f.traceNeurons[1], f.traceNeurons[2], f.traceNeurons[3], f.traceNeurons[4], 9, 9, 9});
    b += I32s({1, f.ttx, 1});   // 7: drugs section, TTX, Cd
    b += I32s({1, 0, 0, 1});    // 8
    for (int d = 0; d < 4; ++d) // 9
        b += N(d == 0 ? "old drug" : "") + N("ab") + N("") + N("c");
    b += I32s({f.displayMode, 5, 6, 7, 8}); // 10
    b += I32(2);                            // 11: scroll mode
    b += I32(4);                            // 12
    for (int a = 0; a < 20; ++a)            // 13
        b += F64s({50.0 + a, -50.0 - a}) + I32s({f.visibleAxes[a], 3});
    b += F64s({10, -10});
    b += I32(f.retainHebb);      // 14
    for (int i = 0; i < 42; ++i) // 15
        b += I32(0x010101 * i);
    b += I32(1);                     // 16
    b += F64s({3, 25, 7, -85, 110}); // 17
    b += QByteArray(14 * 4, '\x07');
    b += I32s({1, 0, 1, 1, 1, 0, 1, 1, 0}); // 18
    b += I32(1) + F64s({100, 900});         // 19
    b += F64s({-3, 6});                     // 20
    b += I32s({0, 1});                      // 21
    b += I32(1234);                         // 22
    for (int t = 0; t < 26; ++t)            // 23
        b += OldTypes(t);
    b += U16(2) + NewClass("CNetworkNeuron") + OldNeuron(f.neuronX[0], "first") + U16(0x8001) + // 24
         OldNeuron(f.neuronX[1], "second") + I32(1234);
    b += U16(1) + NewClass("CNetworkConnexion") + OldConnexion(f.retainHebb != 0) + I32(1234);
    b += I32(1234);               // 25
    b += OldScope(f.annotations); // 26
    return b + I32(1234);         // 27
}

class LegacyNetworkFileTest : public MembraneTest {
protected:
    LegacyNetworkFileTest() { CNotifyNoShowAgain::ClearSuppressed(); }
    ~LegacyNetworkFileTest() override { CNotifyNoShowAgain::ClearSuppressed(); }

    static void Read(CNetworkData& network, const QByteArray& bytes)
    {
        const CArchiveVersionGuard guard(1, true);
        CArchive ar(bytes);
        network.Serialize(ar);
        EXPECT_TRUE(ar.AtEnd());
    }
};

OldFile WithAxes(std::initializer_list<int> visible)
{
    OldFile f;
    for (int a : visible)
        f.visibleAxes[a] = 1;
    return f;
}

TEST_F(LegacyNetworkFileTest, ReadsEveryRowIntoItsField)
{
    CNetworkData network;
    Read(network, OldNetworkBlock({}));
    EXPECT_EQ(network.m_layout.m_bSnapToGrid, 0);
    EXPECT_EQ(network.m_layout.m_nGridSpacing, 40);
    EXPECT_EQ(network.m_layout.m_dColourTop, -35);
    EXPECT_EQ(network.m_layout.m_dColourBottom, -75);
    // Row 20 comes after row 3, the second value first.
    EXPECT_EQ(network.m_layout.m_dHebbDisplayLow, -3);
    EXPECT_EQ(network.m_layout.m_dHebbDisplayHigh, 6);
    EXPECT_EQ(network.m_layout.m_bDrugsSection, 1);
    EXPECT_EQ(network.m_params.m_cd.applied, 1);
    EXPECT_EQ(network.m_params.m_drugs[3].applied, 1);
    EXPECT_EQ(network.m_params.m_drugs[0].name, "old drug");
    EXPECT_EQ(network.m_params.m_drugs[1].spiking, "ab");
    EXPECT_EQ(network.m_params.m_drugs[1].electrical, "c");
    EXPECT_EQ(network.m_nScrollMode, 1); // the old word 2
    EXPECT_EQ(network.m_axes[3].m_dTop, 53);
    EXPECT_EQ(network.m_axes[3].m_dBottom, -53);
    EXPECT_EQ(network.m_extraAxis.m_dTop, 10);
    EXPECT_EQ(network.m_layout.m_crPalettes[1][0], COLORREF(0x010101)); // element by element
    EXPECT_EQ(network.m_layout.m_bShowDescriptionText, 1);
    EXPECT_EQ(network.m_layout.m_bPuzzle[NetworkLayoutSettings::kAllowDrugs], 0);
    EXPECT_EQ(network.m_params.m_bCriticalPeriod, 1);
    EXPECT_EQ(network.m_params.m_dCriticalEnd, 900);
    EXPECT_EQ(network.m_params.m_bFreezeMemory, 1);
    EXPECT_EQ(network.m_types.m_spikingTypes[4].m_nTypeIndex, 4);
    EXPECT_EQ(network.m_types.m_nonSpikingTypes[25].m_dMaxG, 0.7);
    EXPECT_EQ(network.m_types.m_electricalTypes[0].m_dNormalCoupling, 0.02);
    // The network-wide neuron values of row 17 reach every neuron.
    ASSERT_EQ(network.m_circuit.NeuronCount(), 2);
    EXPECT_EQ(network.m_circuit.Neuron(1)->m_dRefractory, 3);
    EXPECT_EQ(network.m_circuit.Neuron(1)->m_dSpikePeak, 25);
    EXPECT_EQ(network.m_circuit.Neuron(0)->m_dAhpEquilibrium, -85);
    EXPECT_EQ(network.m_circuit.Neuron(0)->Channel(0).m_dEquilibrium, 110);
    EXPECT_EQ(network.m_circuit.Neuron(1)->name, "second");
    ASSERT_EQ(network.m_circuit.m_cxList.GetSize(), 1);
    const auto& cx = *static_cast<const CNetworkConnexion*>(network.m_circuit.m_cxList.GetAt(0));
    EXPECT_EQ(cx.m_nTarget, 1);
    EXPECT_EQ(cx.m_nType, 1);
    EXPECT_EQ(cx.m_dDelay, 2.5);
    EXPECT_EQ(network.m_dStep, 0.05);
}

TEST_F(LegacyNetworkFileTest, TheConversionsOfTheOldLayout)
{
    CNetworkData network;
    Read(network, OldNetworkBlock({}));
    // Stored x 400 and 300 (200 and 150 dialog units), 137 px further left.
    EXPECT_EQ(network.m_circuit.Neuron(0)->x, 400 - 137);
    EXPECT_EQ(network.m_circuit.Neuron(1)->x, 300 - 137);
    EXPECT_EQ(network.m_circuit.Neuron(0)->y, 160);
    EXPECT_EQ(network.m_circuit.m_cxList.GetAt(0)->x, 500 - 137);
    // Exactly two stimuli, the neuromodulator types as a new network has them.
    EXPECT_EQ(network.m_circuit.m_stimuli.size(), 2u);
    EXPECT_EQ(network.m_circuit.m_stimMarkers.GetSize(), 2);
    CNetworkData fresh;
    for (int t = 0; t < 26; ++t)
        EXPECT_EQ(Stored(network.m_types.m_neuromodTypes[size_t(t)]), Stored(fresh.m_types.m_neuromodTypes[size_t(t)]))
            << t;
    EXPECT_EQ(network.m_nTimeUnitFactor, 1000);
    EXPECT_EQ(network.m_dMaxScrollTime, 60000.0);
    EXPECT_EQ(network.m_traceChoice.m_displayList, std::vector<std::int32_t>{0});
    EXPECT_EQ(network.m_traceChoice.m_indexRange, (std::vector<std::int32_t>{1, 1}));
    EXPECT_EQ(network.m_circuit.m_nSelectedStim, -1);
    // Without the bitmap flag no bitmap is read (the block is read to its end above).
    EXPECT_EQ(network.m_pLayoutBitmap, nullptr);
    // The connexion takes its type's values.
    EXPECT_EQ(static_cast<const CNetworkConnexion*>(network.m_circuit.m_cxList.GetAt(0))->m_dRandomFactor, 1.0);
    network.ShowLoadNotices(); // no annotations: no notice
    EXPECT_TRUE(ui.dialogsShown.isEmpty());
}

TEST_F(LegacyNetworkFileTest, DisplayModeTwoShowsEveryNeuron)
{
    OldFile f;
    f.displayMode = 2;
    CNetworkData network;
    Read(network, OldNetworkBlock(f));
    EXPECT_EQ(network.m_traceChoice.m_indexRange, (std::vector<std::int32_t>{1, 2}));
}

// A 1 x 1 24-bit bitmap file: file header, info header, one padded row.
const char* kOnePixelBmpHex = "424d3a000000000000003600000028000000010000000100000001001800000000000400000000000000"
                              "00000000000000000000000010203000";

TEST_F(LegacyNetworkFileTest, TheLayoutBitmapAndItsPosition)
{
    OldFile f;
    f.bitmap = Hex(kOnePixelBmpHex);
    CNetworkData network;
    Read(network, OldNetworkBlock(f));
    ASSERT_NE(network.m_pLayoutBitmap, nullptr);
    EXPECT_EQ(network.m_pLayoutBitmap->Bytes(), Hex(kOnePixelBmpHex));
    // 20 and 10 dialog units: 20 * 8 * 0.25 = 40 and 10 * 16 * 0.125 = 20 pixels.
    EXPECT_EQ(network.m_layoutBitmapPos, CPoint(40, 20));
}

// A layout picture that is no bitmap file is left out with a word, never decoded by
// another decoder (one asked 2 GB of this one); the rest of the file reads.
TEST_F(LegacyNetworkFileTest, ALayoutPictureThatIsNoBitmapIsLeftOut)
{
    OldFile f;
    f.bitmap = IcnsDeclaringTwoGigabytes();
    CNetworkData network;
    ui.ExpectMessage(QStringLiteral("A picture in the file cannot be read; it has been left out."));
    Read(network, OldNetworkBlock(f));
    ASSERT_NE(network.m_pLayoutBitmap, nullptr);
    EXPECT_TRUE(network.m_pLayoutBitmap->IsEmpty());
    EXPECT_EQ(network.m_layoutBitmapPos, CPoint(40, 20));
    EXPECT_EQ(network.m_circuit.NeuronCount(), 2);
}

TEST_F(LegacyNetworkFileTest, AnnotationsMoveAndTheNoticeShowsOnce)
{
    OldFile f;
    f.annotations = true;
    CNetworkData network;
    Read(network, OldNetworkBlock(f));
    // The first list 137 px left, the second 40 px right: 30 and 50 dialog units are 60
    // and 100 pixels. At 60 - 137 the note of the first list would leave the layout, so
    // the setup view's whole diagram moves right by 77 with it: the note at 0, the
    // neurons (stored at 400 and 300) where 137 px left of them plus 77 puts them.
    ASSERT_EQ(network.m_addIns.GetSize(), 1);
    ASSERT_EQ(network.m_annotations.GetSize(), 1);
    EXPECT_EQ(network.m_addIns.GetAt(0)->x, 0);
    EXPECT_EQ(network.m_circuit.Neuron(0)->x, 400 - 137 + 77);
    EXPECT_EQ(network.m_circuit.Neuron(1)->x, 300 - 137 + 77);
    EXPECT_EQ(network.m_annotations.GetAt(0)->x, 100 + 40);
    QString title, text;
    ui.ScriptDialog([&](CDialog& d) {
        title = d.windowTitle();
        text = GetDlgItemText(&d, CNotifyNoShowAgain::IDC_TEXT);
        return IDOK;
    });
    network.ShowLoadNotices();
    network.ShowLoadNotices();
    EXPECT_EQ(ui.dialogsShown.size(), 1);
    EXPECT_EQ(title, "Warning");
    EXPECT_EQ(text, "Note: annotations from legacy files may not be correctly positioned.");
}

TEST_F(LegacyNetworkFileTest, OldTracesFromTheConversionWords)
{
    // Trace kind k draws on axis k: axes 0, 1 and 2 are shown, 3 and 4 not.
    OldFile f = WithAxes({0, 1, 2});
    f.traceNeurons[0] = 1;
    f.traceNeurons[1] = 0;
    f.traceNeurons[3] = 57; // not shown, so never looked at
    CNetworkData network;
    Read(network, OldNetworkBlock(f));
    EXPECT_EQ(network.m_traceChoice.m_traceKinds[0].neurons, std::vector<std::int32_t>{1});
    EXPECT_EQ(network.m_traceChoice.m_traceKinds[1].neurons, std::vector<std::int32_t>{0});
    EXPECT_EQ(network.m_traceChoice.m_traceKinds[2].neurons, std::vector<std::int32_t>{0});
    EXPECT_TRUE(network.m_traceChoice.m_traceKinds[3].neurons.empty());
    EXPECT_EQ(network.m_axes[0].m_strCaption, "N2");
    EXPECT_EQ(network.m_axes[1].m_strCaption, "N1");
    // The five further labels: axes 5 to 9, for the traces shown.
    EXPECT_EQ(network.m_axes[5].m_strCaption, "N2");
    EXPECT_EQ(network.m_axes[6].m_strCaption, "N1");
    EXPECT_EQ(network.m_axes[7].m_strCaption, "N1");
    EXPECT_NE(network.m_axes[8].m_strCaption, "N58");
    EXPECT_EQ(network.m_circuit.Neuron(1)->m_secondColour, network.m_traceChoice.m_traceKinds[0].colour);
    EXPECT_EQ(network.m_runControl.CountVisibleTraces(), 3);
}

TEST_F(LegacyNetworkFileTest, AnOldTraceOutsideTheNeuronListRefusesTheFile)
{
    OldFile f = WithAxes({4});
    f.traceNeurons[4] = 2; // two neurons: 0 and 1
    CNetworkData network;
    CArchiveVersionGuard guard(1, true);
    CArchive ar(OldNetworkBlock(f));
    try {
        network.Serialize(ar);
        ADD_FAILURE() << "read";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.UserMessage(), "Old trace 5 shows neuron 3, which is not in the neuron list (1 to 2). The file "
                                   "cannot be read.");
    }
}

// A switch is 0 or 1 in an older file too: another value would be saved into a file that
// is refused.
TEST_F(LegacyNetworkFileTest, ASwitchHoldingTwoRefusesTheFile)
{
    const struct {
        void (*spoil)(OldFile&);
        const char* message;
    } cases[] = {
        {[](OldFile& f) { f.ttx = 2; }, "The file holds 2 for the TTX switch, which must lie between 0 and 1."},
        {[](OldFile& f) { f.retainHebb = 2; },
         "The file holds 2 for the retain Hebb memory switch, which must lie between 0 and 1."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        OldFile f;
        c.spoil(f);
        CNetworkData network;
        CArchiveVersionGuard guard(1, true);
        CArchive ar(OldNetworkBlock(f));
        try {
            network.Serialize(ar);
            ADD_FAILURE() << "read";
        } catch (const CArchiveException& e) {
            EXPECT_TRUE(e.UserMessage().startsWith(QString::fromUtf8(c.message))) << e.UserMessage().toStdString();
        }
    }
}

TEST_F(LegacyNetworkFileTest, NeuronsMovedOutOfTheLayoutBringTheLayoutBack)
{
    // Stored at x 100: 137 px left would put it at -37; the layout moves right as a whole.
    OldFile f;
    f.neuronX[0] = 50;
    f.neuronX[1] = 150;
    CNetworkData network;
    Read(network, OldNetworkBlock(f));
    const int left = network.m_circuit.Neuron(0)->GetRect().left;
    EXPECT_EQ(left, 0);
    EXPECT_EQ(network.m_circuit.Neuron(1)->x - network.m_circuit.Neuron(0)->x, 200);
    EXPECT_EQ(network.m_circuit.m_cxList.GetAt(0)->x - network.m_circuit.Neuron(0)->x, 400);
}

// The older layout stores no layout size: the layout is made to hold the diagram, a
// neuron stored far right included (2000 dialog units: 4000 px, 3863 once moved).
TEST_F(LegacyNetworkFileTest, TheLayoutHoldsTheWholeDiagram)
{
    OldFile f;
    f.neuronX[0] = 2000;
    CNetworkData network;
    Read(network, OldNetworkBlock(f));
    EXPECT_EQ(network.m_circuit.Neuron(0)->x, 4000 - 137);
    const CRect far = network.m_circuit.Neuron(0)->GetRect();
    EXPECT_GE(network.m_nLayoutWidth, far.right + network.m_layout.m_nLayoutOrigin);
    EXPECT_LE(network.m_nLayoutWidth, far.right + network.m_layout.m_nLayoutOrigin + network.m_layout.m_nGridSpacing);
    EXPECT_GE(network.m_nLayoutHeight, far.bottom + network.m_layout.m_nLayoutOrigin);
}

TEST_F(LegacyNetworkFileTest, RetainedMemoryIsReadWithTheConnexions)
{
    OldFile f;
    f.retainHebb = 1;
    CNetworkData network;
    Read(network, OldNetworkBlock(f));
    EXPECT_EQ(network.m_params.m_bRetainHebb, 1);
    EXPECT_EQ(static_cast<const CNetworkConnexion*>(network.m_circuit.m_cxList.GetAt(0))->m_dLearnedCond, 0.7);
}

TEST_F(LegacyNetworkFileTest, ShortOrDamagedBlocksAreRefused)
{
    const QByteArray good = OldNetworkBlock({});
    for (qsizetype cut : {qsizetype(3), qsizetype(100), good.size() / 2, good.size() - 1}) {
        CNetworkData network;
        const CArchiveVersionGuard guard(1, true);
        CArchive ar(good.left(cut));
        EXPECT_THROW(network.Serialize(ar), CArchiveException) << cut;
    }
}

// Blocks with bytes changed at random (fixed seed): each is refused or converts into a
// network whose indices lie in their lists.
TEST_F(LegacyNetworkFileTest, DamagedBlocksAreRefusedOrConvertSoundly)
{
    OldFile f = WithAxes({0, 3});
    f.annotations = true;
    const QByteArray good = OldNetworkBlock(f);
    std::mt19937 engine(20261215);
    std::uniform_int_distribution<qsizetype> at(0, good.size() - 1);
    std::uniform_int_distribution<int> byte(0, 255);
    ui.AnswerAllMessages(IDOK);
    for (int i = 0; i < 80; ++i) {
        QByteArray bytes = good;
        for (int k = 0; k < 1 + i % 4; ++k)
            bytes[at(engine)] = char(byte(engine));
        CNetworkData network;
        const CArchiveVersionGuard guard(1, true);
        CArchive ar(bytes);
        try {
            network.Serialize(ar);
        } catch (const CArchiveException&) {
            continue;
        }
        ASSERT_GT(network.m_circuit.NeuronCount(), 0);
        for (int c = 0; c < network.m_circuit.m_cxList.GetSize(); ++c) {
            ASSERT_LT(network.m_circuit.m_cxList.At(c)->m_nSource, network.m_circuit.NeuronCount());
            ASSERT_LT(network.m_circuit.m_cxList.At(c)->m_nTarget, network.m_circuit.NeuronCount());
        }
        for (const NetworkTraceKind& kind : network.m_traceChoice.m_traceKinds)
            for (std::int32_t n : kind.neurons)
                ASSERT_TRUE(n >= 0 && n < network.m_circuit.NeuronCount());
    }
}

TEST_F(LegacyNetworkFileTest, SavedAsAPresentFileAndReadBack)
{
    CNetworkData old;
    Read(old, OldNetworkBlock(WithAxes({0})));
    CArchive out;
    old.Serialize(out);
    CNetworkData back;
    CArchive in(out.Buffer());
    back.Serialize(in);
    EXPECT_TRUE(in.AtEnd());
    ASSERT_EQ(back.m_circuit.NeuronCount(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_FALSE(back.m_circuit.Neuron(i)->IsDifferent(*old.m_circuit.Neuron(i))) << i;
    EXPECT_EQ(back.m_circuit.m_stimuli.size(), 2u);
    EXPECT_EQ(back.m_traceChoice.m_traceKinds[0].neurons, old.m_traceChoice.m_traceKinds[0].neurons);
    EXPECT_EQ(back.m_nTimeUnitFactor, 1000);
    EXPECT_TRUE(back.m_runControl.PrepareRun(false));
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(back.m_runControl.Step());
}

} // namespace
} // namespace networktest
