// The dockable "Results" pane: the navigation-and-gain toolbar above the active model's
// results view. Every command goes to the view first.
#pragma once

#include "app/DockPane.h"
#include "platform/Commands.h"

#include <QToolBar>

class CAxonettaDoc;
class CBaseResults;

// The results view's toolbar: paging, time base and gain of the scope views. Its buttons
// carry command ids whose update handlers run through the pane, so the view enables and
// checks them.
class CNavGainToolbar : public QToolBar {
    Q_OBJECT
public:
    enum { IDD = 371 };
    explicit CNavGainToolbar(QWidget* parent);
    // A button with the prompt "status-bar text\ntooltip".
    QAction* AddCommandButton(unsigned id, const QIcon& icon, const QString& prompt);
};

class CResultsPane : public CDockPane, public CCmdTarget {
    Q_OBJECT
public:
    enum { IDD = 329 };
    explicit CResultsPane(QWidget* parent);

    // Replaces the results view by the model's; null for an index outside 0 to 6.
    CBaseResults* CreateResultsView(int model, CAxonettaDoc* doc);
    // Puts a view (owned by the pane from now on) in place of the current one.
    void SetView(CBaseResults* view, CAxonettaDoc* doc);
    CBaseResults* GetView() const { return m_pView; }
    // Takes the view out of the document and out of sight; it is deleted later.
    void RemoveView();
    CNavGainToolbar* Toolbar() const { return m_pToolbar; }

    bool OnCmdMsg(UINT id, CCmdUI* pCmdUI) override;
    // Runs the update handlers of the toolbar's buttons.
    void UpdateCmdUI();

private:
    CNavGainToolbar* m_pToolbar;
    CBaseResults* m_pView = nullptr; // owned through its window
};
