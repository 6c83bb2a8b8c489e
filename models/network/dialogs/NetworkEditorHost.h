#pragma once

class CNetworkData;
class QWidget;

// What a network dialog asks of the editor that opened it. The dialogs lie below the editor,
// so they reach the setup view only through this; the view implements it and passes itself
// when it opens a dialog.
class CNetworkEditorHost {
public:
    virtual ~CNetworkEditorHost();

    // The network the dialog edits (the document's; the dialog never owns it).
    virtual CNetworkData& Network() = 0;
    // After an edit that changes what the circuit shows: the view rebuilds its tooltips,
    // repaints the circuit and marks the document changed.
    virtual void CircuitChanged() = 0;
    // A modeless dialog is closing: the view forgets it, so that its command opens a new one.
    virtual void DialogClosed(QWidget* dialog) = 0;
};
