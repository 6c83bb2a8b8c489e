/*
 * Lists a results view's measurements in a read-only table and leaves the closing of the window to
 * that view. Refresh rebuilds the cells from the view's headings and rows, while the close event,
 * OK and Cancel meet in AskViewToClose, which queues the view's CloseMeasureWindow.
 */
#include "views/MeasureWindow.h"

#include "platform/AppServices.h"
#include "views/BaseResults.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

CMeasureWindow::CMeasureWindow(CBaseResults* owner, OwnControls) : CFixMinSizeDlg(IDD, owner), m_pOwnerView(owner)
{
    setWindowFlags(Qt::Tool);
    setWindowTitle(QStringLiteral("Measure"));
}

CMeasureWindow::CMeasureWindow(CBaseResults* owner) : CMeasureWindow(owner, OwnControls{})
{
    m_pTable = new QTableWidget(this);
    m_pTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pTable->verticalHeader()->hide();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pTable);
    resize(360, 200);
}

void CMeasureWindow::Refresh()
{
    // A window built through the OwnControls constructor has no table, so this base version does
    // nothing for it.
    if (!m_pTable)
        return;
    const QStringList headings = m_pOwnerView->GetMeasureHeadings();
    const std::vector<QStringList> rows = m_pOwnerView->GetMeasurements();
    m_pTable->clear();
    m_pTable->setColumnCount(int(headings.size()));
    m_pTable->setHorizontalHeaderLabels(headings);
    m_pTable->setRowCount(int(rows.size()));
    // Cells beyond the headings are dropped: with 3 headings, a row of 5 values fills 3 cells. A
    // shorter row leaves its last cells without an item.
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < int(rows[size_t(r)].size()) && c < int(headings.size()); ++c)
            m_pTable->setItem(r, c, new QTableWidgetItem(rows[size_t(r)][c]));
}

void CMeasureWindow::closeEvent(QCloseEvent* event)
{
    // Ignoring the event keeps the window open until the view's queued call closes it.
    event->ignore();
    AskViewToClose();
}

void CMeasureWindow::OnOK()
{
    AskViewToClose();
}

void CMeasureWindow::OnCancel()
{
    AskViewToClose();
}

// The lambda captures the view rather than this window, so it does not depend on the window when
// it runs. With the view as context object, Qt drops the call if the view is destroyed first.
void CMeasureWindow::AskViewToClose()
{
    // The view deletes this window, which must not happen inside its own event.
    QMetaObject::invokeMethod(
        m_pOwnerView, [view = m_pOwnerView] { view->CloseMeasureWindow(); }, Qt::QueuedConnection);
}

std::unique_ptr<CMeasureWindow> CreateMeasureWindow(CBaseResults* owner)
{
    std::unique_ptr<CMeasureWindow> window(IAppServices::Get().NewMeasureWindow(owner));
    if (!window)
        window = std::make_unique<CMeasureWindow>(owner);
    window->InitDialog();
    return window;
}
