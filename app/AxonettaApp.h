// The application: start-up, the model switch, the idle-time run loop and exit.
#pragma once

#include "app/RecentFileList.h"
#include "app/SharedFonts.h"
#include "platform/AppServices.h"
#include "platform/Commands.h"

#include <QObject>
#include <QStringList>
#include <memory>

class CAxonettaData;
class CAxonettaDoc;
class CBaseResults;
class CBaseSetup;
class CIdleDriver;
class CMainFrame;
class CNotesView;

// The command line: "/1" ... "/6" start a model in the chooser's numbering; a plain
// parameter names a file to open.
class CAxonettaCommandLineInfo {
public:
    void ParseParam(const QString& param, bool flag, bool last);
    // Parses the arguments after the program name ("/x" and "-x" are flags).
    void ParseCommandLine(const QStringList& arguments);

    bool m_bCommandLineParams = false;
    int m_nModel = -1; // -1 when no switch was given
    QString m_strFileName;
};

// The application is also the services that the lower layers ask of it; it installs
// itself as them while it exists.
class CAxonettaApp : public QObject, public CCmdTarget, public IAppServices {
    Q_OBJECT
public:
    CAxonettaApp();
    ~CAxonettaApp() override;

    // The start-up sequence; false ends the program.
    bool InitInstance(const QStringList& arguments);
    // Replaces the active model: data, both views, menu and title. With data given, the
    // new model starts from it instead of its defaults (a file just read).
    void SwitchModel(int model, QString title, std::unique_ptr<CAxonettaData> data = nullptr);
    // One idle call: true while more idle time is wanted.
    bool OnIdle(long count);
    int ExitInstance();
    void UpdateTitle();
    CAxonettaDoc* OpenDocumentFile(const QString& path);
    // A file opened or saved comes first in the File menu's list.
    void AddToRecentFileList(const QString& path);

    // What the lower layers ask of the application.
    bool HasActiveDocument() override;
    void FocusResultsView() override;
    CMeasureWindow* NewMeasureWindow(CBaseResults* owner) override;
    bool AllowEditAllSpin() override;
    int ActiveObjectCount() override;
    void ShowSlowDownLevel(int level) override;
    void SetStatusText(int pane, const QString& text) override;
    void WakeIdle() override;
    void ContinueIdle() override;

    CAxonettaDoc* GetDocument() const { return m_pDoc.get(); }
    CMainFrame* GetMainFrame() const { return m_pMainFrame.get(); }
    CBaseSetup* GetSetupView() const { return m_pSetupView; }
    CBaseResults* GetResultsView() const { return m_pResultsView; }
    CIdleDriver* GetIdleDriver() const { return m_pIdleDriver.get(); }
    const CRecentFileList& RecentFiles() const { return m_recentFiles; }

    bool m_bCommandLineParams = false;
    bool m_bSaveLayout = true;
    CSharedFonts m_fonts; // made by the main frame

private:
    bool CreateViews(int model);
    void OnModel(int model);
    void OnUpdateModel(int model, CCmdUI* pCmdUI);
    void OnFileOpen(bool legacyOnly);
    void OnOpenRecentFile(int index);
    void OnUpdateRecentFile(int index, CCmdUI* pCmdUI);
    void OnAppAbout();
    void OnDisclaimer();
    void ReadSaveLayout();
    void SaveWindowLayout();
    void RestoreWindowLayout();

    std::unique_ptr<CAxonettaDoc> m_pDoc;
    std::unique_ptr<CMainFrame> m_pMainFrame;
    std::unique_ptr<CIdleDriver> m_pIdleDriver;
    CNotesView* m_pNotesView = nullptr;     // owned by its pane
    CBaseSetup* m_pSetupView = nullptr;     // owned by the frame
    CBaseResults* m_pResultsView = nullptr; // owned by the Results pane
    bool m_bSwitching = false;
    CRecentFileList m_recentFiles;
    IAppServices* m_pPreviousServices;
};

// The one application object; null before it is made and after it is gone.
CAxonettaApp* AfxGetApp();
