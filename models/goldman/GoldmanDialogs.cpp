#include "models/goldman/GoldmanDialogs.h"

#include "controls/ClrButton.h"
#include "controls/DialogLayout.h"
#include "platform/Controls.h"
#include "platform/Ui.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

struct CheckText {
    int id;
    const char* text;
    const char* tooltip; // null: none
};

QCheckBox* MakeCheck(QWidget* parent, const CheckText& c)
{
    auto* box = new QCheckBox(QString::fromUtf8(c.text), parent);
    SetDlgCtrlID(box, c.id);
    return box;
}

// ---- Configuration ----

constexpr CheckText kConfigChecks[] = {
    {CGoldmanConfigSetup::IDC_ONLY_K, "Only potassium", "Show only K ion concentrations"},
    {CGoldmanConfigSetup::IDC_TEMPERATURE, "Temperature", "Uncheck to hide the temperature"},
    {CGoldmanConfigSetup::IDC_CHLORIDE, "Chloride", nullptr},
    {CGoldmanConfigSetup::IDC_PERMEABILITIES, "Permeabilities", "Show full set of permeability ratios"},
    {CGoldmanConfigSetup::IDC_RATIO_SLIDER, "Ratio slider", "Show the Na/K permeability ratio slider"},
    {CGoldmanConfigSetup::IDC_LOCK_ANNOTATIONS, "Lock annotations", "Prevent editing or moving annotations"},
    {CGoldmanConfigSetup::IDC_LOCK_IMAGES, "Lock images", "Prevent editing or moving images"},
};

constexpr CheckText kColourButtons[] = {
    {CGoldmanConfigSetup::IDC_COLOUR_VM, "Membrane pot", "Trace colour: click to change"},
    {CGoldmanConfigSetup::IDC_COLOUR_EK, "K eq", "Trace colour: click to change"},
    {CGoldmanConfigSetup::IDC_COLOUR_ENA, "Na eq", "Trace colour: click to change"},
    {CGoldmanConfigSetup::IDC_COLOUR_ECL, "Cl eq", "Trace colour: click to change"},
};

// ---- Puzzle ----

// The ion grid: rows Na, K, Cl; columns [in], [out], perm.
constexpr int kIonGrid[3][3] = {
    {CGoldmanPuzzle::IDC_NA_IN, CGoldmanPuzzle::IDC_NA_OUT, CGoldmanPuzzle::IDC_NA_PERM},
    {CGoldmanPuzzle::IDC_K_IN, CGoldmanPuzzle::IDC_K_OUT, CGoldmanPuzzle::IDC_K_PERM},
    {CGoldmanPuzzle::IDC_CL_IN, CGoldmanPuzzle::IDC_CL_OUT, CGoldmanPuzzle::IDC_CL_PERM},
};

constexpr CheckText kPuzzleTooltips[] = {
    {CGoldmanPuzzle::IDC_NA_IN, "", "Uncheck to hide the intracellular sodium concentration"},
    {CGoldmanPuzzle::IDC_K_IN, "", "Uncheck to hide the intracellular postassium concentration"},
    {CGoldmanPuzzle::IDC_CL_IN, "", "Uncheck to hide the intracellular chloride concentration"},
    {CGoldmanPuzzle::IDC_NA_OUT, "", "Uncheck to hide the extracellular sodium concentration"},
    {CGoldmanPuzzle::IDC_K_OUT, "", "Uncheck to hide the extracellular postassium concentration"},
    {CGoldmanPuzzle::IDC_CL_OUT, "", "Uncheck to hide the extracellular chloride concentration"},
    {CGoldmanPuzzle::IDC_NA_PERM, "", "Uncheck to hide the sodium permeability ratio"},
    {CGoldmanPuzzle::IDC_K_PERM, "", "Uncheck to hide the postassium permeability ratio"},
    {CGoldmanPuzzle::IDC_CL_PERM, "", "Uncheck to hide the chloride permeability ratio"},
    {CGoldmanPuzzle::IDC_TEMPERATURE, "Temperature", "Uncheck to hide the temperature value"},
    {CGoldmanPuzzle::IDC_VM, "Membrane", "Uncheck to hide the membrane (Goldman) potential trace"},
    {CGoldmanPuzzle::IDC_EK, "K equilibrium", "Uncheck to hide the potassium equilibrium (Nernst) potential trace"},
    {CGoldmanPuzzle::IDC_ENA, "Na equilibrium", "Uncheck to hide the sodium equilibrium (Nernst) potential trace"},
    {CGoldmanPuzzle::IDC_ECL, "Cl equilibrium", "Uncheck to hide the chloride equilibrium (Nernst) potential trace"},
    {CGoldmanPuzzle::IDC_CL_DISTRIBUTION, "Cl distribution",
     "Uncheck to hide the chloride distribution choice (regulated or passive)"},
    {CGoldmanPuzzle::IDC_LOCK_CONFIG, "Lock configuration", "Prevent any changes via Configure views"},
    {CGoldmanPuzzle::IDC_FULL_SPIN_EDIT, "Allow full spin edit",
     "Allow full configuration of spin buttons on edit controls"},
};

} // namespace

// ---- CGoldmanConfigSetup ----

CGoldmanConfigSetup::CGoldmanConfigSetup(QWidget* parent) : CExTooltipDialog(IDD, parent)
{
    setWindowTitle(QStringLiteral("Configure"));
    auto* root = new QVBoxLayout(this);
    for (const CheckText& c : kConfigChecks)
        root->addWidget(MakeCheck(this, c));
    auto* colours = new QGroupBox(QStringLiteral("Colours"), this);
    auto* grid = new QGridLayout(colours);
    int row = 0;
    for (const CheckText& c : kColourButtons) {
        auto* button = new CClrButton(colours);
        SetDlgCtrlID(button, c.id);
        button->setFixedSize(DluToPixelsX(24), DluToPixelsY(10));
        grid->addWidget(button, row, 0);
        grid->addWidget(new QLabel(QString::fromUtf8(c.text), colours), row, 1);
        connect(button, &QPushButton::clicked, this, [this, id = c.id] { OnColourButton(id); });
        ++row;
    }
    root->addWidget(colours);
    root->addLayout(CreateOkCancelRow(this));
    connect(static_cast<QCheckBox*>(GetDlgItem(IDC_ONLY_K)), &QCheckBox::clicked, this, [this] { OnOnlyK(); });
}

bool CGoldmanConfigSetup::OnInitDialog()
{
    if (!CExTooltipDialog::OnInitDialog())
        return false;
    for (const CheckText& c : kConfigChecks)
        if (c.tooltip)
            AddTooltip(c.id, QString::fromUtf8(c.tooltip));
    for (const CheckText& c : kColourButtons) {
        AddTooltip(c.id, QString::fromUtf8(c.tooltip));
        static_cast<CClrButton*>(GetDlgItem(c.id))->SetFaceColour(*ColourOf(c.id));
    }
    ApplyEnableRule();
    return true;
}

void CGoldmanConfigSetup::DoDataExchange(CDataExchange* pDX)
{
    DDX_Check(pDX, IDC_ONLY_K, m_onlyK);
    DDX_Check(pDX, IDC_TEMPERATURE, m_showTemperature);
    DDX_Check(pDX, IDC_CHLORIDE, m_showCl);
    DDX_Check(pDX, IDC_PERMEABILITIES, m_showPerm);
    DDX_Check(pDX, IDC_RATIO_SLIDER, m_showRatioSlider);
    DDX_Check(pDX, IDC_LOCK_ANNOTATIONS, m_lockAnnotations);
    DDX_Check(pDX, IDC_LOCK_IMAGES, m_lockImages);
}

void CGoldmanConfigSetup::ApplyEnableRule()
{
    for (int id : {int(IDC_CHLORIDE), int(IDC_PERMEABILITIES), int(IDC_RATIO_SLIDER)})
        GetDlgItem(id)->setEnabled(!m_onlyK);
}

void CGoldmanConfigSetup::OnOnlyK()
{
    UpdateData(true);
    ApplyEnableRule();
}

COLORREF* CGoldmanConfigSetup::ColourOf(int id)
{
    switch (id) {
    case IDC_COLOUR_VM:
        return &m_colourVm;
    case IDC_COLOUR_EK:
        return &m_colourEK;
    case IDC_COLOUR_ENA:
        return &m_colourENa;
    default:
        return &m_colourECl;
    }
}

void CGoldmanConfigSetup::OnColourButton(int id)
{
    COLORREF colour = *ColourOf(id);
    if (!Ui::Get().ChooseColour(colour))
        return;
    *ColourOf(id) = colour;
    static_cast<CClrButton*>(GetDlgItem(id))->SetFaceColour(colour);
}

// ---- CGoldmanPuzzle ----

CGoldmanPuzzle::CGoldmanPuzzle(QWidget* parent) : CExTooltipDialog(IDD, parent)
{
    setWindowTitle(QStringLiteral("Puzzle"));
    auto* root = new QVBoxLayout(this);
    root->addWidget(
        new QLabel(QStringLiteral("Checked items may be shown, all unchecked items will be hidden."), this));

    auto* ions = new QGroupBox(QStringLiteral("Ions"), this);
    auto* grid = new QGridLayout(ions);
    const char* const columns[] = {"[in]", "[out]", "perm"};
    const char* const rows[] = {"Na", "K", "Cl"};
    for (int c = 0; c < 3; ++c)
        grid->addWidget(new QLabel(QString::fromLatin1(columns[c]), ions), 0, c + 1, Qt::AlignHCenter);
    for (int r = 0; r < 3; ++r) {
        grid->addWidget(new QLabel(QString::fromLatin1(rows[r]), ions), r + 1, 0);
        for (int c = 0; c < 3; ++c)
            grid->addWidget(MakeCheck(ions, {kIonGrid[r][c], "", nullptr}), r + 1, c + 1, Qt::AlignHCenter);
    }
    grid->setRowStretch(4, 1); // the grid stays together at the top of its group
    auto* potentials = new QGroupBox(QStringLiteral("Potentials"), this);
    auto* list = new QVBoxLayout(potentials);
    for (const CheckText& c : kPuzzleTooltips)
        if (c.id >= IDC_VM && c.id <= IDC_CL_DISTRIBUTION)
            list->addWidget(MakeCheck(potentials, c));
    auto* groups = new QHBoxLayout;
    groups->addWidget(ions);
    groups->addWidget(potentials);
    root->addLayout(groups);
    for (const CheckText& c : kPuzzleTooltips)
        if (c.id == IDC_TEMPERATURE || c.id == IDC_LOCK_CONFIG || c.id == IDC_FULL_SPIN_EDIT)
            root->addWidget(MakeCheck(this, c));
    // Kept out of sight; its state is still exchanged.
    GetDlgItem(IDC_FULL_SPIN_EDIT)->hide();
    GetDlgItem(IDC_FULL_SPIN_EDIT)->setEnabled(false);
    root->addLayout(CreateOkCancelRow(this));
}

bool CGoldmanPuzzle::OnInitDialog()
{
    if (!CExTooltipDialog::OnInitDialog())
        return false;
    for (const CheckText& c : kPuzzleTooltips)
        AddTooltip(c.id, QString::fromUtf8(c.tooltip));
    return true;
}

void CGoldmanPuzzle::DoDataExchange(CDataExchange* pDX)
{
    DDX_Check(pDX, IDC_NA_IN, m_showNaIn);
    DDX_Check(pDX, IDC_K_IN, m_showKIn);
    DDX_Check(pDX, IDC_CL_IN, m_showClIn);
    DDX_Check(pDX, IDC_NA_OUT, m_showNaOut);
    DDX_Check(pDX, IDC_K_OUT, m_showKOut);
    DDX_Check(pDX, IDC_CL_OUT, m_showClOut);
    DDX_Check(pDX, IDC_NA_PERM, m_showPNa);
    DDX_Check(pDX, IDC_K_PERM, m_showPK);
    DDX_Check(pDX, IDC_CL_PERM, m_showPCl);
    DDX_Check(pDX, IDC_TEMPERATURE, m_showTemperature);
    DDX_Check(pDX, IDC_VM, m_showVm);
    DDX_Check(pDX, IDC_EK, m_showEK);
    DDX_Check(pDX, IDC_ENA, m_showENa);
    DDX_Check(pDX, IDC_ECL, m_showECl);
    DDX_Check(pDX, IDC_CL_DISTRIBUTION, m_showClDistribution);
    DDX_Check(pDX, IDC_LOCK_CONFIG, m_lockConfig);
    DDX_Check(pDX, IDC_FULL_SPIN_EDIT, m_allowFullSpinEdit);
}
