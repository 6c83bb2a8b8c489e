// The main window: the active model's menu and setup view, the standard toolbar with
// the slow-down box, the status bar, and the "Notes" and "Results" panes.
#pragma once

#include "app/ResultsPane.h"
#include "platform/Commands.h"

#include <QMainWindow>
#include <QMargins>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <functional>

class QComboBox;
class QLabel;
class CAxonettaDoc;
class CBaseResults;
class CBaseView;
class CNotesPane;
class CNotesView;

// The window's size for the default layout: the wanted size where it fits the available
// screen area less the window's frame, else as much of it as fits there.
QSize FitWindowSize(const QSize& wanted, const QRect& available, const QMargins& frame);

class CMainFrame : public QMainWindow, public CCmdTarget {
    Q_OBJECT
public:
    enum { NOTES_PANE_ID = 327, RESULTS_PANE_ID = 329, IDR_MAINFRAME = 128 };
    static constexpr UINT kHelpIdBase = 0x20000;
    // The default layout: the panes' shares of this size; the window itself first takes the
    // free area of its screen.
    static constexpr QSize kDefaultSize{1390, 810};
    static constexpr int kResultsWidth = 600, kResultsHeight = 400, kNotesHeight = 120;
    CMainFrame();

    void SetModelMenu(int model);
    void SetSetupView(QWidget* view); // into the main area
    QWidget* SetupView() const { return m_pSetupView; }
    void SetNotesView(CNotesView* view); // into the Notes pane
    CResultsPane* ResultsPane() const { return m_wndResultsPane; }
    CNotesPane* NotesPane() const { return m_wndNotesPane; }
    CBaseView* GetActiveView() const;

    // Offers a command to the active view, the document, the frame and the application.
    bool RouteCmd(UINT id, CCmdUI* pCmdUI);
    // Runs the update handlers of the toolbars (idle time).
    void UpdateToolbar();

    void OnResetWindowLayout();
    void ShowSlowDownLevel(int level);
    QComboBox* SlowDownBox() const { return m_pSlowDownBox; }

    // The status bar: pane 0 the message line, panes 1 and 2 the readouts.
    void SetPaneText(int pane, const QString& text);
    QLabel* StatusPane(int pane) const;

    // The help topic asked for: the main window's own one becomes the active model's.
    UINT HelpTopic(UINT requested) const;
    void OnHelp();
    // The help file (tests point it elsewhere).
    static QString& HelpFilePath();

    // Makes the user-equation calculator window; while there is none the command is
    // disabled.
    std::function<QWidget*(QWidget* parent)> m_newUserEqnCalc;
    QWidget* UserEqnCalc() const { return m_pUserEqnCalc; }

    bool m_bResetLayout = true;
    int m_nMenuResourceId = 0;

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void CreateToolbar();
    void CreateStatusBar();
    void AddEditCommands();
    void OnSlowDownSelected(int entry);
    void OnPaneClosed(int id);
    void OnUserEqnCalc();
    void OnEditCopy();
    QWidget* FocusArea() const;

    QWidget* m_pMainArea;           // inside the central scroller, for the window's whole life
    QPointer<QWidget> m_pSetupView; // in the main area; deleted when replaced
    CNotesPane* m_wndNotesPane;
    CResultsPane* m_wndResultsPane;
    QToolBar* m_pStandardToolbar = nullptr;
    QComboBox* m_pSlowDownBox = nullptr;
    QLabel* m_pStatusPanes[3] = {};
    QPointer<QWidget> m_pUserEqnCalc; // owned by the frame while open
};
