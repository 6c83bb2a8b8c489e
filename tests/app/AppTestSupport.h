// Shared set-up of the application tests: the program-wide values back at their start,
// a scripted Ui, an application started on a chosen model, and parameter-file bytes
// put together by hand.
#pragma once

#include "RtfFixtures.h"
#include "modelbase/BaseTestSupport.h"

#include "app/AboutDlg.h"
#include "app/AxonettaApp.h"
#include "app/AxonettaDoc.h"
#include "app/MainFrame.h"
#include "app/RtfReader.h"
#include "controls/NotifyNoShowAgain.h"
#include "modelbase/AxonettaData.h"
#include "models/cable/CableData.h"
#include "models/hh/HHData.h"
#include "models/network/core/NetworkData.h"
#include "platform/Registry.h"
#include "platform/ScriptedUi.h"
#include "views/BaseView.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtEndian>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace apptest {

using namespace testsupport;
using basetest::DataBlock;
using basetest::kEmptyListHex;

// SHA-256 of "qorvinel", the hash of the empty password (printf qorvinel | sha256sum).
constexpr const char* kNoPasswordHashHex =
    "70 AC D3 8F 55 D6 A5 4D 90 08 1D ED CA 0A BD 6E 7C 43 69 A3 EC 3F BF 85 96 58 B4 CC 6F 81 1B 8C";

// The link block: kind, then the string for kinds 1 and 2.
inline QByteArray LinkBlock(int kind, const QString& link = {})
{
    return kind == 0 ? I32(0) : I32(kind) + WideString(link);
}

// The data block a model writes with its defaults: the model's own where it reads one,
// the common block alone for a model that reads no more yet. These tests are about the
// envelope; the models' blocks have fixtures of their own.
inline QByteArray DefaultDataBlock(int model)
{
    CArchive ar;
    if (model == 0) {
        CHHData data;
        data.Serialize(ar);
    } else if (model == 2) {
        CCableData data;
        data.Serialize(ar);
    } else if (model == 3) {
        CNetworkData data;
        data.CreateDefaultNetwork();
        data.Serialize(ar);
    } else {
        return DataBlock();
    }
    return ar.Buffer();
}

// The passive conduction model's block as a new data object writes it.
inline QByteArray CableBlock()
{
    return DefaultDataBlock(2);
}

struct Envelope {
    QByteArray banner = WideString(QStringLiteral("Axonetta v 5.7.1"));
    int version = 8;
    int model = 0;
    int reserved = 0;
    QByteArray hash = Hex(kNoPasswordHashHex);
    QByteArray link = LinkBlock(0);
    QByteArray data; // empty: DefaultDataBlock(model)
    QByteArray notes = "{\\rtf1 file notes}";

    QByteArray Bytes() const
    {
        return banner + I32(version) + I32(model) + I32(reserved) + I32(int(hash.size())) + hash + I32(1234) + link +
               I32(1234) + (data.isEmpty() ? DefaultDataBlock(model) : data) + WideString(QStringLiteral("endCheck")) +
               notes;
    }
};

inline void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

inline QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void ResetProgramGlobals()
{
    basetest::ResetProgramAndNotices();
    AddInClickMode = CLICK_NONE; // a test that leaves an add-in armed would turn the next press into a click
    QSettings(CSettingsKey::RootPath(), QSettings::IniFormat).clear();
}

// Runs the deferred deletions (views replaced by a model switch).
inline void FlushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Program globals reset, a scripted Ui, and an application when a test starts one.
class AppTest : public ::testing::Test {
protected:
    AppTest() { ResetProgramGlobals(); }
    ~AppTest() override
    {
        app.reset();
        FlushDeletes();
        ResetProgramGlobals();
    }

    // Starts the program; the chooser picks by its number (1 to 7).
    bool Start(int chooserNumber, const QStringList& arguments = {})
    {
        app.reset(); // one application at a time
        FlushDeletes();
        ui.ScriptDialog([chooserNumber](CDialog& d) {
            d.ClickButton(CAboutDlg::ModelButtonId(chooserNumber));
            return IDOK;
        });
        app = std::make_unique<CAxonettaApp>();
        const bool started = app->InitInstance(arguments);
        ui.dialogsShown.clear();
        return started;
    }

    CAxonettaDoc* Doc() const { return app->GetDocument(); }
    CMainFrame* Frame() const { return app->GetMainFrame(); }
    CAxonettaData* Data() const { return Doc()->m_pData.get(); }
    QString WindowTitle() const { return Frame()->windowTitle(); }
    QString Path(const QString& name) const { return dir.filePath(name); }

    // The notes' paragraphs and runs, and those of the same RTF read into notes of their
    // own: a file's notes come back as the same text and formatting, not the same bytes.
    QStringList Notes() const { return Describe(*Doc()->NotesDocument()); }
    QString NotesText() const { return Doc()->NotesDocument()->toPlainText(); }
    QStringList NotesReadFrom(const QByteArray& rtf) const
    {
        QTextDocument notes;
        notes.setDefaultFont(Doc()->NotesDocument()->defaultFont());
        CRtfReader(&notes).Read(rtf);
        return Describe(notes);
    }

    // Writes bytes to a file of the temporary folder and opens it as the user would;
    // true when the document took it.
    bool OpenBytes(const QString& name, const QByteArray& bytes)
    {
        WriteFile(Path(name), bytes);
        return Open(Path(name));
    }
    bool Open(const QString& path)
    {
        app->OpenDocumentFile(path);
        return Doc()->GetPathName() == QFileInfo(path).absoluteFilePath();
    }

    ScriptedUi ui;
    QTemporaryDir dir;
    std::unique_ptr<CAxonettaApp> app;
};

} // namespace apptest
