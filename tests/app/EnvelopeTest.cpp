// The parameter file's envelope: written byte for byte, read back into the stored model,
// the tutorial-link block and the older layout.
#include "AppTestSupport.h"

#include "models/advhh/AdvHHData.h"
#include "models/network/core/NetworkData.h"
#include "platform/Archive.h"

#include <QComboBox>
#include <QDir>
#include <QUrl>

using namespace apptest;

namespace {

// The start of a network file (model 3): reserved 7, the web link "https://x.org", the common block of the model
// data with the eight fields 11 ... 18 in their order, the tutorial address "u", four empty lists; then, in the file,
// the rest of the network's block (see NetworkTail), "endCheck" and the notes "{\rtf1 x}".
const char* const kCommonBlockFileHex =
    // banner "Axonetta v 5.7.1": wide form, 16 characters
    "FF FE FF 10"
    "41 00 78 00 6F 00 6E 00 65 00 74 00 74 00 61 00 20 00 76 00 20 00 35 00 2E 00 37 00 2E 00 31 00"
    "08 00 00 00" // file version 8
    "03 00 00 00" // model index 3
    "07 00 00 00" // reserved
    "20 00 00 00" // hash length 32, then SHA-256 of "qorvinel"
    "70 AC D3 8F 55 D6 A5 4D 90 08 1D ED CA 0A BD 6E 7C 43 69 A3 EC 3F BF 85 96 58 B4 CC 6F 81 1B 8C"
    "D2 04 00 00" // 1234
    "02 00 00 00" // link kind 2, "https://x.org"
    "FF FE FF 0D 68 00 74 00 74 00 70 00 73 00 3A 00 2F 00 2F 00 78 00 2E 00 6F 00 72 00 67 00"
    "D2 04 00 00"                   // 1234
    "02 00 00 00"                   // model data, class version 2
    "01 00 00 00"                   // m_bAutoRun (switches against their defaults)
    "00 00 00 00"                   // m_bSlowDownEnabled
    "01 00 00 00"                   // m_bLockAnnotations
    "01 00 00 00"                   // m_bLockImages
    "0F 00 00 00"                   // m_nSlowDown
    "10 00 00 00"                   // m_nLayoutWidth
    "11 00 00 00"                   // m_nLayoutHeight
    "01 00 00 00"                   // m_bLockSetup
    "00 00 00 00"                   // spin permission
    "FF FE FF 01 75 00"             // tutorial address "u"
    "00 00 00 00 00 00 D2 04 00 00" // m_annotations
    "00 00 00 00 00 00 D2 04 00 00" // m_addInsExtra
    "00 00 00 00 00 00 D2 04 00 00" // m_images
    "00 00 00 00 00 00 D2 04 00 00" // m_addIns
    "D2 04 00 00";                  // 1234

const char kCommonBlockNotes[] = "{\\rtf1 x}";

// The file's end after the common block: "endCheck" and the notes.
QByteArray FileEnd()
{
    return Hex("FF FE FF 08 65 00 6E 00 64 00 43 00 68 00 65 00 63 00 6B 00") + kCommonBlockNotes;
}

// The rest of the network's block after its common part, as a default network writes it
// (the network's block has its own fixture).
// The network's own block after the common one: of the network given (its results view
// has set up its axes and traces), else of a new default network.
QByteArray NetworkTail(CNetworkData* given = nullptr)
{
    CNetworkData fresh;
    fresh.CreateDefaultNetwork();
    CNetworkData& net = given ? *given : fresh;
    CArchive whole;
    net.Serialize(whole);
    CArchive common;
    net.CAxonettaData::Serialize(common);
    return whole.Buffer().mid(common.Buffer().size());
}

// Where the link block starts: banner 36, four int32, 32 hash bytes, the marker.
constexpr int kLinkOffset = 36 + 16 + 32 + 4;

class EnvelopeTest : public AppTest {};

TEST_F(EnvelopeTest, WritesTheCommonBlockFileByteForByte)
{
    ASSERT_TRUE(Start(5));
    ASSERT_EQ(ModelIndex, 3);
    Doc()->m_nReserved = 7;
    Doc()->m_strTutorialLink = QStringLiteral("https://x.org");
    CAxonettaData* d = Data();
    d->m_bAutoRun = 1;
    d->m_bSlowDownEnabled = 0;
    d->m_bLockAnnotations = 1;
    d->m_bLockImages = 1;
    d->m_nSlowDown = 15;
    d->m_nLayoutWidth = 16;
    d->m_nLayoutHeight = 17;
    d->m_bLockSetup = 1;
    d->m_strTutorialURL = QStringLiteral("u");
    Doc()->SetNotesRtf(kCommonBlockNotes);

    ASSERT_TRUE(Doc()->DoSave(Path(QStringLiteral("g.kvtm"))));
    // The envelope and the common block byte for byte, the network's own block, "endCheck"; then the notes as our
    // RTF writer gives them.
    const QByteArray start = Hex(kCommonBlockFileHex);
    const QByteArray end = FileEnd().chopped(qstrlen(kCommonBlockNotes));
    const QByteArray saved = ReadFile(Path(QStringLiteral("g.kvtm")));
    EXPECT_EQ(ToHex(saved.left(start.size())), ToHex(start));
    const qsizetype notesAt = saved.lastIndexOf(end) + end.size();
    EXPECT_EQ(notesAt, start.size() + NetworkTail(dynamic_cast<CNetworkData*>(Data())).size() + end.size());
    EXPECT_EQ(saved.mid(notesAt).toStdString(), Doc()->GetNotesRtf().toStdString());
    EXPECT_EQ(NotesText(), QStringLiteral("x"));
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(EnvelopeTest, TheTestsOwnFileBuilderMatchesTheHandWrittenFile)
{
    Envelope e;
    e.model = 3;
    e.reserved = 7;
    e.link = LinkBlock(2, QStringLiteral("https://x.org"));
    QByteArray data = I32(2) + I32(1) + I32(0) + I32(1) + I32(1);
    for (int v = 15; v <= 17; ++v)
        data += I32(v);
    data += I32(1) + I32(0) + WideString(QStringLiteral("u"));
    for (int i = 0; i < 4; ++i)
        data += Hex(kEmptyListHex);
    e.data = data + I32(1234);
    e.notes = kCommonBlockNotes;
    EXPECT_EQ(ToHex(e.Bytes()), ToHex(Hex(kCommonBlockFileHex) + FileEnd()));
}

TEST_F(EnvelopeTest, ReadingSwitchesToTheStoredModelAndTakesEveryField)
{
    ASSERT_TRUE(Start(1));
    ASSERT_TRUE(OpenBytes(QStringLiteral("g.kvtm"), Hex(kCommonBlockFileHex) + NetworkTail() + FileEnd()));

    EXPECT_EQ(ModelIndex, 3);
    ASSERT_NE(dynamic_cast<CNetworkData*>(Data()), nullptr);
    const CAxonettaData* d = Data();
    EXPECT_EQ(d->m_bAutoRun, 1);
    EXPECT_EQ(d->m_bSlowDownEnabled, 0);
    EXPECT_EQ(d->m_bLockAnnotations, 1);
    EXPECT_EQ(d->m_bLockImages, 1);
    EXPECT_EQ(d->m_nSlowDown, 15);
    EXPECT_EQ(d->m_nLayoutWidth, 16);
    EXPECT_EQ(d->m_nLayoutHeight, 17);
    EXPECT_EQ(d->m_bLockSetup, 1);
    EXPECT_EQ(d->m_strTutorialURL, QStringLiteral("u"));
    EXPECT_EQ(Doc()->m_nReserved, 7);
    EXPECT_EQ(Doc()->m_hash, Hex(kNoPasswordHashHex));
    EXPECT_EQ(Doc()->m_strTutorialLink, QStringLiteral("https://x.org"));
    EXPECT_EQ(NotesText(), QStringLiteral("x"));
    EXPECT_EQ(Notes(), NotesReadFrom(kCommonBlockNotes));
    EXPECT_EQ(WindowTitle(), QStringLiteral("Axonetta Network model - g.kvtm"));
    EXPECT_EQ(Frame()->SlowDownBox()->currentIndex(), 11); // "> 10"
    EXPECT_EQ(ui.opened, QStringList{QStringLiteral("https://x.org")});
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(EnvelopeTest, ReadingAFileOfTheActiveModelStillRebuildsItsData)
{
    ASSERT_TRUE(Start(1));
    Data()->m_nLayoutWidth = 999;
    Envelope e;
    ASSERT_TRUE(OpenBytes(QStringLiteral("hh.kvtm"), e.Bytes()));
    EXPECT_EQ(ModelIndex, 0);
    EXPECT_EQ(Data()->m_nLayoutWidth, 200);
    EXPECT_EQ(WindowTitle(), QStringLiteral("Axonetta Hodgkin-Huxley model - hh.kvtm"));
}

TEST_F(EnvelopeTest, LinkBlockByKind)
{
    ASSERT_TRUE(Start(1));
    const QString beside = QUrl::fromLocalFile(Path(QStringLiteral("doc.pdf"))).toString();
    const QString elsewhere = QStringLiteral("file:///srv/other/doc.pdf");
    struct Case {
        QString link;
        QByteArray block;
    };
    const Case cases[] = {
        {QString(), Hex("00 00 00 00")},
        {QStringLiteral("https://x.org"), LinkBlock(2, QStringLiteral("https://x.org"))},
        {QStringLiteral("http://a.b/c?d=1"), LinkBlock(2, QStringLiteral("http://a.b/c?d=1"))},
        // kind 1 with the bare name "doc.pdf"
        {beside, Hex("01 00 00 00 FF FE FF 07 64 00 6F 00 63 00 2E 00 70 00 64 00 66 00")},
        {elsewhere, LinkBlock(1, elsewhere)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link.toStdString());
        Doc()->m_strTutorialLink = c.link;
        ASSERT_TRUE(Doc()->DoSave(Path(QStringLiteral("links.kvtm"))));
        const QByteArray bytes = ReadFile(Path(QStringLiteral("links.kvtm")));
        EXPECT_EQ(ToHex(bytes.mid(kLinkOffset, c.block.size() + 4)), ToHex(c.block + I32(1234)));
    }
}

TEST_F(EnvelopeTest, ABareLinkNameMovesWithTheFiles)
{
    ASSERT_TRUE(Start(1));
    QDir root(dir.path());
    ASSERT_TRUE(root.mkdir(QStringLiteral("one")) && root.mkdir(QStringLiteral("two")));
    const QString one = root.filePath(QStringLiteral("one"));
    const QString two = root.filePath(QStringLiteral("two"));
    WriteFile(one + QStringLiteral("/doc.pdf"), "%PDF-1.4");
    Envelope e;
    e.link = LinkBlock(1, QStringLiteral("doc.pdf"));
    WriteFile(one + QStringLiteral("/p.kvtm"), e.Bytes());

    ASSERT_TRUE(Open(one + QStringLiteral("/p.kvtm")));
    EXPECT_EQ(ui.opened.value(0), QUrl::fromLocalFile(one + QStringLiteral("/doc.pdf")).toString());
    ASSERT_TRUE(Doc()->DoSave(one + QStringLiteral("/p.kvtm")));

    // Both files move together; the link follows.
    ASSERT_TRUE(QFile::rename(one + QStringLiteral("/doc.pdf"), two + QStringLiteral("/doc.pdf")));
    ASSERT_TRUE(QFile::rename(one + QStringLiteral("/p.kvtm"), two + QStringLiteral("/p.kvtm")));
    const QByteArray bareBlock = LinkBlock(1, QStringLiteral("doc.pdf"));
    EXPECT_EQ(ToHex(ReadFile(two + QStringLiteral("/p.kvtm")).mid(kLinkOffset, bareBlock.size())), ToHex(bareBlock));
    ASSERT_TRUE(Open(two + QStringLiteral("/p.kvtm")));
    EXPECT_EQ(ui.opened.value(1), QUrl::fromLocalFile(two + QStringLiteral("/doc.pdf")).toString());

    ASSERT_TRUE(Doc()->DoSave(two + QStringLiteral("/p.kvtm")));
    EXPECT_EQ(ToHex(ReadFile(two + QStringLiteral("/p.kvtm")).mid(kLinkOffset, bareBlock.size())), ToHex(bareBlock));
}

// The older layout: model, an ignored int32, reserved, 1234, link block, 1234, the data
// without versions (lockAnnotations, slowdown, the add-in list, marker), a string, notes.
QByteArray OlderLayoutBody()
{
    return Hex("05 00 00 00" // model 5
               "63 00 00 00" // ignored
               "09 00 00 00" // reserved
               "D2 04 00 00"
               "00 00 00 00" // no link
               "D2 04 00 00"
               "01 00 00 00"                         // m_bLockAnnotations
               "03 00 00 00"                         // m_nSlowDown
               "01 00"                               // m_addIns: one element
               "FF FF 01 00 06 00 43 41 64 64 49 6E" // new class "CAddIn", schema 1
               "00 00 20 41"                         // x 10.0 dialog units
               "00 00 C0 40"                         // y 6.0 dialog units
               "D2 04 00 00"                         // the add-in's marker
               "D2 04 00 00"                         // the list's marker
               "D2 04 00 00"                         // the data's marker
               "03 65 6E 64"                         // a one-byte string "end"
               "7B 5C 72 74 66 31 20 6F 6C 64 7D");  // notes "{\rtf1 old}"
}

TEST_F(EnvelopeTest, OlderLayoutFilesRead)
{
    struct Case {
        const char* name;
        QByteArray header;
    };
    const Case cases[] = {
        // A version-4 file with a one-byte banner "Axonetta v 4.2" and version 3.
        {"v4.kvt", NarrowString("Axonetta v 4.2") + I32(3)},
        // A version-5 banner with version field 1.
        {"v1.kvtm", WideString(QStringLiteral("Axonetta v 5.7.1")) + I32(1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetProgramGlobals();
        ASSERT_TRUE(Start(1));
        Doc()->m_hash = Hex("01 02 03");
        ASSERT_TRUE(OpenBytes(QString::fromLatin1(c.name), c.header + OlderLayoutBody()));
        EXPECT_TRUE(ui.messages.empty()) << ui.LastMessage().toStdString();

        EXPECT_EQ(ModelIndex, 5);
        ASSERT_NE(dynamic_cast<CAdvHHData*>(Data()), nullptr);
        EXPECT_EQ(Data()->m_bLockAnnotations, 1);
        EXPECT_EQ(Data()->m_bLockImages, 1);
        EXPECT_EQ(Data()->m_nSlowDown, 3);
        ASSERT_EQ(Data()->m_addIns.GetSize(), 1);
        EXPECT_EQ(Data()->m_addIns.GetAt(0)->x, 20); // 10 * 8 / 4
        EXPECT_EQ(Data()->m_addIns.GetAt(0)->y, 12); // 6 * 16 / 8
        EXPECT_EQ(Data()->m_annotations.GetSize(), 0);
        EXPECT_EQ(Data()->m_addInsExtra.GetSize(), 0);
        EXPECT_EQ(Data()->m_images.GetSize(), 0);
        EXPECT_EQ(Doc()->m_nReserved, 9);
        EXPECT_EQ(Doc()->m_hash, Hex(kNoPasswordHashHex)); // the older layout has no password
        EXPECT_EQ(NotesText(), QStringLiteral("old"));
        EXPECT_EQ(Notes(), NotesReadFrom("{\\rtf1 old}"));

        // The older layout was for that file only: what is read next (a paste, another
        // file) is in the current layout.
        EXPECT_EQ(FileVersion, 8);
        EXPECT_EQ(OldFile, 0);
        CArchive paste(DataBlock(2, 5));
        CAxonettaData pasted;
        pasted.Serialize(paste);
        EXPECT_TRUE(paste.AtEnd());
        EXPECT_EQ(pasted.m_nSlowDown, 5);
        app.reset();
    }
}

TEST_F(EnvelopeTest, BannerTestIgnoresCase)
{
    ASSERT_TRUE(Start(1));
    Envelope e;
    e.banner = WideString(QStringLiteral("AXONETTA V 5.7.1"));
    e.model = 2;
    e.data = CableBlock();
    EXPECT_TRUE(OpenBytes(QStringLiteral("caps.kvtm"), e.Bytes()));
    EXPECT_EQ(ModelIndex, 2);
    EXPECT_TRUE(ui.messages.empty());
}

} // namespace
