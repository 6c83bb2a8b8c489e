#include "app/FormatToolbar.h"

#include "platform/Controls.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QPainter>

namespace {
const int kSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

struct Button {
    unsigned id;
    const char* prompt;
};
// In toolbar order; 0 is a separator.
const Button kButtons[] = {
    {ID_CHAR_BOLD, "Make text bold\nBold (Ctrl+B)"},
    {ID_CHAR_ITALIC, "Make text italics\nItalics (Ctrl+I)"},
    {ID_CHAR_UNDERLINE, "Underline text\nUnderline (Ctrl+U)"},
    {ID_CHAR_SUBSCRIPT, "Make text subscript\nSubscript"},
    {ID_CHAR_SUPERSCRIPT, "Make text superscript\nSuperscript"},
    {ID_CHAR_COLOR, "Set text colour\nColour"},
    {0, nullptr},
    {ID_PARA_BULLET, "Insert a bullet on this line\nBullet"},
    {ID_PARA_LEFT, "Left-justify paragraph\nLeft-justify"},
    {ID_PARA_CENTER, "Centre-justify paragraph\nCentre-justify"},
    {ID_PARA_RIGHT, "Right-justify paragraph\nRight-justify"},
    {ID_PARA_INDENT, "Increase Indent\nIndent"},
    {ID_PARA_OUTDENT, "Decrease Indent\\Outdent"},
    {0, nullptr},
    {ID_NOTES_CUT, "Delete selected text and copy to clipboard\nCut (Ctrl+X)"},
    {ID_NOTES_COPY, "Copy selected text to clipboard\nCopy (Ctrl+C)"},
    {ID_NOTES_PASTE, "Paste contents of clipboard into document\nPaste (Ctrl+V)"},
    {ID_NOTES_UNDO, "Undo last edit\nUndo (Ctrl+Z)"},
    {ID_NOTES_REDO, "Redo last edit\nRedo (Ctrl+Y)"},
};

void Lines(QPainter& p, const int (*rows)[2], int count)
{
    for (int i = 0; i < count; ++i)
        p.drawLine(rows[i][0], 3 + 3 * i, rows[i][1], 3 + 3 * i);
}

void Arrow(QPainter& p, bool right)
{
    QPolygon tip;
    if (right)
        tip << QPoint(1, 5) << QPoint(4, 7) << QPoint(1, 9);
    else
        tip << QPoint(4, 5) << QPoint(1, 7) << QPoint(4, 9);
    p.setBrush(Qt::black);
    p.drawPolygon(tip);
}

void Glyph(QPainter& p, const QString& text, bool bold, bool italic, bool underline, int size = 11)
{
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setPixelSize(size);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    p.setFont(font);
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, text);
}

// Our own small pictures of the commands.
QIcon MakeIcon(unsigned id)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(QPen(Qt::black, 1));
    static const int left[4][2] = {{1, 14}, {1, 10}, {1, 14}, {1, 10}};
    static const int centre[4][2] = {{1, 14}, {4, 11}, {1, 14}, {4, 11}};
    static const int right[4][2] = {{1, 14}, {5, 14}, {1, 14}, {5, 14}};
    static const int indented[4][2] = {{6, 14}, {6, 14}, {6, 14}, {6, 14}};
    static const int bullets[2][2] = {{6, 14}, {6, 14}};
    switch (id) {
    case ID_CHAR_BOLD:
        Glyph(p, QStringLiteral("B"), true, false, false, 13);
        break;
    case ID_CHAR_ITALIC:
        Glyph(p, QStringLiteral("I"), false, true, false, 13);
        break;
    case ID_CHAR_UNDERLINE:
        Glyph(p, QStringLiteral("U"), false, false, true, 13);
        break;
    case ID_CHAR_SUBSCRIPT:
        Glyph(p, QString::fromUtf8("x\u2082"), false, false, false);
        break;
    case ID_CHAR_SUPERSCRIPT:
        Glyph(p, QString::fromUtf8("x\u00b2"), false, false, false);
        break;
    case ID_CHAR_COLOR:
        Glyph(p, QStringLiteral("A"), true, false, false, 12);
        p.fillRect(2, 13, 12, 3, Qt::red);
        break;
    case ID_PARA_BULLET:
        p.setBrush(Qt::black);
        p.drawEllipse(1, 3, 2, 2);
        p.drawEllipse(1, 10, 2, 2);
        p.drawLine(bullets[0][0], 4, bullets[0][1], 4);
        p.drawLine(bullets[1][0], 11, bullets[1][1], 11);
        break;
    case ID_PARA_LEFT:
        Lines(p, left, 4);
        break;
    case ID_PARA_CENTER:
        Lines(p, centre, 4);
        break;
    case ID_PARA_RIGHT:
        Lines(p, right, 4);
        break;
    case ID_PARA_INDENT:
        Lines(p, indented, 4);
        Arrow(p, true);
        break;
    case ID_PARA_OUTDENT:
        Lines(p, indented, 4);
        Arrow(p, false);
        break;
    case ID_NOTES_CUT:
        Glyph(p, QString::fromUtf8("\u2702"), false, false, false, 14);
        break;
    case ID_NOTES_COPY:
        p.drawRect(1, 1, 8, 10);
        p.fillRect(6, 5, 9, 10, Qt::white);
        p.drawRect(6, 5, 8, 10);
        break;
    case ID_NOTES_PASTE:
        p.drawRect(2, 2, 10, 12);
        p.fillRect(5, 1, 4, 3, Qt::black);
        p.fillRect(7, 6, 8, 9, Qt::white);
        p.drawRect(7, 6, 7, 9);
        break;
    case ID_NOTES_UNDO:
        Glyph(p, QString::fromUtf8("\u21b6"), true, false, false, 15);
        break;
    case ID_NOTES_REDO:
        Glyph(p, QString::fromUtf8("\u21b7"), true, false, false, 15);
        break;
    default:
        break;
    }
    return QIcon(pixmap);
}

void InsertSorted(QComboBox* box, const QString& text)
{
    int at = 0;
    while (at < box->count() && box->itemText(at) < text)
        ++at;
    box->insertItem(at, text);
}

void Select(QComboBox* box, const QString& text)
{
    int index = box->findText(text, Qt::MatchExactly);
    if (index < 0) {
        InsertSorted(box, text);
        index = box->findText(text, Qt::MatchExactly);
    }
    box->setCurrentIndex(index);
}
} // namespace

QString CFormatToolbar::SizeText(int points)
{
    return QString::asprintf("%2d", points);
}

CFormatToolbar::CFormatToolbar(QWidget* parent) : QToolBar(QStringLiteral("Format"), parent)
{
    setObjectName(QStringLiteral("FormatToolbar"));
    setIconSize(QSize(16, 16));
    const QFont boxFont(QStringLiteral("Arial"), 8);

    m_pNameBox = new QComboBox(this);
    SetDlgCtrlID(m_pNameBox, IDC_FONTNAME);
    m_pNameBox->setFont(boxFont);
    QStringList faces;
    for (const QString& family : QFontDatabase::families())
        if (QFontDatabase::isSmoothlyScalable(family))
            faces << family;
    faces << QStringLiteral(" ");
    faces.sort();
    m_pNameBox->addItems(faces);
    m_pNameBox->setFixedWidth(140);
    m_pNameBox->setMaxVisibleItems(16);
    addWidget(m_pNameBox);

    m_pSizeBox = new QComboBox(this);
    SetDlgCtrlID(m_pSizeBox, IDC_FONTSIZE);
    m_pSizeBox->setFont(boxFont);
    for (int size : kSizes)
        m_pSizeBox->addItem(SizeText(size));
    InsertSorted(m_pSizeBox, QStringLiteral(" "));
    m_pSizeBox->setFixedWidth(std::max(40, m_pSizeBox->sizeHint().width()));
    addWidget(m_pSizeBox);
    addSeparator();

    for (const Button& b : kButtons) {
        if (b.id == 0)
            addSeparator();
        else
            AddButton(b.id, QString::fromLatin1(b.prompt));
    }

    connect(m_pNameBox, &QComboBox::activated, this, [this](int index) {
        const QString face = m_pNameBox->itemText(index);
        if (face != QLatin1String(" "))
            emit FaceChosen(face);
    });
    connect(m_pSizeBox, &QComboBox::activated, this, [this](int index) {
        bool ok = false;
        const int points = m_pSizeBox->itemText(index).trimmed().toInt(&ok);
        if (ok && points > 0)
            emit SizeChosen(points);
    });
}

void CFormatToolbar::AddButton(unsigned id, const QString& prompt)
{
    // The prompt's first line is the status-bar text; the rest is the tooltip.
    const qsizetype newline = prompt.indexOf(QLatin1Char('\n'));
    QAction* action = addAction(MakeIcon(id), newline < 0 ? prompt : prompt.mid(newline + 1));
    action->setStatusTip(newline < 0 ? prompt : prompt.left(newline));
    action->setData(id);
    connect(action, &QAction::triggered, this, [this, id] { emit Command(id); });
    m_actions.append(action);
}

QAction* CFormatToolbar::Action(unsigned id) const
{
    for (QAction* action : m_actions)
        if (action->data().toUInt() == id)
            return action;
    return nullptr;
}

void CFormatToolbar::ShowFormat(const QString& face, int points)
{
    Select(m_pNameBox, face.isEmpty() ? QStringLiteral(" ") : face);
    Select(m_pSizeBox, points < 0 ? QStringLiteral(" ") : SizeText(points));
}
