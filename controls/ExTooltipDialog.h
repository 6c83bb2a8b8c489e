// The base of the program's dialogs: a dialog that owns a tooltip window for its controls
// and sees every event of its controls before they do.
#pragma once

#include "platform/Dialog.h"
#include "tooltip/RichToolTip.h"

#include <memory>

class QEvent;

class CExTooltipDialog : public CDialog {
    Q_OBJECT
public:
    explicit CExTooltipDialog(int templateId, QWidget* parent = nullptr);
    ~CExTooltipDialog() override;

    bool OnInitDialog() override;

    CRichToolTip& GetToolTip() { return m_ToolTip; }

protected:
    // Registers the control with the id and its tooltip text.
    void AddTooltip(int id, const QString& text);
    // Sees the events of the dialog and its controls first; true swallows the event.
    virtual bool PreTranslateMessage(QObject* watched, QEvent* event);

    // A dialog built with layouts takes its natural size unless it was given one.
    void SettleOpeningSize();
    // Keeps the controls where the layout put them, so that the dialog can then be
    // resized or scrolled freely.
    void FreezeLayout();

    CRichToolTip m_ToolTip;

private:
    // Passes the events of this window's controls to PreTranslateMessage. A separate
    // object, so that a dialog's own eventFilter on its controls sees each event once.
    class MessageHook;
    std::unique_ptr<MessageHook> m_pHook;
};
