/*
 * Shows the colour scale as a strip of bars between the values of its two ends and lets the user
 * switch the mode or the base colour. The strip holds no colours of its own: at each paint it asks
 * the dialog for StripBars and StripColour, which work from m_nColourMode and m_crBase. A change
 * to either member therefore needs an update of the strip. OnColour and OnMode write these members
 * at once, without waiting for OK.
 */
#include "controls/ColourMap.h"

#include "controls/ClrButton.h"
#include "controls/Colours.h"
#include "controls/DialogLayout.h"
#include "controls/EditEnter.h"
#include "controls/EditSupport.h"

#include "platform/Controls.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Paints the owner's strip bottom up.
class ColourStrip : public QWidget {
public:
    explicit ColourStrip(const CColourMap* map, QWidget* parent) : QWidget(parent), m_map(map)
    {
        setMinimumSize(40, 220);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const int bars = m_map->StripBars();
        const double h = double(height()) / bars;
        for (int i = 0; i < bars; ++i) {
            // Both edges come from the same formula, so the bottom of bar i is the top of bar i -
            // 1 and rounding leaves no gaps. With height 220 and 55 bars, h is 4 and bar 0 covers
            // rows 216 to 219. When there are more bars than pixels, the minimum height of 1 still
            // draws each bar.
            const int top = int(std::floor(height() - (i + 1) * h));
            const int bottom = int(std::floor(height() - i * h));
            p.fillRect(QRect(0, top, width(), std::max(1, bottom - top)), ToQColor(m_map->StripColour(i)));
        }
        p.setPen(Qt::black);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }

private:
    const CColourMap* m_map;
};

} // namespace

CColourMap::CColourMap(QWidget* parent) : CExTooltipDialog(IDD, parent)
{
    setWindowTitle(QStringLiteral("Colour Mapping"));
    Build();
    AddCommand(IDC_COLOUR, [this] { OnColour(); });
    AddCommand(IDC_POLYCHROME, [this] { OnMode(); });
    AddCommand(IDC_MONOCHROME, [this] { OnMode(); });
}

void CColourMap::Build()
{
    auto* grid = new QGridLayout;
    const auto edit = [this](int id) {
        auto* e = new CEditEnter;
        SubclassDlgItem(e, id, this);
        return e;
    };
    auto* mv = NewControl<QLabel>(this, IDC_MV_CAPTION, QStringLiteral("mV equivalent"));
    auto* cond = NewControl<QLabel>(this, IDC_COND_CAPTION, QStringLiteral("conductance equivalent"));
    m_strip = new ColourStrip(this, this);
    SetDlgCtrlID(m_strip, IDC_STRIP);
    grid->addWidget(cond, 0, 0);
    grid->addWidget(mv, 0, 2);
    grid->addWidget(edit(IDC_COND_TOP), 1, 0, Qt::AlignTop);
    // The strip spans both rows, so the top and bottom aligned edits stand level with its two
    // ends.
    grid->addWidget(m_strip, 1, 1, 2, 1);
    grid->addWidget(edit(IDC_VOLT_TOP), 1, 2, Qt::AlignTop);
    grid->addWidget(edit(IDC_COND_BOTTOM), 2, 0, Qt::AlignBottom);
    grid->addWidget(edit(IDC_VOLT_BOTTOM), 2, 2, Qt::AlignBottom);

    auto* poly = NewControl<QRadioButton>(this, IDC_POLYCHROME, QStringLiteral("Polychrome"));
    auto* mono = NewControl<QRadioButton>(this, IDC_MONOCHROME, QStringLiteral("Monochrome"));
    m_colourButton = new CClrButton(this);
    m_colourButton->setText(QStringLiteral("Colour..."));
    SetDlgCtrlID(m_colourButton, IDC_COLOUR);
    auto* modes = new QHBoxLayout;
    modes->addWidget(poly);
    modes->addWidget(mono);
    modes->addWidget(m_colourButton);

    auto* root = new QVBoxLayout(this);
    root->addLayout(grid);
    root->addLayout(modes);
    root->addLayout(CreateOkCancelRow(this));
}

bool CColourMap::OnInitDialog()
{
    CExTooltipDialog::OnInitDialog();
    // The constructor has already run Build, before an owner could set the public members, so
    // whatever depends on them is applied here.
    m_colourButton->SetFaceColour(m_crBase);
    // Only the monochrome scale uses the base colour.
    m_colourButton->setEnabled(m_nColourMode == 1);
    const bool showConductance = m_nShowConductance > 0;
    for (int id : {int(IDC_COND_TOP), int(IDC_COND_BOTTOM), int(IDC_COND_CAPTION)})
        GetDlgItem(id)->setVisible(showConductance);
    if (!m_strCaption.isEmpty())
        SetDlgItemText(IDC_MV_CAPTION, m_strCaption);
    return true;
}

void CColourMap::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_COND_TOP, m_dCondTop);
    DDX_Text(pDX, IDC_VOLT_TOP, m_dVoltTop);
    // In MFC a range check applies to the control exchanged last, so it has to follow its own
    // DDX_Text directly.
    DDV_MinMaxDouble(pDX, m_dVoltTop, -200, 200);
    DDX_Text(pDX, IDC_COND_BOTTOM, m_dCondBottom);
    DDX_Text(pDX, IDC_VOLT_BOTTOM, m_dVoltBottom);
    DDV_MinMaxDouble(pDX, m_dVoltBottom, -200, 200);
    // The id is that of the first button of the group: Polychrome gives 0 and Monochrome 1, the
    // numbers m_nColourMode is compared with.
    DDX_Radio(pDX, IDC_POLYCHROME, m_nColourMode);
}

int CColourMap::StripBars() const
{
    return m_nColourMode == 1 ? 211 : 55;
}

COLORREF CColourMap::StripColour(int i) const
{
    // The lightness runs from 30 / 255 at bar 0 to 240 / 255 at bar 210, short of black and white
    // at both ends. It matches ShadeColour at a = i / 211.
    if (m_nColourMode == 1)
        return WithLightness(m_crBase, (i + 30) / 255.0);
    // Bar 13 is band 1, step 2, so f = 2 * 255 / 10 = 51; bar 54 is band 4, step 10, so f = 255,
    // which is white.
    return HeatBandColour(i / 11, (i % 11) * 255 / 10); // 5 bands of 11 steps
}

void CColourMap::OnColour()
{
    COLORREF chosen = m_crBase;
    if (!Ui::Get().ChooseColour(chosen))
        return;
    // Only hue and saturation of the choice count, as the strip sets the lightness itself; a dark
    // red (128, 0, 0) is kept as full red.
    m_crBase = WithLightness(chosen, 0.5);
    m_colourButton->SetFaceColour(m_crBase);
    m_strip->update();
}

void CColourMap::OnMode()
{
    // Both radio buttons lead here, so the mode is read from the button's state and not from which
    // one was clicked.
    m_nColourMode = qobject_cast<QRadioButton*>(GetDlgItem(IDC_MONOCHROME))->isChecked() ? 1 : 0;
    m_colourButton->setEnabled(m_nColourMode == 1);
    m_strip->update();
}
