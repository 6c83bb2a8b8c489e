#include "app/AxonettaApp.h"

#include "app/AboutDlg.h"
#include "app/AxonettaDoc.h"
#include "app/MainFrame.h"
#include "app/ModelFactory.h"
#include "app/NotesView.h"
#include "app/SharedIconStyle.h"
#include "app/WindowLayout.h"
#include "controls/FileHelpers.h"
#include "controls/NotifyNoShowAgain.h"
#include "graphs/MeasureGrid.h"
#include "modelbase/AppState.h"
#include "modelbase/ArchiveState.h"
#include "modelbase/AxonettaData.h"
#include "platform/IdleDriver.h"
#include "platform/Random.h"
#include "platform/Registry.h"
#include "platform/Ui.h"
#include "resources/CommandIds.h"
#include "views/BaseResults.h"
#include "views/BaseView.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>

namespace {
CAxonettaApp* g_app = nullptr;

// The chooser's numbering, by the first character of a "/n" switch.
constexpr int kSwitchModels[6] = {0, 4, 1, 2, 3, 5};

const char* const kSettingsKey = "Settings";
// Layouts saved before the main area kept its place may hold the Results pane filling
// the window; a new number leaves them unread.
constexpr int kLayoutVersion = 1;
} // namespace

CAxonettaApp* AfxGetApp()
{
    return g_app;
}

// ---- Command line ----

void CAxonettaCommandLineInfo::ParseParam(const QString& param, bool flag, bool /*last*/)
{
    m_bCommandLineParams = true;
    if (flag) {
        const QChar first = param.isEmpty() ? QChar() : param[0];
        if (first >= QLatin1Char('1') && first <= QLatin1Char('6'))
            m_nModel = kSwitchModels[first.unicode() - '1'];
        return;
    }
    m_strFileName = param;
}

void CAxonettaCommandLineInfo::ParseCommandLine(const QStringList& arguments)
{
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        // "/5" is a switch; "/home/a.kvtm" is a path, also when no such file exists, so
        // that opening it reports the missing file.
        const bool flag = arg.startsWith(QLatin1Char('/')) && arg.size() > 1 && arg.indexOf(QLatin1Char('/'), 1) < 0 &&
                          !QFileInfo::exists(arg);
        const bool dash = arg.startsWith(QLatin1Char('-'));
        ParseParam(flag || dash ? arg.mid(1) : arg, flag || dash, i == arguments.size() - 1);
    }
}

// ---- Start-up ----

CAxonettaApp::CAxonettaApp() : m_pPreviousServices(IAppServices::Install(this))
{
    g_app = this;
    for (int m = 0; m < kModelCount; ++m) {
        const UINT id = GetModelInfo(m).commandId;
        AddCommand(
            id, [this, m] { OnModel(m); }, [this, m](CCmdUI* ui) { OnUpdateModel(m, ui); });
    }
    AddCommand(ID_FILE_OPEN, [this] { OnFileOpen(false); });
    AddCommand(ID_FILE_OPEN_LEGACY, [this] { OnFileOpen(true); });
    for (int i = 0; i < CRecentFileList::kSize; ++i)
        AddCommand(
            ID_FILE_MRU_FILE1 + UINT(i), [this, i] { OnOpenRecentFile(i); },
            [this, i](CCmdUI* ui) { OnUpdateRecentFile(i, ui); });
    AddCommand(ID_APP_ABOUT, [this] { OnAppAbout(); });
    AddCommand(ID_DISCLAIMER, [this] { OnDisclaimer(); });
    AddCommand(
        ID_SAVE_LAYOUT_ON_EXIT, [this] { m_bSaveLayout = !m_bSaveLayout; },
        [this](CCmdUI* ui) { ui->SetCheck(m_bSaveLayout ? 1 : 0); });
    AddCommand(ID_APP_EXIT, [this] {
        if (m_pMainFrame)
            m_pMainFrame->close();
    });
}

CAxonettaApp::~CAxonettaApp()
{
    m_pIdleDriver.reset();
    m_pMainFrame.reset();
    m_pDoc.reset();
    if (g_app == this)
        g_app = nullptr;
    IAppServices::Install(m_pPreviousServices);
}

// ---- Services ----

bool CAxonettaApp::HasActiveDocument()
{
    // The entry controls skip their leave checks while no model is in place.
    return IAppServices::HasActiveDocument() && m_pDoc && m_pDoc->m_pData && !m_bSwitching;
}

void CAxonettaApp::FocusResultsView()
{
    if (m_pResultsView)
        m_pResultsView->setFocus(Qt::OtherFocusReason);
}

CMeasureWindow* CAxonettaApp::NewMeasureWindow(CBaseResults* owner)
{
    return CreateMeasureGrid(owner).release();
}

bool CAxonettaApp::AllowEditAllSpin()
{
    return m_bAllowEditAllSpin != 0;
}

int CAxonettaApp::ActiveObjectCount()
{
    return ::ActiveObjectCount;
}

void CAxonettaApp::ShowSlowDownLevel(int level)
{
    if (m_pMainFrame)
        m_pMainFrame->ShowSlowDownLevel(level);
}

void CAxonettaApp::SetStatusText(int pane, const QString& text)
{
    if (m_pMainFrame)
        m_pMainFrame->SetPaneText(pane, text);
}

bool CAxonettaApp::InitInstance(const QStringList& arguments)
{
    const qint64 now = Ui::Get().CurrentTime();
    RandomEngine().seed(std::uint32_t(now));
    CrtSrand(unsigned(now));

    m_recentFiles.Load();

    CAxonettaCommandLineInfo cmdInfo;
    cmdInfo.ParseCommandLine(arguments);
    m_bCommandLineParams = cmdInfo.m_bCommandLineParams;
    if (cmdInfo.m_nModel >= 0)
        ModelIndex = cmdInfo.m_nModel;

    CAboutDlg chooser(!m_bCommandLineParams, ModelIndex);
    // A key ends the chooser with neither OK nor Cancel: only the close box cancels.
    if (chooser.DoModal() == IDCANCEL) {
        if (AfxMessageBox(
                QStringLiteral("Do you really want to quit? (If not, in future choose a model from the list.)"),
                MB_YESNO | MB_ICONQUESTION) == IDYES)
            return false;
        ModelIndex = 0;
    } else {
        ModelIndex = chooser.m_nModel;
    }

    UseSharedStandardIcons();
    m_pDoc = std::make_unique<CAxonettaDoc>();
    m_pMainFrame = std::make_unique<CMainFrame>();
    m_pNotesView = new CNotesView(m_pDoc.get());
    m_pMainFrame->SetNotesView(m_pNotesView);
    m_pDoc->CreateModelData(ModelIndex);
    if (!CreateViews(ModelIndex))
        return false;
    m_pMainFrame->SetModelMenu(ModelIndex);
    UpdateTitle();
    RestoreWindowLayout();

    if (!cmdInfo.m_strFileName.isEmpty())
        OpenDocumentFile(cmdInfo.m_strFileName);

    m_pMainFrame->show();
    m_pMainFrame->activateWindow(); // the keyboard works at once, also after the chooser
    ReadSaveLayout();

    m_pIdleDriver = std::make_unique<CIdleDriver>([this](long count) { return OnIdle(count); });
    m_pIdleDriver->Wake();
    return true;
}

bool CAxonettaApp::CreateViews(int model)
{
    CBaseSetup* setup = CreateSetupView(model);
    if (!setup)
        return false;
    setup->SetDocument(m_pDoc.get());
    m_pMainFrame->SetSetupView(setup);
    m_pSetupView = setup;
    m_pResultsView = m_pMainFrame->ResultsPane()->CreateResultsView(model, m_pDoc.get());
    SendMessage(m_pSetupView, WM_INITIALUPDATE);
    SendMessage(m_pResultsView, WM_INITIALUPDATE);
    return true;
}

void CAxonettaApp::ReadSaveLayout()
{
    CSettingsKey key;
    DWORD value = 0;
    if (key.Open(QString::fromLatin1(kSettingsKey)) && key.QueryDWORD(QStringLiteral("SaveLayout"), value))
        m_bSaveLayout = value != 0;
}

void CAxonettaApp::RestoreWindowLayout()
{
    if (::RestoreWindowLayout(*m_pMainFrame, kLayoutVersion))
        m_pMainFrame->m_bResetLayout = false;
    if (m_pMainFrame->m_bResetLayout)
        m_pMainFrame->OnResetWindowLayout();
}

void CAxonettaApp::SaveWindowLayout()
{
    ::SaveWindowLayout(*m_pMainFrame, kLayoutVersion);
}

// ---- Model switch ----

void CAxonettaApp::SwitchModel(int model, QString /*title*/, std::unique_ptr<CAxonettaData> data)
{
    if (model < 0 || model >= kModelCount)
        return;
    m_bSwitching = true;
    m_pDoc->DeleteContents();
    // The old views point into the old data: they go out of sight before it is freed, so
    // no layout or paint reaches them in between.
    CBaseSetup* oldSetup = m_pSetupView;
    if (oldSetup) {
        oldSetup->SetDocument(nullptr); // the frame deletes it when the new one takes its place
        oldSetup->hide();
    }
    m_pMainFrame->ResultsPane()->RemoveView();
    m_pResultsView = nullptr;
    m_pDoc->CreateModelData(model, std::move(data));
    ModelIndex = model;
    CreateViews(model);
    m_pMainFrame->SetModelMenu(model);
    // The readouts and the elapsed time belong to the old model's views.
    for (int pane : {1, 2})
        m_pMainFrame->SetPaneText(pane, QString());
    UpdateTitle();
    // A model started afresh holds nothing to save, whatever its views did to start.
    m_pDoc->SetModifiedFlag(false);
    m_bSwitching = false;
}

void CAxonettaApp::OnModel(int model)
{
    // The switch replaces the document: its changes are offered for saving first.
    if (!m_pDoc->SaveModified())
        return;
    SwitchModel(model, QStringLiteral("default"));
}

void CAxonettaApp::OnUpdateModel(int model, CCmdUI* pCmdUI)
{
    pCmdUI->Enable(ModelIndex != model);
    pCmdUI->SetCheck(ModelIndex == model ? 1 : 0);
}

void CAxonettaApp::UpdateTitle()
{
    if (m_pMainFrame && ModelIndex >= 0 && ModelIndex < kModelCount)
        m_pMainFrame->setWindowTitle(QStringLiteral("Axonetta") +
                                     QString::fromLatin1(GetModelInfo(ModelIndex).titleText) + m_pDoc->GetTitle());
}

// ---- Run loop ----

void CAxonettaApp::WakeIdle()
{
    if (m_pIdleDriver)
        m_pIdleDriver->Wake();
}

void CAxonettaApp::ContinueIdle()
{
    if (m_pIdleDriver)
        m_pIdleDriver->Continue();
}

bool CAxonettaApp::OnIdle(long count)
{
    // The framework's own idle work first: the toolbar's state.
    if (count == 0) {
        if (m_pMainFrame)
            m_pMainFrame->UpdateToolbar();
        return true;
    }
    return m_pDoc && m_pDoc->Run().IdleStep();
}

// ---- Files ----

CAxonettaDoc* CAxonettaApp::OpenDocumentFile(const QString& pathIn)
{
    QString path = pathIn;
    // A shortcut (a symbolic link here) is followed to its target; the extension test
    // is case-sensitive, as it was for shortcuts.
    if (path.endsWith(QLatin1String(".lnk")) && QFileInfo(path).isSymLink())
        path = QFileInfo(path).symLinkTarget();
    // Opening replaces the document: its changes are offered for saving first.
    if (m_pDoc->SaveModified() && m_pDoc->OnOpenDocument(path)) {
        AddToRecentFileList(path);
        m_pDoc->UpdateAllViews(1);
        UpdateTitle();
    }
    return m_pDoc.get();
}

void CAxonettaApp::AddToRecentFileList(const QString& path)
{
    m_recentFiles.Add(path);
    m_recentFiles.Save();
}

void CAxonettaApp::OnOpenRecentFile(int index)
{
    if (index >= m_recentFiles.GetSize())
        return;
    const QString path = m_recentFiles.GetAt(index);
    if (!QFileInfo::exists(path)) {
        // A file that has gone leaves the list, as the user would expect.
        AfxMessageBox(QStringLiteral("The file \"%1\" no longer exists.").arg(path), MB_OK | MB_ICONEXCLAMATION);
        m_recentFiles.Remove(index);
        m_recentFiles.Save();
        return;
    }
    OpenDocumentFile(path);
}

void CAxonettaApp::OnUpdateRecentFile(int index, CCmdUI* pCmdUI)
{
    const int size = m_recentFiles.GetSize();
    if (index < size)
        pCmdUI->SetText(m_recentFiles.MenuText(index));
    // With no file at all the first entry stays, disabled, as "Recent File".
    pCmdUI->Enable(index < size);
    pCmdUI->Show(index < size || index == 0);
}

void CAxonettaApp::OnFileOpen(bool legacyOnly)
{
    const QString path = AskOpenFileName(
        {}, legacyOnly ? QStringLiteral("Axonetta v4 (*.kvt)|*.kvt||")
                       : QStringLiteral("All Axonetta files |*.kvtm;*.kvt|Axonetta v5 (*.kvtm)|*.kvtm|Axonetta v4 "
                                        "(*.kvt)|*.kvt|||"));
    if (!path.isEmpty())
        OpenDocumentFile(path);
}

void CAxonettaApp::OnAppAbout()
{
    CAboutDlg about(false, ModelIndex);
    about.DoModal();
}

void CAxonettaApp::OnDisclaimer()
{
    AfxMessageBox(
        QStringLiteral("Considerable effort has been made to try to ensure that the program performs as claimed and "
                       "that the documentation is accurate. However, the program and its documentation are provided "
                       "\"as is\", without warranty of any kind, express or implied. In no event shall the authors be "
                       "liable for any claim, damages or other liability arising from the use of the program or its "
                       "documentation."),
        MB_OK | MB_ICONEXCLAMATION);
}

// ---- Exit ----

int CAxonettaApp::ExitInstance()
{
    static const ClipboardFormat kAsked[] = {CF_NEURON,        CF_VOLTDEPCHAN, CF_SPIKINGSYN,
                                             CF_NONSPIKINGSYN, CF_ELECSYN,     CF_FORVANTRELL};
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* mime = clipboard ? clipboard->mimeData() : nullptr;
    bool ours = false;
    for (ClipboardFormat f : kAsked)
        ours = ours || (mime && mime->hasFormat(ClipboardMimeType(f)));
    if (ours && AfxMessageBox(QStringLiteral("You have placed Axonetta-specific data on the clipboard.\r\nDo you "
                                             "want to clear the clipboard?"),
                              MB_YESNO | MB_ICONQUESTION) == IDYES)
        clipboard->clear();

    // Written only where the key exists: it is never created here.
    CSettingsKey key;
    if (key.Open(QString::fromLatin1(kSettingsKey)))
        key.SetDWORD(QStringLiteral("SaveLayout"), m_bSaveLayout ? 1 : 0);
    if (m_pMainFrame) {
        if (m_bSaveLayout)
            SaveWindowLayout();
        else
            ClearWindowLayout();
    }
    CNotifyNoShowAgain::ClearSuppressed();
    return 0;
}
