/*
 * Edits the public table m_bShow through a grid of check boxes, 26 letters down and three synapse
 * kinds across. The constructor builds the buttons from a static table and the boxes in a loop,
 * and wires both. A click on a box reads all the boxes into m_bShow; a Hide or Show button fills
 * m_bShow in SetAll and writes it out to the boxes. Both ways pass through DoDataExchange. The
 * table thus changes before OK is pressed, so a caller must take it over only on OK.
 */
#include "models/network/dialogs/NetworkHideSynDlg.h"

#include "controls/FormTable.h"
#include "platform/Controls.h"

#include <QCheckBox>
#include <QFont>
#include <QLabel>
#include <QString>
#include <algorithm>

namespace {

using HsDlg = CNetworkHideSyn;

// Places in dialog units: the letters down the left, one column per kind.
constexpr int kHsFirstRow = 48;
constexpr int kHsRowHeight = 8;
constexpr int kHsFirstColumn = 24;
constexpr int kHsColumnWidth = 56;
// Three columns of 56 units after the left margin of 24, plus 4, give a width of 196.
constexpr int kHsWidth = kHsFirstColumn + HsDlg::kKinds * kHsColumnWidth + 4;
// The letters end at 48 + 26 * 8 = 256, so the OK row sits at 262 and the dialog is 282 units
// high.
constexpr int kHsButtonsRow = kHsFirstRow + HsDlg::kLetters * kHsRowHeight + 6;
constexpr int kHsHeight = kHsButtonsRow + 20;

constexpr FormControl kHsControls[] = {
    {.id = HsDlg::IDC_HIDE_ALL,
     .kind = FormKind::Button,
     .text = "Hide all",
     .tooltip = "Hide connections for all synapse types",
     .rect = {kHsFirstColumn, 4, 50, 14}},
    {.id = HsDlg::IDC_SHOW_ALL,
     .kind = FormKind::Button,
     .text = "Show all",
     .tooltip = "Show connections for all synapse types",
     .rect = {kHsFirstColumn + 56, 4, 50, 14}},
    {.kind = FormKind::Static, .text = "spiking", .rect = {kHsFirstColumn, 22, 52, 9}},
    {.kind = FormKind::Static, .text = "non-spiking", .rect = {kHsFirstColumn + kHsColumnWidth, 22, 52, 9}},
    {.kind = FormKind::Static, .text = "electrical", .rect = {kHsFirstColumn + 2 * kHsColumnWidth, 22, 52, 9}},
    {.id = HsDlg::HideId(0),
     .kind = FormKind::Button,
     .text = "Hide",
     .tooltip = "Hide connections for all spiking synapse types",
     .rect = {kHsFirstColumn, 32, 25, 12}},
    {.id = HsDlg::ShowId(0),
     .kind = FormKind::Button,
     .text = "Show",
     .tooltip = "Show connections for all spiking synapse types",
     .rect = {kHsFirstColumn + 26, 32, 25, 12}},
    {.id = HsDlg::HideId(1),
     .kind = FormKind::Button,
     .text = "Hide",
     .tooltip = "Hide connections for all non-spiking synapse types",
     .rect = {kHsFirstColumn + kHsColumnWidth, 32, 25, 12}},
    {.id = HsDlg::ShowId(1),
     .kind = FormKind::Button,
     .text = "Show",
     .tooltip = "Show connections for all non-spiking synapse types",
     .rect = {kHsFirstColumn + kHsColumnWidth + 26, 32, 25, 12}},
    {.id = HsDlg::HideId(2),
     .kind = FormKind::Button,
     .text = "Hide",
     .tooltip = "Hide connections for all electrical synapse types",
     .rect = {kHsFirstColumn + 2 * kHsColumnWidth, 32, 25, 12}},
    {.id = HsDlg::ShowId(2),
     .kind = FormKind::Button,
     .text = "Show",
     .tooltip = "Show connections for all electrical synapse types",
     .rect = {kHsFirstColumn + 2 * kHsColumnWidth + 26, 32, 25, 12}},
    {.id = IDOK, .kind = FormKind::DefaultButton, .text = "OK", .rect = {kHsWidth - 112, kHsButtonsRow, 50, 14}},
    {.id = IDCANCEL, .kind = FormKind::Button, .text = "Cancel", .rect = {kHsWidth - 56, kHsButtonsRow, 50, 14}},
};
static_assert(HasUniqueIds(kHsControls));

// Indexed by kind; each text needs its one %c, which takes the letter.
const char* const kHsBoxTips[HsDlg::kKinds] = {
    "Check to show connections made by spiking synapse type '%c'",
    "Check to show connections made by non-spiking synapse type '%c'",
    "Check to show connections made by electrical synapse type '%c'",
};

} // namespace

CNetworkHideSyn::CNetworkHideSyn(QWidget* parent) : CExTooltipDialog(IDD, parent)
{
    setWindowTitle(QStringLiteral("Show/Hide Synapse Types"));
    BuildForm(this, kHsControls);
    QFont letterFont(QStringLiteral("Segoe UI"));
    letterFont.setPixelSize(11);
    for (int t = 0; t < kLetters; ++t) {
        const int y = kHsFirstRow + t * kHsRowHeight;
        auto* letter = new QLabel(QString::asprintf("%c", 'a' + t), this);
        letter->setFont(letterFont);
        letter->setGeometry(DluToPixelsX(8), DluToPixelsY(y), DluToPixelsX(12), DluToPixelsY(kHsRowHeight));
        for (int k = 0; k < kKinds; ++k) {
            // Ids run on without gaps: kind 2, letter 25 gets 1900 + 2 * 26 + 25 = 1977.
            auto* box = NewControl<QCheckBox>(this, BoxId(k, t));
            // The offset of 18 brings the 12-unit box near the middle of the 51 units that the
            // column's Hide and Show buttons cover.
            box->setGeometry(DluToPixelsX(kHsFirstColumn + k * kHsColumnWidth + 18), DluToPixelsY(y), DluToPixelsX(12),
                             DluToPixelsY(kHsRowHeight));
            // A click reads every box back into the tables.
            AddCommand(BoxId(k, t), [this] { UpdateData(true); });
        }
    }
    setFixedSize(DluToPixelsX(kHsWidth), DluToPixelsY(kHsHeight));
    AddCommand(IDC_HIDE_ALL, [this] { SetAll(-1, 0); });
    AddCommand(IDC_SHOW_ALL, [this] { SetAll(-1, 1); });
    // k is captured by value, since the commands run after the loop variable is gone.
    for (int k = 0; k < kKinds; ++k) {
        AddCommand(HideId(k), [this, k] { SetAll(k, 0); });
        AddCommand(ShowId(k), [this, k] { SetAll(k, 1); });
    }
}

bool CNetworkHideSyn::OnInitDialog()
{
    if (!CExTooltipDialog::OnInitDialog())
        return false;
    AddFormTooltips(m_ToolTip, this, kHsControls);
    for (int k = 0; k < kKinds; ++k)
        for (int t = 0; t < kLetters; ++t)
            AddTooltip(BoxId(k, t), QString::asprintf(kHsBoxTips[k], 'a' + t));
    return true;
}

void CNetworkHideSyn::DoDataExchange(CDataExchange* pDX)
{
    for (int k = 0; k < kKinds; ++k)
        for (int t = 0; t < kLetters; ++t)
            DDX_Check(pDX, BoxId(k, t), m_bShow[k][t]);
}

void CNetworkHideSyn::SetAll(int kind, std::int32_t shown)
{
    // A negative kind matches each column; otherwise one row of the table is filled, so SetAll(1,
    // 0) clears the 26 non-spiking entries and leaves the others.
    for (int k = 0; k < kKinds; ++k)
        if (kind < 0 || kind == k)
            std::fill_n(m_bShow[k], kLetters, shown);
    // Writes the whole table to the boxes. The other columns lose nothing, as each click on a box
    // has already been read back.
    UpdateData(false);
}
