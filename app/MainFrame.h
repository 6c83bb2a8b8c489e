// The main window: the active model's menu and setup view, the standard toolbar with
// the slow-down box, the status bar, and the "Notes" and "Results" panes.
#pragma once

#include "platform/Commands.h"

#include <QDockWidget>
#include <QMainWindow>

class QComboBox;
class CAxonettaDoc;
class CBaseResults;
class CBaseView;

// The dockable pane that holds the active model's results view.
class CResultsPane : public QDockWidget {
    Q_OBJECT
public:
    enum { IDD = 329 };
    explicit CResultsPane(QWidget* parent);
    // Replaces the results view by the model's; null for an index outside 0 to 6.
    CBaseResults* CreateResultsView(int model, CAxonettaDoc* doc);
    CBaseResults* GetView() const { return m_pView; }

private:
    CBaseResults* m_pView = nullptr;   // owned through its window
};

class CMainFrame : public QMainWindow, public CCmdTarget {
    Q_OBJECT
public:
    enum { NOTES_PANE_ID = 327, RESULTS_PANE_ID = 329 };
    CMainFrame();

    void SetModelMenu(int model);
    void SetSetupView(QWidget* view);   // into the main area
    void SetNotesView(QWidget* view);   // into the Notes pane
    CResultsPane* ResultsPane() const { return m_wndResultsPane; }
    QDockWidget* NotesPane() const { return m_wndNotesPane; }
    CBaseView* GetActiveView() const;

    // Offers a command to the active view, the document, the frame and the application.
    bool RouteCmd(UINT id, CCmdUI* pCmdUI);
    // Runs the update handlers of the toolbar (idle time).
    void UpdateToolbar();

    void OnResetWindowLayout();
    void ShowSlowDownLevel(int level);
    QComboBox* SlowDownBox() const { return m_pSlowDownBox; }

    bool m_bResetLayout = true;
    int m_nMenuResourceId = 0;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateToolbar();
    void OnSlowDownSelected(int entry);

    QDockWidget* m_wndNotesPane;
    CResultsPane* m_wndResultsPane;
    QComboBox* m_pSlowDownBox = nullptr;
};
