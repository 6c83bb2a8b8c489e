/*
 * Turns a table of control descriptions into live widgets. BuildForm walks the rows once: each row
 * becomes a widget, takes its id, joins a radio group if it is a radio button, and is then placed
 * by rectangle, in the button row or in the grid. AddFormTooltips walks the same table later and
 * finds the widgets again by id, so it must run after BuildForm has made them.
 */
#include "controls/FormTable.h"

#include "controls/ClrButton.h"
#include "controls/EditEnter.h"
#include "platform/Controls.h"
#include "tooltip/RichToolTip.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <map>

namespace {

QWidget* MakeControl(const FormControl& row, QWidget* form)
{
    const QString text = QString::fromUtf8(row.text);
    switch (row.kind) {
    case FormKind::Static:
        return new QLabel(text, form);
    case FormKind::Edit:
        return new QLineEdit(text, form);
    case FormKind::EnterEdit: {
        auto* edit = new CEditEnter(form);
        edit->setText(text);
        return edit;
    }
    case FormKind::Button:
        return new QPushButton(text, form);
    case FormKind::DefaultButton: {
        auto* button = new QPushButton(text, form);
        button->setDefault(true);
        return button;
    }
    case FormKind::Check:
        return new QCheckBox(text, form);
    case FormKind::Radio:
        return new QRadioButton(text, form);
    case FormKind::Group:
        return new QGroupBox(text, form);
    case FormKind::Combo:
        return new QComboBox(form);
    case FormKind::List:
        return new QListWidget(form);
    case FormKind::ColourButton:
        return new CClrButton(form);
    }
    // Reached only by a value outside the enumeration; the caller still gets a widget it can
    // place.
    return new QWidget(form);
}

QRect ToPixels(const DluRect& r)
{
    return QRect(DluToPixelsX(r.x), DluToPixelsY(r.y), DluToPixelsX(r.cx), DluToPixelsY(r.cy));
}

// Radio buttons of consecutive ids form one group, as the radio exchange reads them;
// without a group every radio of the form would exclude every other.
void JoinRadioGroup(QRadioButton* radio, int id, std::map<int, QButtonGroup*>& groupOfId, QWidget* form)
{
    // Only the id just below is looked up, so a run has to appear in ascending order. Ids 10, 11,
    // 12 share one group and 20 starts another; with 11 listed before 10, each would start its
    // own.
    const auto previous = groupOfId.find(id - 1);
    QButtonGroup* group = previous != groupOfId.end() ? previous->second : new QButtonGroup(form);
    group->addButton(radio);
    groupOfId[id] = group;
}

} // namespace

QGridLayout* BuildForm(QWidget* form, std::span<const FormControl> table)
{
    // Made without a parent, since it is not yet known whether the form needs a layout; until
    // addLayout takes it over, this function has to delete it.
    auto* grid = new QGridLayout;
    QHBoxLayout* buttons = nullptr;
    bool laidOut = false;
    std::map<int, QButtonGroup*> radioGroups;
    for (const FormControl& row : table) {
        QWidget* control = MakeControl(row, form);
        if (row.id != 0)
            SetDlgCtrlID(control, row.id);
        if (auto* radio = qobject_cast<QRadioButton*>(control); radio && row.id != 0)
            JoinRadioGroup(radio, row.id, radioGroups, form);
        if (row.minWidth > 0)
            control->setMinimumWidth(DluToPixelsX(row.minWidth));
        // A rectangle wins over the cell, which is then ignored, and the control stays outside
        // every layout.
        if (row.rect.cx > 0) {
            control->setGeometry(ToPixels(row.rect));
            continue;
        }
        laidOut = true;
        if (row.cell.row < 0) {
            if (!buttons) {
                buttons = new QHBoxLayout;
                // The stretch comes first and takes up the spare width, which pushes the buttons
                // to the right.
                buttons->addStretch();
            }
            buttons->addWidget(control);
        } else {
            grid->addWidget(control, row.cell.row, row.cell.column, row.cell.rowSpan, row.cell.columnSpan);
        }
    }
    if (!laidOut) {
        delete grid;
        return nullptr;
    }
    auto* layout = new QVBoxLayout(form);
    layout->addLayout(grid);
    if (buttons) {
        // Spare height goes between the grid and the buttons, which keeps the buttons at the
        // bottom.
        layout->addStretch();
        layout->addLayout(buttons);
    }
    return grid;
}

void AddFormTooltips(CRichToolTip& tips, const QWidget* window, std::span<const FormControl> table)
{
    for (const FormControl& row : table)
        if (row.tooltip && row.id != 0)
            if (QWidget* control = GetDlgItem(window, row.id))
                tips.AddTool(control, QString::fromUtf8(row.tooltip));
}
