// Files that are refused or fail part-way leave the program as it was; a tutorial link
// is opened only after a whole file has loaded, and only when it is safe.
#include "AppTestSupport.h"

#include "app/ProgramState.h"
#include "membrane/BaseNeuron.h"
#include "membrane/ChanGate.h"
#include "models/cable/CableData.h"
#include "models/goldman/GoldmanData.h"
#include "views/BaseView.h"

#include "compound/CompoundWriter.h"
#include "tests/ProgressCancel.h"

#include <QUrl>

using namespace apptest;

namespace {

QString Refresh(const char* value)
{
    return QStringLiteral("The file holds %1 for the refresh interval of the elapsed time (ms), which must lie between "
                          "1 and 1e+06. The file cannot be read.")
        .arg(QLatin1String(value));
}

QString Step(const char* value)
{
    return QStringLiteral("The file holds %1 for the integration step (ms), which must lie between 1e-09 and 1e+09. "
                          "The file cannot be read.")
        .arg(QLatin1String(value));
}

class RefusalTest : public AppTest {
protected:
    // The program on Passive conduction with a file loaded, notes and a restore point.
    void SetUpLoadedDocument()
    {
        ASSERT_TRUE(Start(4));
        Envelope e;
        e.model = 2;
        e.data = CableBlock();
        ASSERT_TRUE(OpenBytes(QStringLiteral("loaded.kvtm"), e.Bytes()));
        Doc()->SetNotesRtf("{\\rtf1 my \\b notes}");
        m_notesRtf = Doc()->GetNotesRtf();
        m_restorePoint = Path(QStringLiteral("restore.tmp"));
        WriteFile(m_restorePoint, "restore");
        Doc()->m_restorePoints = QStringList{m_restorePoint};
        Data()->m_nLayoutWidth = 321;
        m_data = Data();
        ui.opened.clear();
        ui.messages.clear();
    }

    void ExpectUntouched()
    {
        EXPECT_EQ(ModelIndex, 2);
        EXPECT_EQ(Data(), m_data);
        EXPECT_NE(dynamic_cast<CCableData*>(Data()), nullptr);
        EXPECT_EQ(Data()->m_nLayoutWidth, 321);
        EXPECT_EQ(Doc()->GetPathName(), Path(QStringLiteral("loaded.kvtm")));
        EXPECT_EQ(Doc()->GetTitle(), QStringLiteral("loaded.kvtm"));
        EXPECT_EQ(WindowTitle(), QStringLiteral("Axonetta Passive Conduction model - loaded.kvtm"));
        EXPECT_EQ(NotesText(), QStringLiteral("my notes"));
        EXPECT_EQ(Doc()->GetNotesRtf().toStdString(), m_notesRtf.toStdString());
        EXPECT_EQ(Doc()->m_restorePoints, QStringList{m_restorePoint});
        EXPECT_TRUE(QFile::exists(m_restorePoint));
        EXPECT_TRUE(ui.opened.isEmpty());
        EXPECT_TRUE(ui.exits.empty());
    }

    // Opening the bytes as a file of that name shows the message alone and changes nothing.
    void ExpectRefused(const char* name, const QByteArray& bytes, const QString& message, UINT icon)
    {
        SCOPED_TRACE(name);
        ui.messages.clear();
        ui.AnswerMessage(IDOK);
        EXPECT_FALSE(OpenBytes(QString::fromLatin1(name), bytes));
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, message);
        EXPECT_EQ(ui.messages[0].Icon(), icon);
        ExpectUntouched();
    }

    QString m_restorePoint;
    QByteArray m_notesRtf; // the notes as they were, with their formatting
    CAxonettaData* m_data = nullptr;
};

// A large file shows the progress of its reading; a cancel leaves everything as it was,
// without a message.
TEST_F(RefusalTest, ACancelledLoadOfALargeFileChangesNothingAndSaysNothing)
{
    SetUpLoadedDocument();
    Envelope e;
    e.model = 3;
    CNetworkData stored;
    stored.CreateDefaultNetwork();
    for (int i = 0; i < 70000; ++i)
        stored.m_editing.AddConnexion(0, 1);
    CArchive block;
    stored.Serialize(block);
    e.data = block.Buffer();
    ASSERT_GT(e.data.size(), 8 << 20);
    CancelProgressWhenShown cancel;
    EXPECT_FALSE(OpenBytes(QStringLiteral("large.kvtm"), e.Bytes()));
    EXPECT_TRUE(cancel.Shown());
    EXPECT_TRUE(ui.messages.empty());
    ExpectUntouched();
}

TEST_F(RefusalTest, RefusedFilesShowTheirMessageAndChangeNothing)
{
    const QByteArray web = LinkBlock(2, QStringLiteral("https://x.org"));
    Envelope leadingBlank;
    leadingBlank.banner = WideString(QStringLiteral(" Axonetta v 5.7.1"));
    Envelope otherProgram;
    otherProgram.banner = WideString(QStringLiteral("Axonetta v 6.0"));
    Envelope version9;
    version9.version = 9;
    Envelope model7;
    model7.model = 7;
    Envelope valid;
    for (Envelope* e : {&leadingBlank, &otherProgram, &version9, &model7, &valid}) {
        e->model = e == &model7 ? 7 : 2;
        e->link = web;
    }
    struct Case {
        const char* name;
        QByteArray bytes;
        QString message;
        UINT icon;
    };
    const Case cases[] = {
        {"valid.txt", valid.Bytes(),
         QStringLiteral("The file you are trying to open is not recognized as a Axonetta file (.kvtm or .kvt). "
                        "Abandoning file open."),
         MB_ICONEXCLAMATION},
        {"valid.kvtmx", valid.Bytes(),
         QStringLiteral("The file you are trying to open is not recognized as a Axonetta file (.kvtm or .kvt). "
                        "Abandoning file open."),
         MB_ICONEXCLAMATION},
        {"blank.kvtm", leadingBlank.Bytes(),
         QStringLiteral("Parameter file not recognized. Version reports:  Axonetta v 5.7.1"), MB_ICONEXCLAMATION},
        {"six.kvtm", otherProgram.Bytes(),
         QStringLiteral("Parameter file not recognized. Version reports: Axonetta v 6.0"), MB_ICONEXCLAMATION},
        // Random bytes: a one-byte string of 26 characters, controls among them.
        {"random.kvtm", Hex("1A 9C 07 41 00 FF 1B 62 E8 0D 0A 33 90 7F 11 C4 58 02 9D 6E 00 BB 14 71 88 05 43 E1 2F"),
         QStringLiteral("Parameter file not recognized."), MB_ICONEXCLAMATION},
        // A line of text: its first letter reads as the length of a banner longer than the file.
        {"note.kvtm", QByteArray("hello this is not a circuit\n"), QStringLiteral("Parameter file not recognized."),
         MB_ICONEXCLAMATION},
        // Printable, but no banner is 65 characters long.
        {"long.kvtm", NarrowString(QByteArray(65, 'x')) + I32(8), QStringLiteral("Parameter file not recognized."),
         MB_ICONEXCLAMATION},
        {"nine.kvtm", version9.Bytes(),
         QStringLiteral("Read file version reports as 9, the highest number this version of Axonetta can read is "
                        "8.\nCheck to see if there is an update available."),
         MB_ICONEXCLAMATION},
        {"seven.kvtm", model7.Bytes(),
         QStringLiteral("The file is for model number 7, which this version of Axonetta does not have."),
         MB_ICONEXCLAMATION},
    };
    SetUpLoadedDocument();
    for (const Case& c : cases)
        ExpectRefused(c.name, c.bytes, c.message, c.icon);

    // A file that is taken replaces all of it.
    EXPECT_TRUE(OpenBytes(QStringLiteral("valid.kvtm"), valid.Bytes()));
    EXPECT_EQ(ModelIndex, 2);
    EXPECT_TRUE(Doc()->m_restorePoints.isEmpty());
    EXPECT_FALSE(QFile::exists(m_restorePoint));
    EXPECT_EQ(ui.opened, QStringList{QStringLiteral("https://x.org")});
}

// A parameter file in a compound file that holds no parameters, or holds them cut, is
// refused with a message that says what is missing, and changes nothing.
TEST_F(RefusalTest, RefusedCompoundFilesSayWhatIsMissingAndChangeNothing)
{
    Envelope valid;
    valid.model = 0;
    valid.data = DefaultDataBlock(0);
    const QByteArray bytes = valid.Bytes();
    const compound::Bytes archive(bytes.begin(), bytes.end());
    const auto toQt = [](const compound::Bytes& b) {
        return QByteArray(reinterpret_cast<const char*>(b.data()), qsizetype(b.size()));
    };
    const QByteArray withoutContents = toQt(compound::Write({{"Parameters", archive}}));
    // In sectors, the stream last: cut, its end is gone.
    compound::Bytes big(archive);
    big.resize(std::max<std::size_t>(big.size(), 6000), 0);
    QByteArray cut = toQt(compound::Write({{"Contents", big}}));
    cut.chop(1024);
    // Its header's first sector of the directory lies past the end.
    QByteArray badHeader = toQt(compound::Write({{"Contents", archive}}));
    badHeader[48] = char(0x7F);
    const char* ending = " The file cannot be read.";
    struct Case {
        const char* name;
        QByteArray bytes;
        QString message;
    };
    const Case cases[] = {
        {"none.kvtm", withoutContents,
         QStringLiteral("This file is a compound file, but it holds no stream \"Contents\" with the parameters.") +
             ending},
        {"cut.kvtm", cut,
         QStringLiteral("This file is a compound file, but its stream \"Contents\" is cut short or damaged.") + ending},
        {"header.kvtm", badHeader,
         QStringLiteral("This file is a compound file, but its header or its directory is damaged.") + ending},
        {"signature.kvtm", withoutContents.left(8),
         QStringLiteral("This file is a compound file, but its header or its directory is damaged.") + ending},
    };
    SetUpLoadedDocument();
    for (const Case& c : cases)
        ExpectRefused(c.name, c.bytes, c.message, MB_ICONEXCLAMATION);

    // The same parameters, whole in the stream, open as the bare file does.
    ASSERT_TRUE(OpenBytes(QStringLiteral("bare.kvtm"), bytes));
    const QByteArray fromBare = Doc()->StoreToBytes();
    ASSERT_TRUE(OpenBytes(QStringLiteral("whole.kvtm"), toQt(compound::Write({{"Contents", archive}}))));
    EXPECT_EQ(ModelIndex, 0);
    EXPECT_NE(dynamic_cast<CHHData*>(Data()), nullptr);
    EXPECT_EQ(Doc()->StoreToBytes(), fromBare);
}

// A network block read part-way: the document and the model in use stay as they were.
TEST_F(RefusalTest, ANetworkFileThatFailsPartWayChangesNothing)
{
    QByteArray good = DefaultDataBlock(3);
    // The connexion's target is the last neuron index written before its delay: 1 becomes 7.
    const QByteArray target = I32(2) + I32(0) + I32(1) + I32(0) + I32(0);
    const qsizetype at = good.lastIndexOf(target);
    ASSERT_GT(at, 0);
    QByteArray badTarget = good;
    badTarget.replace(at, target.size(), I32(2) + I32(0) + I32(7) + I32(0) + I32(0));
    struct Case {
        const char* name;
        QByteArray data;
        const char* message;
    };
    const Case cases[] = {
        {"connexion to neuron 8", badTarget, "target neuron of a connexion"},
        {"truncated", good.left(good.size() - 40), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUpLoadedDocument();
        Envelope e;
        e.model = 3;
        e.data = c.data;
        ui.AnswerMessage(IDOK);
        EXPECT_FALSE(OpenBytes(QStringLiteral("model.kvtm"), e.Bytes()));
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_TRUE(ui.messages[0].text.contains(QString::fromLatin1(c.message))) << ui.messages[0].text.toStdString();
        EXPECT_EQ(ui.messages[0].Icon(), UINT(MB_ICONEXCLAMATION));
        ExpectUntouched();
        app.reset();
    }
    SetUpLoadedDocument();
    Envelope e;
    e.model = 3;
    ASSERT_TRUE(OpenBytes(QStringLiteral("net.kvtm"), e.Bytes()));
    EXPECT_EQ(ModelIndex, 3);
}

TEST_F(RefusalTest, AHodgkinHuxleyFileWithUnusableValuesChangesNothing)
{
    const struct {
        const char* name;
        void (*spoil)(CHHData&);
        const char* message;
    } cases[] = {
        {"no patch channels", [](CHHData& d) { d.m_nPatchChannels = 0; },
         "The file holds 0 for the patch channel count, which must lie between 1 and 1000. The file cannot be read."},
        // The high word of a NaN read as a switch: TEA neither on nor off.
        {"TEA switch 2146959360", [](CHHData& d) { d.m_bTEA = 2146959360; },
         "The file holds 2146959360 for the TEA switch, which must lie between 0 and 1. The file cannot be read."},
        {"clamp mode 3", [](CHHData& d) { d.m_nClampMode = 3; },
         "The file holds 3 for the clamp mode, which must lie between 0 and 1. The file cannot be read."},
        {"display window of no length", [](CHHData& d) { d.m_dWindowEnd = d.m_dWindowStart; },
         "The file holds a displayed time window from 0 to 0 ms: its end must lie after its start. The file cannot be "
         "read."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUpLoadedDocument();
        CHHData spoilt;
        c.spoil(spoilt);
        CArchive block;
        spoilt.Serialize(block);
        Envelope e;
        e.data = block.Buffer();
        ui.ExpectMessage(QString::fromLatin1(c.message));
        EXPECT_FALSE(OpenBytes(QStringLiteral("hh.kvtm"), e.Bytes()));
        ExpectUntouched();
        app.reset();
    }
}

TEST_F(RefusalTest, AFileCutAfterItsLinkOpensNothing)
{
    SetUpLoadedDocument();
    Envelope e;
    e.model = 2;
    e.link = LinkBlock(2, QStringLiteral("https://x.org"));
    const QByteArray whole = e.Bytes();
    const int linkEnd = 36 + 16 + 32 + 4 + e.link.size();
    // Cut after the link block, after its marker, inside the data, inside "endCheck".
    for (int cut : {linkEnd, linkEnd + 4, linkEnd + 20, int(whole.size() - e.notes.size()) - 10}) {
        SCOPED_TRACE(cut);
        ui.messages.clear();
        ui.AnswerMessage(IDOK);
        EXPECT_FALSE(OpenBytes(QStringLiteral("cut.kvtm"), whole.left(cut)));
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].Icon(), UINT(MB_ICONEXCLAMATION));
        ExpectUntouched();
    }
}

// Model data counts its objects program-wide as it is built: a Wilson-Cowan file cut
// inside its own block must leave the count of the model still active.
TEST_F(RefusalTest, ARefusedFileLeavesTheProgramWideObjectCount)
{
    SetUpLoadedDocument();
    ActiveObjectCount = 7;
    Envelope e;
    e.model = 6;
    e.data = I32(12); // the model's version, then nothing
    ui.AnswerMessage(IDOK);
    EXPECT_FALSE(OpenBytes(QStringLiteral("wc.kvtm"), e.Bytes()));
    ASSERT_EQ(ui.messages.size(), 1u);
    ExpectUntouched();
    EXPECT_EQ(ActiveObjectCount, 7);
}

QByteArray TestFile(const char* folder, const char* name)
{
    return ReadFile(QStringLiteral(AXONETTA_TESTS_DIR "/%1/%2").arg(QLatin1String(folder), QLatin1String(name)));
}

// Every program-wide value away from where a new program has it.
void SetProgramStateAside()
{
    ActiveObjectCount = 9;
    ShowTimeFlag = 0;
    ShowValueFlag = 0;
    SlowDownCounter = 4;
    m_bAllowEditAllSpin = 1;
    AddInClickMode = 2;
    ECaVariable = 1;
    ENaVariable = 1;
    ExtracellularNa = 300;
    ExtracellularCa = 7.5;
    ExtracellularCaSpinProps = CNumericSpinProps(0.5, 40, 2, "%.2lf");
    GateLookupTables = 1;
}

// Whatever model a refused file was for, and wherever it was cut, the program keeps every
// program-wide value it had: model data being built for the read must leave no trace.
TEST_F(RefusalTest, ARefusedFileOfAnyModelLeavesTheWholeProgramState)
{
    const char* files[kModelCount] = {"hh-default.kvtm",      "patch-default.kvtm",   "cable-default.kvtm",
                                      "network-default.kvtm", "goldman-default.kvtm", "advhh-default.kvtm",
                                      "wilcow-default.kvtm"};
    SetUpLoadedDocument();
    SetProgramStateAside();
    const ProgramState before = ProgramState::Current();
    for (int model = 0; model < kModelCount; ++model) {
        const QByteArray whole = TestFile("runner", files[model]);
        ASSERT_FALSE(whole.isEmpty()) << files[model];
        // Cuts all through the model's block, and one just before the closing string.
        const qsizetype end = whole.indexOf(WideString(QStringLiteral("endCheck")));
        ASSERT_GT(end, 100) << files[model];
        std::vector<qsizetype> cuts{end};
        for (int k = 1; k < 16; ++k)
            cuts.push_back(80 + (end - 80) * k / 16);
        for (qsizetype cut : cuts) {
            SCOPED_TRACE(testing::Message() << files[model] << " cut at " << cut);
            ui.messages.clear();
            ui.AnswerMessage(IDOK);
            EXPECT_FALSE(OpenBytes(QStringLiteral("cut.kvtm"), whole.left(cut)));
            EXPECT_EQ(ui.messages.size(), 1u);
            EXPECT_TRUE(ProgramState::Current() == before);
            EXPECT_EQ(ExtracellularCa, 7.5);
            ExpectUntouched();
        }
    }
}

// The file that showed it: a refused advanced HH file put the extracellular Ca of the model
// still active back to 3 mM, which the next save wrote.
TEST_F(RefusalTest, ARefusedAdvancedHHFileKeepsTheActiveModelsCalcium)
{
    ASSERT_TRUE(Start(6));
    ASSERT_TRUE(OpenBytes(QStringLiteral("baseline.kvtm"), TestFile("files", "advhh-ca7.5-baseline.kvtm")));
    ASSERT_EQ(ExtracellularCa, 7.5);
    const ProgramState before = ProgramState::Current();
    ui.AnswerMessage(IDOK);
    EXPECT_FALSE(OpenBytes(QStringLiteral("cut.kvtm"), TestFile("files", "advhh-cut842.kvtm")));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ExtracellularCa, 7.5);
    EXPECT_TRUE(ProgramState::Current() == before);
    // Saved again, the file holds what the user had.
    const QString saved = Path(QStringLiteral("saved.kvtm"));
    ASSERT_TRUE(Doc()->DoSave(saved, true));
    ExtracellularCa = 3;
    ASSERT_TRUE(Open(saved));
    EXPECT_EQ(ExtracellularCa, 7.5);
}

// Files that load whole but hold a value the program's own edits do not take are refused
// with a message that names the value, before anything runs.
TEST_F(RefusalTest, FilesWithValuesBeyondTheEditsAreRefusedByName)
{
    const struct {
        const char* file;
        QString message;
    } cases[] = {
        // Settling would have stepped for ever, without progress or cancel.
        {"advhh-settling-1e20.kvtm",
         QStringLiteral("The file holds 1e+20 for the settling time, which must lie between 0 and 1e+06. The file "
                        "cannot be read.")},
        // Every sample of the unit's I trace would have been infinite.
        {"wilcow-init-I-1e308.kvtm",
         QStringLiteral("The file holds 1e+308 for the initial I level of a unit, which must lie between -1 and 1. "
                        "The file cannot be read.")},
        // The elapsed time's label would never, or at every step, have been drawn, and the
        // configuration dialog would not have closed with OK.
        {"hh-refresh-nan.kvtm", Refresh("nan")},
        {"advhh-refresh-1e-300.kvtm", Refresh("1e-300")},
        {"cable-refresh-minus-inf.kvtm", Refresh("-inf")},
        {"wilcow-refresh-0.kvtm", Refresh("0")},
        // Runs that Start would have refused.
        {"hh-step-1e308.kvtm", Step("1e+308")},
        {"advhh-step-1e308.kvtm", Step("1e+308")},
        {"cable-step-1e308.kvtm", Step("1e+308")},
        {"wilcow-step-1e308.kvtm", Step("1e+308")},
        {"network-step-1e308.kvtm", Step("1e+308")},
        // A step too short is the step's fault, not the displayed window's.
        {"hh-step-1e-300.kvtm", Step("1e-300")},
        {"hh-sweep-1e-300.kvtm",
         QStringLiteral("The file holds 1e-300 for the sweep duration (ms), which must lie between 0.01 and "
                        "2.14748e+07. The file cannot be read.")},
        {"wilcow-sweep-1e-300.kvtm",
         QStringLiteral("The file holds 1e-300 for the sweep duration (ms), which must lie between 0.05 and "
                        "1.07374e+08. The file cannot be read.")},
    };
    SetUpLoadedDocument();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ui.messages.clear();
        ui.AnswerMessage(IDOK);
        EXPECT_FALSE(OpenBytes(QString::fromLatin1(c.file), TestFile("files", c.file)));
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, c.message);
        ExpectUntouched();
    }
}

TEST_F(RefusalTest, TutorialLinksOpenOnlyWhenSafe)
{
    ASSERT_TRUE(Start(1));
    WriteFile(Path(QStringLiteral("doc.pdf")), "%PDF-1.4");
    WriteFile(Path(QStringLiteral("run.sh")), "#!/bin/sh\n");
    QFile::setPermissions(Path(QStringLiteral("run.sh")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    WriteFile(Path(QStringLiteral("tool.exe")), "MZ");
    WriteFile(Path(QStringLiteral("plain")), "text");
    QFile::setPermissions(Path(QStringLiteral("plain")), QFile::ReadOwner | QFile::ExeOwner);
    const QString docUrl = QUrl::fromLocalFile(Path(QStringLiteral("doc.pdf"))).toString();
    struct Case {
        int kind;
        QString link;
        QString opened; // empty: nothing opened
    };
    const Case cases[] = {
        {2, QStringLiteral("https://x.org/t.html"), QStringLiteral("https://x.org/t.html")},
        {2, QStringLiteral("HTTP://x.org"), QStringLiteral("HTTP://x.org")},
        {2, QStringLiteral("ftp://x.org/f"), QString()},
        {2, QStringLiteral("javascript:alert(1)"), QString()},
        {1, QStringLiteral("doc.pdf"), docUrl},
        {1, docUrl, docUrl},
        {1, QStringLiteral("run.sh"), QString()},
        {1, QStringLiteral("tool.exe"), QString()},
        {1, QStringLiteral("plain"), QString()},
        {1, QStringLiteral("missing.pdf"), QString()},
        {0, QString(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link.toStdString());
        ui.opened.clear();
        Envelope e;
        e.link = LinkBlock(c.kind, c.link);
        ASSERT_TRUE(OpenBytes(QStringLiteral("link.kvtm"), e.Bytes()));
        EXPECT_EQ(ui.opened, c.opened.isEmpty() ? QStringList() : QStringList{c.opened});
    }
}

} // namespace

TEST_F(RefusalTest, ANewerGoldmanBlockFailsTheLoadAndLeavesTheDocument)
{
    SetUpLoadedDocument();
    Envelope e;
    e.model = 4;
    e.data = I32(1234) + I32(3) + QByteArray(600, '\0');
    ui.AnswerMessage(IDOK);
    EXPECT_FALSE(OpenBytes(QStringLiteral("newer.kvtm"), e.Bytes()));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(
        ui.messages[0].text,
        QStringLiteral("In function CGoldmanData::Serialize the archive version number stored in the file is 3 but "
                       "the maximum that this version of Axonetta can read is 2.\nThis probably means that the "
                       "file was stored with a more recent version of Axonetta than the one you are using.\nPlease "
                       "check for updates."));
    ExpectUntouched();
}

TEST_F(RefusalTest, AGoldmanFileReadOverTheGoldmanModelKeepsItsColoursAndHistories)
{
    ASSERT_TRUE(Start(2));
    auto* saved = dynamic_cast<CGoldmanData*>(Data());
    ASSERT_NE(saved, nullptr);
    saved->m_KOut = 8.0;
    saved->Calculate();
    ASSERT_TRUE(Doc()->DoSave(Path(QStringLiteral("k8colours.kvtm"))));
    saved->m_KOut = 4.0;
    saved->Calculate();
    saved->m_colourVm = RGB(1, 2, 3);
    saved->m_noiseOn = 0;
    saved->m_Vm = -33.0; // a value no file holds
    saved->IdleStep();
    ASSERT_TRUE(Open(Path(QStringLiteral("k8colours.kvtm"))));
    auto* read = dynamic_cast<CGoldmanData*>(Data());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->m_KOut, 8.0);
    EXPECT_EQ(read->m_colourVm, RGB(1, 2, 3));
    EXPECT_EQ(read->m_noiseOn, 0);
    EXPECT_EQ(read->m_VmHistory.back(), -33.0f);

    // Read over another model, the histories start at the file's potentials.
    ASSERT_TRUE(Start(1));
    ASSERT_TRUE(Open(Path(QStringLiteral("k8colours.kvtm"))));
    read = dynamic_cast<CGoldmanData*>(Data());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->m_VmHistory.front(), float(read->m_Vm));
    EXPECT_EQ(read->m_EKHistory.back(), float(read->m_EK));
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(RefusalTest, AGoldmanFileReadsBackThroughTheDocument)
{
    ASSERT_TRUE(Start(2));
    auto* saved = dynamic_cast<CGoldmanData*>(Data());
    ASSERT_NE(saved, nullptr);
    saved->m_KOut = 8.0;
    saved->m_puzzleShowVm = 0;
    saved->Calculate();
    const double vm = saved->m_Vm;
    ASSERT_TRUE(Doc()->DoSave(Path(QStringLiteral("k8.kvtm"))));
    ASSERT_TRUE(Start(1));
    ASSERT_TRUE(Open(Path(QStringLiteral("k8.kvtm"))));
    EXPECT_EQ(ModelIndex, 4);
    auto* read = dynamic_cast<CGoldmanData*>(Data());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->m_KOut, 8.0);
    EXPECT_EQ(read->m_puzzleShowVm, 0);
    EXPECT_EQ(read->m_Vm, vm);
    EXPECT_TRUE(ui.messages.empty());
}
