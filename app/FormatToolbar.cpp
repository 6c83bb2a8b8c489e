/*
 * Fills the two boxes and the buttons and turns the user's choices into signals carrying a face, a
 * point size or a command id. In each box an entry of one space stands for a mixed format and
 * sends no signal when chosen. ShowFormat works the other way, from the text to the boxes; the
 * boxes are connected through activated, which Qt emits only for user choices, so showing a format
 * does not apply it again.
 */
#include "app/FormatToolbar.h"

#include "platform/Controls.h"
#include "platform/Menu.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QIcon>

namespace {
const int kSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

// In toolbar order.
const ToolbarButton kFormatButtons[] = {
    {ID_CHAR_BOLD, "bold", "Make text bold\nBold (Ctrl+B)"},
    {ID_CHAR_ITALIC, "italic", "Make text italics\nItalics (Ctrl+I)"},
    {ID_CHAR_UNDERLINE, "underline", "Underline text\nUnderline (Ctrl+U)"},
    {ID_CHAR_SUBSCRIPT, "subscript", "Make text subscript\nSubscript"},
    {ID_CHAR_SUPERSCRIPT, "superscript", "Make text superscript\nSuperscript"},
    {ID_CHAR_COLOR, "colour", "Set text colour\nColour"},
    {0, nullptr, nullptr},
    {ID_PARA_BULLET, "bullet", "Insert a bullet on this line\nBullet"},
    {ID_PARA_LEFT, "left", "Left-justify paragraph\nLeft-justify"},
    {ID_PARA_CENTER, "centre", "Centre-justify paragraph\nCentre-justify"},
    {ID_PARA_RIGHT, "right", "Right-justify paragraph\nRight-justify"},
    {ID_PARA_INDENT, "indent", "Increase Indent\nIndent"},
    {ID_PARA_OUTDENT, "outdent", "Decrease Indent\\Outdent"},
    {0, nullptr, nullptr},
    {ID_NOTES_CUT, "cut", "Delete selected text and copy to clipboard\nCut (Ctrl+X)"},
    {ID_NOTES_COPY, "copy", "Copy selected text to clipboard\nCopy (Ctrl+C)"},
    {ID_NOTES_PASTE, "paste", "Paste contents of clipboard into document\nPaste (Ctrl+V)"},
    {ID_NOTES_UNDO, "undo", "Undo last edit\nUndo (Ctrl+Z)"},
    {ID_NOTES_REDO, "redo", "Redo last edit\nRedo (Ctrl+Y)"},
};

// Puts the text before the first entry that does not sort below it. The comparison is by
// characters, so sizes under 100 keep their numeric order only through the padding of SizeText: "
// 8" comes before "10", while "8" would not.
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
        // The added entry stays in the list: size 13 goes between "12" and "14" and is found
        // directly next time.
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

    m_pNameBox = NewControl<QComboBox>(this, IDC_FONTNAME);
    m_pNameBox->setFont(boxFont);
    QStringList faces;
    // Only scalable families are offered, so the sizes in the other box suit each of them.
    for (const QString& family : QFontDatabase::families())
        if (QFontDatabase::isSmoothlyScalable(family))
            faces << family;
    // Added before the sort, which moves the blank entry ahead of names that begin with a letter.
    faces << QStringLiteral(" ");
    faces.sort();
    m_pNameBox->addItems(faces);
    m_pNameBox->setFixedWidth(140);
    m_pNameBox->setMaxVisibleItems(16);
    addWidget(m_pNameBox);

    m_pSizeBox = NewControl<QComboBox>(this, IDC_FONTSIZE);
    m_pSizeBox->setFont(boxFont);
    for (int size : kSizes)
        m_pSizeBox->addItem(SizeText(size));
    // Lands at index 0, since a single space sorts before " 8".
    InsertSorted(m_pSizeBox, QStringLiteral(" "));
    m_pSizeBox->setFixedWidth(std::max(40, m_pSizeBox->sizeHint().width()));
    addWidget(m_pSizeBox);
    addSeparator();

    for (QAction* action : AddToolbarCommands(this, kFormatButtons)) {
        const UINT id = CommandId(action);
        connect(action, &QAction::triggered, this, [this, id] { emit Command(id); });
        m_actions.append(action);
    }

    connect(m_pNameBox, &QComboBox::activated, this, [this](int index) {
        const QString face = m_pNameBox->itemText(index);
        if (face != QLatin1String(" "))
            emit FaceChosen(face);
    });
    connect(m_pSizeBox, &QComboBox::activated, this, [this](int index) {
        bool ok = false;
        // Trimming turns " 8" into 8; the blank entry becomes empty, fails to convert and sends
        // nothing.
        const int points = m_pSizeBox->itemText(index).trimmed().toInt(&ok);
        if (ok && points > 0)
            emit SizeChosen(points);
    });
}

// Null when no button carries the id, so callers must check the result.
QAction* CFormatToolbar::Action(unsigned id) const
{
    for (QAction* action : m_actions)
        if (CommandId(action) == id)
            return action;
    return nullptr;
}

void CFormatToolbar::ShowFormat(const QString& face, int points)
{
    // An empty face is shown as mixed too.
    Select(m_pNameBox, face.isEmpty() ? QStringLiteral(" ") : face);
    Select(m_pSizeBox, points < 0 ? QStringLiteral(" ") : SizeText(points));
}
