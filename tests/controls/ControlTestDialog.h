// A dialog for driving the entry controls: it holds plain edits and spin places with ids
// (as a dialog template would), records the private messages it receives, and is shown
// active so that focus moves as it does for a user.
#pragma once

#include "controls/ExTooltipDialog.h"
#include "platform/Controls.h"
#include "tests/WidgetDriving.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <vector>

// The ids of the one numeric edit and its spin that most control tests lay out.
enum { IDC_VALUE = 1500, IDC_VALUE_SPIN = 1501 };

// A plain edit with its id and, when spinId is given, a place for its spin, as a dialog
// template would lay them out.
inline QHBoxLayout* EditRow(QWidget* parent, int editId, int spinId)
{
    auto* row = new QHBoxLayout;
    auto* edit = new QLineEdit(parent);
    SetDlgCtrlID(edit, editId);
    row->addWidget(edit);
    if (spinId) {
        auto* place = new QWidget(parent);
        place->setFixedWidth(18);
        SetDlgCtrlID(place, spinId);
        row->addWidget(place);
    }
    return row;
}

class ControlTestDialog : public CExTooltipDialog {
public:
    struct Received {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    enum { IDC_NEXT = 999 };

    ControlTestDialog() : CExTooltipDialog(9000)
    {
        setWindowTitle(QStringLiteral("Controls"));
        m_layout = new QVBoxLayout(this);
        m_rows = new QVBoxLayout;
        m_layout->addLayout(m_rows);
        auto* next = new QLineEdit(this);
        SetDlgCtrlID(next, IDC_NEXT);
        m_layout->addWidget(next);
        auto* ok = new QPushButton(QStringLiteral("OK"), this);
        SetDlgCtrlID(ok, IDOK);
        ok->setDefault(true);
        m_layout->addWidget(ok);
    }

    // A row with a plain edit and, when spinId is given, a place for its spin.
    void AddRow(int editId, int spinId = 0) { m_rows->addLayout(EditRow(this, editId, spinId)); }

    // Shows the dialog as the active window (call after the controls are subclassed).
    void ShowActive()
    {
        InitDialog();
        ::ShowActive(this);
    }

    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        received.push_back({message, wParam, lParam});
        return 0;
    }

    int Count(UINT message) const
    {
        int n = 0;
        for (const Received& r : received)
            n += r.message == message ? 1 : 0;
        return n;
    }

    const Received* Last(UINT message) const
    {
        for (auto it = received.rbegin(); it != received.rend(); ++it)
            if (it->message == message)
                return &*it;
        return nullptr;
    }

    QWidget* Next() const { return GetDlgItem(IDC_NEXT); }

    std::vector<Received> received;

private:
    QVBoxLayout* m_layout;
    QVBoxLayout* m_rows;
};
