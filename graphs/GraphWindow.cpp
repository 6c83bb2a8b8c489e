/*
 * Builds the common parts of a graph window: a horizontal row whose last item is a column of
 * controls, and the read-outs, frame and buttons that go into them. LayOutGraphWindow must run
 * first, because it creates the row and column that PlaceGraph and AddButtonRow use. The remaining
 * helpers are static and only make or arrange widgets.
 */
#include "graphs/GraphWindow.h"

#include "graphs/GraphCopyButton.h"
#include "platform/Controls.h"
#include "platform/Ui.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

QVBoxLayout* CGraphWindowBase::LayOutGraphWindow(QWidget* window)
{
    m_pRow = new QHBoxLayout(window);
    m_pColumn = new QVBoxLayout;
    m_pRow->addLayout(m_pColumn);
    return m_pColumn;
}

void CGraphWindowBase::PlaceGraph(QWidget* graphArea)
{
    // Index 0 puts the graph before the column already in the row, and its stretch of 1 against
    // the column's 0 gives it the spare width.
    m_pRow->insertWidget(0, graphArea, 1);
}

QLineEdit* CGraphWindowBase::NewReadout(QWidget* window, int id)
{
    auto* readout = NewControl<QLineEdit>(window, id);
    readout->setReadOnly(true);
    readout->setFocusPolicy(Qt::ClickFocus);
    return readout;
}

QFrame* CGraphWindowBase::NewGraphFrame(QWidget* window, int frameId, int margin)
{
    auto* frame = NewControl<QFrame>(window, frameId);
    auto* fill = new QVBoxLayout(frame); // the graph follows the frame's size
    fill->setContentsMargins(margin, margin, margin, margin);
    return frame;
}

void CGraphWindowBase::AddReadoutRows(QGridLayout* grid, int row, QWidget* x, QWidget* y)
{
    // The labels take the parent of x, so x must already be a child of the window.
    QWidget* parent = x->parentWidget();
    grid->addWidget(new QLabel(QStringLiteral("X"), parent), row, 0);
    grid->addWidget(x, row, 1);
    grid->addWidget(new QLabel(QStringLiteral("Y"), parent), row + 1, 0);
    grid->addWidget(y, row + 1, 1);
}

QToolButton* CGraphWindowBase::NewCopyButton(QWidget* window, int id, std::function<void(UINT)> onCommand,
                                             bool clickCopies, QMenu** menu)
{
    // Not moved here, since the click handler below still needs the function.
    QToolButton* copy = CreateGraphCopyButton(window, id, onCommand, menu);
    if (clickCopies)
        QObject::connect(copy, &QToolButton::clicked, window,
                         [onCommand = std::move(onCommand)] { onCommand(ID_GRAPH_COPY_IMAGE); });
    return copy;
}

QPushButton* CGraphWindowBase::NewCloseButton(QWidget* window, std::function<void()> onClose)
{
    auto* close = NewControl<QPushButton>(window, IDOK, QStringLiteral("Close"));
    // An empty function is not connected, as calling it would throw.
    if (onClose)
        QObject::connect(close, &QPushButton::clicked, window, std::move(onClose));
    return close;
}

void CGraphWindowBase::AddButtonRow(std::initializer_list<QWidget*> buttons, bool spread)
{
    auto* row = new QHBoxLayout;
    bool first = true;
    for (QWidget* button : buttons) {
        row->addWidget(button);
        // The stretch follows the first button only: Copy and Close become Copy, space, Close.
        if (first && spread)
            row->addStretch(1);
        first = false;
    }
    m_pColumn->addLayout(row);
}
