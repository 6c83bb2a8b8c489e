// The dockable "Notes" pane: the formatting toolbar above the notes view. Its commands
// act on the view's selection; its accelerators come before any other handling.
#pragma once

#include "app/DockPane.h"
#include "platform/Commands.h"

class CFormatToolbar;
class CNotesView;

class CNotesPane : public CDockPane, public CCmdTarget {
    Q_OBJECT
public:
    enum { IDD = 327 };
    explicit CNotesPane(QWidget* parent);

    void SetView(CNotesView* view);
    CNotesView* GetView() const { return m_pView; }
    CFormatToolbar* Toolbar() const { return m_pToolbar; }

    // Runs the update handlers of the toolbar and shows the selection's face and size.
    void UpdateCmdUI();

private:
    void AddCommands();
    void AddAccelerator(const QKeySequence& keys, unsigned id);
    void OnColour();
    void OnUpdateEffect(CCmdUI* ui, int effect);
    void OnClipboardChanged();

    CFormatToolbar* m_pToolbar;
    CNotesView* m_pView = nullptr; // owned through its window
    // Whether the clipboard holds what the view can paste. Asked when the clipboard
    // changes: asking on every update costs a round trip to the X server.
    bool m_bCanPaste = false;
};
