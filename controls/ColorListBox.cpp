/*
 * Keeps a colour number beside the text of an item and paints the rows with a delegate that reads
 * it back. AddString stores the number under Qt::UserRole, and both the delegate and GetItemColour
 * look it up there, so the role has to stay the same in all three places.
 */
#include "controls/ColorListBox.h"

#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// One line, vertically centred, tabs expanded; selection on light grey.
class ColourItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        p->fillRect(option.rect, selected ? QColor(232, 232, 232) : option.palette.color(QPalette::Base));
        const auto colour = COLORREF(index.data(Qt::UserRole).toUInt());
        QColor text = option.palette.color(QPalette::Text);
        // Disabled outranks the item's own colour, which outranks the selection: a red item stays
        // red when selected.
        if (!(option.state & QStyle::State_Enabled))
            text = option.palette.color(QPalette::Disabled, QPalette::Text);
        else if (colour != 0)
            text = ToQColor(colour);
        else if (selected)
            text = option.palette.color(QPalette::HighlightedText);
        p->setPen(text);
        QString line = index.data(Qt::DisplayRole).toString();
        line.replace(QLatin1Char('\t'), QStringLiteral("    "));
        p->drawText(option.rect.adjusted(2, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, line);
        if (option.state & QStyle::State_HasFocus) {
            p->setPen(QPen(Qt::black, 1, Qt::DotLine));
            // A 1 pixel outline reaches one pixel past the rectangle's width and height, hence the
            // -1.
            p->drawRect(option.rect.adjusted(0, 0, -1, -1));
        }
    }
};

} // namespace

CColorListBox::CColorListBox(QWidget* parent) : QListWidget(parent)
{
    setItemDelegate(new ColourItemDelegate(this));
}

int CColorListBox::AddString(const QString& text, COLORREF colour)
{
    auto* item = new QListWidgetItem(text, this);
    item->setData(Qt::UserRole, uint(colour));
    if (colour != 0)
        item->setForeground(ToQColor(colour));
    return row(item);
}

COLORREF CColorListBox::GetItemColour(int index) const
{
    // An index out of range gives a null item and reads as 0, just like an item without a colour.
    const QListWidgetItem* it = item(index);
    return it ? COLORREF(it->data(Qt::UserRole).toUInt()) : 0;
}
