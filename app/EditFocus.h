// The window with the keyboard focus as the main frame's Edit commands see it: a text
// field (an axis edit, a text control of the network's control panel, or a control that
// its view declares a text field) or anything else.
#pragma once

class QWidget;

class CEditFocus {
public:
    explicit CEditFocus(QWidget* focus);

    bool IsTextField() const { return m_bTextField; }
    bool HasSelection() const;
    bool CanUndo() const;
    void Copy();
    void Cut();
    void Paste();
    void Undo();

    // The focus as a control: the box around an inner line edit.
    QWidget* Control() const { return m_pControl; }

private:
    QWidget* m_pControl; // not owned
    bool m_bTextField = false;
};
