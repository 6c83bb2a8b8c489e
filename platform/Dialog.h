// Dialogs: CDialog over QDialog with the modal life of the desktop framework
// (fields filled before DoModal, OnInitDialog, data exchange, OnOK / OnCancel) and a
// command table for its buttons. Controls are created by the derived class with their ids.
#pragma once

#include "platform/Commands.h"
#include "platform/Messages.h"
#include "platform/Ui.h"

#include <QDialog>

class CDataExchange;
class CScreenFit;

class CDialog : public QDialog, public CCmdTarget, public CMessageTarget {
    Q_OBJECT
public:
    explicit CDialog(int templateId, QWidget* parent = nullptr);

    int GetTemplateId() const { return m_templateId; }

    // Runs the dialog through the Ui seam; IDOK, IDCANCEL or another end code.
    int DoModal();
    // Runs OnInitDialog once (DoModal and the test seam call it).
    bool InitDialog();
    // Ends a modal run with the code.
    void EndDialog(int result);
    int EndCode() const { return m_endCode; }
    bool HasEnded() const { return m_ended; }

    // Transfers between controls and fields: true saves and validates.
    bool UpdateData(bool saveAndValidate = true);

    QWidget* GetDlgItem(int id) const;
    void SetDlgItemText(int id, const QString& text);
    QString GetDlgItemText(int id) const;

    // Clicks the button with the id as a user would (runs its command).
    void ClickButton(int id);

    LRESULT OnMessage(UINT, WPARAM, LPARAM) override { return 0; }

    virtual bool OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    virtual void DoDataExchange(CDataExchange* pDX);

    // Keeps the dialog on its screen: one too large for it shrinks and scrolls.
    const CScreenFit& ScreenFit() const { return *m_pScreenFit; }

protected:
    // Buttons with ids run the command of that id; ids 1 and 2 end the dialog.
    void ConnectButtons();
    void done(int r) override;
    void reject() override;
    void accept() override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // A dialog whose owner is not on screen (a notice raised while its dialog opens) goes
    // over the nearest window the user sees, as dialogs go over their owners.
    void PlaceOverVisibleOwner();

    int m_templateId;
    CScreenFit* m_pScreenFit; // a child of the dialog
    int m_endCode = IDCANCEL;
    bool m_ended = false;
    bool m_initialised = false;
};

// Data exchange between a dialog's controls and its fields.
class CDataExchange {
public:
    CDataExchange(CDialog* dlg, bool saveAndValidate) : m_pDlgWnd(dlg), m_bSaveAndValidate(saveAndValidate) {}
    CDialog* m_pDlgWnd;
    bool m_bSaveAndValidate;
    int m_idLastControl = 0;
    // Reports the failure, focuses and selects the last control, and stops the exchange.
    [[noreturn]] void Fail(const QString& message);
};

// Thrown by Fail; UpdateData catches it.
struct CDataExchangeFailure {};

void DDX_Text(CDataExchange* pDX, int id, QString& value);
void DDX_Text(CDataExchange* pDX, int id, int& value);
void DDX_Text(CDataExchange* pDX, int id, double& value);
void DDX_Text(CDataExchange* pDX, int id, float& value);
void DDX_Check(CDataExchange* pDX, int id, int& value);
void DDX_Radio(CDataExchange* pDX, int firstId, int& value); // radio buttons with consecutive ids
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minimum, int maximum);
void DDV_MinMaxDouble(CDataExchange* pDX, double value, double minimum, double maximum);
void DDV_MaxChars(CDataExchange* pDX, const QString& value, int maxChars);
