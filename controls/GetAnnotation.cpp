/*
 * Builds the annotation dialog in code and uses its own edit as the preview of the chosen font and
 * colour. The state lives in the public members: the data exchange ties the text and alignment to
 * their controls, while OnFont changes the font and colour and ShowFontAndColour applies them to
 * the edit. A caller that wants its own font or colour shown at opening has to set them before
 * OnInitDialog runs.
 */
#include "controls/GetAnnotation.h"

#include "controls/DialogLayout.h"
#include "platform/Controls.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

CGetAnnotation::CGetAnnotation(QWidget* parent) : CExTooltipDialog(IDD, parent), m_edit(new QPlainTextEdit(this))
{
    setWindowTitle(QStringLiteral("Annotation"));
    SetDlgCtrlID(m_edit, IDC_TEXT);
    m_edit->setMinimumSize(320, 90);
    auto* intro = new QLabel(
        QStringLiteral("Enter annotation text. Then click screen at desired location. (Can be moved afterwards.)"),
        this);
    intro->setWordWrap(true);

    auto* align = new QGroupBox(this);
    auto* alignRow = new QHBoxLayout(align);
    const std::pair<int, const char*> radios[] = {{IDC_LEFT, "Left"}, {IDC_CENTRE, "Centre"}, {IDC_RIGHT, "Right"}};
    // The radios are children of the group box, which makes them exclude one another. Their ids
    // run on in the order of m_nAlign, as DDX_Radio is given only the first.
    for (auto [id, text] : radios) {
        auto* r = NewControl<QRadioButton>(align, id, QString::fromLatin1(text));
        alignRow->addWidget(r);
    }
    auto* font = NewControl<QPushButton>(this, IDC_FONT, QStringLiteral("Font"));

    auto* row = new QHBoxLayout;
    row->addWidget(align);
    row->addWidget(font);
    auto* root = new QVBoxLayout(this);
    root->addWidget(intro);
    root->addWidget(m_edit, 1);
    root->addLayout(row);
    root->addLayout(CreateOkCancelRow(this));

    connect(m_edit, &QPlainTextEdit::textChanged, m_edit->viewport(), qOverload<>(&QWidget::repaint));
    AddCommand(IDC_FONT, [this] { OnFont(); });
}

bool CGetAnnotation::OnInitDialog()
{
    if (!CExTooltipDialog::OnInitDialog())
        return false;
    AddTooltip(IDC_LEFT, QStringLiteral("Text will be left-aligned when shown in the View."));
    AddTooltip(IDC_CENTRE, QStringLiteral("Text will be centre-aligned when shown in the View."));
    AddTooltip(IDC_RIGHT, QStringLiteral("Text will be right-aligned when shown in the View."));
    AddTooltip(IDC_FONT, QStringLiteral("Select the font, size, and colour for the annotation text."));
    ShowFontAndColour();
    return true;
}

void CGetAnnotation::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_TEXT, m_strText);
    DDX_Radio(pDX, IDC_LEFT, m_nAlign);
}

void CGetAnnotation::ShowFontAndColour()
{
    m_edit->setFont(m_font);
    QPalette pal = m_edit->palette();
    // The base is set together with the text colour, so the preview is on white whatever the
    // desktop palette is.
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Text, ToQColor(m_crText));
    m_edit->setPalette(pal);
    m_edit->viewport()->update();
}

void CGetAnnotation::OnFont()
{
    // The chooser works on copies, so when it is cancelled the members and the preview stay as
    // they were.
    QFont font = m_font;
    COLORREF colour = m_crText;
    if (!Ui::Get().ChooseFont(font, colour))
        return;
    m_font = font;
    m_crText = colour;
    // Set on each accepted choice, even if the same font was picked again.
    m_bFontChanged = 1;
    ShowFontAndColour();
}
