/*
 * Builds two dialogs that edit how the cable traces look, working on copies held in their own
 * fields. For the larger one ReadFrom fills the fields, OnInitDialog shows them, DoDataExchange
 * moves sizes and choices between fields and controls, and WriteTo puts the result into the data.
 * Colours bypass the exchange: they are painted at the start and changed by clicks. One flag,
 * m_bEditable, decides whether the larger dialog starts locked. The smaller dialog has a single
 * colour and leaves the copying to its caller.
 */
#include "models/cable/CableTraceSetup.h"

#include "controls/ClrButton.h"
#include "controls/DialogLayout.h"
#include "controls/EditEnter.h"
#include "controls/Label.h"
#include "models/cable/CableData.h"
#include "models/cable/CableResults.h"
#include "platform/Controls.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// A COLORREF keeps red in its lowest byte, so 0x0000FF is red, not blue.
constexpr COLORREF kWarningRed = 0x0000FF;
constexpr int kAxisSizeMin = 1;
constexpr int kAxisSizeMax = 9;

// Returns the widget with its own type, so that creating it, numbering it and placing it fit in
// one expression. The id is what commands, GetDlgItem and the data exchange use to find it.
template <class W> W* TraceSetupItem(W* widget, int id)
{
    SetDlgCtrlID(widget, id);
    return widget;
}

} // namespace

CCableTraceSetup::CCableTraceSetup(QWidget* parent) : CExTooltipDialog(IDD, parent)
{
    setWindowTitle(QStringLiteral("Trace and Axis Setup"));
    Build();
    for (int i = 0; i < kColours; ++i) {
        // Electrode ids run on from IDC_COLOUR_E1, so index 4 gives 1018. The stimulus colour,
        // index 5, has to be picked out because the next number, 1019, is the single-axis radio
        // button.
        const int id = i < CCableData::kElectrodes ? IDC_COLOUR_E1 + i : int(IDC_STIM_COLOUR);
        // The index is captured by value, since the command runs long after the loop variable is
        // gone.
        AddCommand(UINT(id), [this, i] { PickColour(i); });
    }
    AddCommand(IDC_CLEAR_NOW, [this] { OnClearNow(); });
}

void CCableTraceSetup::Build()
{
    auto* electrodes = new QGroupBox(QStringLiteral("Recording Electrodes"), this);
    auto* grid = new QGridLayout(electrodes);
    grid->addWidget(new QLabel(QStringLiteral("Electrode"), electrodes), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Colour"), electrodes), 1, 0);
    for (int i = 0; i < CCableData::kElectrodes; ++i) {
        auto* number = new QLabel(QString::number(i + 1), electrodes);
        number->setAlignment(Qt::AlignCenter);
        grid->addWidget(number, 0, i + 1);
        m_pColourButtons[i] = TraceSetupItem(new CClrButton(electrodes), IDC_COLOUR_E1 + i);
        grid->addWidget(m_pColourButtons[i], 1, i + 1);
    }
    auto* showOn = new QHBoxLayout;
    showOn->addWidget(new QLabel(QStringLiteral("Show on:"), electrodes));
    showOn->addWidget(TraceSetupItem(new QRadioButton(QStringLiteral("Single axis"), electrodes), IDC_SINGLE_AXIS));
    showOn->addWidget(TraceSetupItem(new QRadioButton(QStringLiteral("Separate axes"), electrodes), IDC_SEPARATE_AXES));
    showOn->addStretch();
    showOn->addWidget(new QLabel(QStringLiteral("Axis rel size"), electrodes));
    showOn->addWidget(TraceSetupItem(new CEditEnter(electrodes), IDC_ELECTRODE_SIZE));
    // Spans the label column, one column per electrode and the empty stretch column: 1 + 5 + 1 =
    // 7.
    grid->addLayout(showOn, 2, 0, 1, CCableData::kElectrodes + 2);
    grid->setColumnStretch(CCableData::kElectrodes + 1, 1); // the buttons stay beside their labels

    auto* stimulus = new QGroupBox(QStringLiteral("Stimulating Electrode"), this);
    auto* row = new QHBoxLayout(stimulus);
    row->addWidget(new QLabel(QStringLiteral("Colour"), stimulus));
    m_pColourButtons[CCableData::kStimTrace] = TraceSetupItem(new CClrButton(stimulus), IDC_STIM_COLOUR);
    row->addWidget(m_pColourButtons[CCableData::kStimTrace]);
    row->addWidget(TraceSetupItem(new QCheckBox(QStringLiteral("Show  axis"), stimulus), IDC_SHOW_STIM_AXIS));
    row->addStretch();
    row->addWidget(new QLabel(QStringLiteral("Axis rel size"), stimulus));
    row->addWidget(TraceSetupItem(new CEditEnter(stimulus), IDC_STIM_SIZE));
    for (int id : {int(IDC_ELECTRODE_SIZE), int(IDC_STIM_SIZE)})
        GetDlgItem(id)->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("000")) + 12);
    // The button pointers have no initial value, so the electrode loop and the stimulus row must
    // both have filled their slots before this loop.
    for (CClrButton* button : m_pColourButtons)
        button->setFixedSize(28, 22);

    m_pWarning = TraceSetupItem(new CLabel(this), IDC_WARNING);
    m_pWarning->SetText(QStringLiteral("CLEAR SCREEN TO ENABLE EDIT"));
    auto* clearNow = TraceSetupItem(new QPushButton(QStringLiteral("Clear now"), this), IDC_CLEAR_NOW);
    auto* lock = new QHBoxLayout;
    lock->addWidget(m_pWarning);
    lock->addWidget(clearNow);
    lock->addStretch();

    auto* root = new QVBoxLayout(this);
    root->addWidget(electrodes);
    root->addWidget(stimulus);
    root->addLayout(lock);
    root->addLayout(CreateOkCancelRow(this));
}

void CCableTraceSetup::ReadFrom(const CCableData& data)
{
    for (int i = 0; i < kColours; ++i)
        m_colours[i] = data.Trace(i)->m_crColour;
    // The first electrode's axis stands for all of them, as the dialog has one size for the
    // electrodes; WriteTo gives that size to each.
    m_nElectrodeAxisSize = data.m_axes[0].m_nAxisFlag;
    m_nStimAxisSize = data.m_axes[CCableData::kStimAxis].m_nAxisFlag;
    m_bShowStimAxis = data.m_axes[CCableData::kStimAxis].m_bVisible ? 1 : 0;
    m_nAxisChoice = data.m_separateAxes ? 1 : 0;
}

void CCableTraceSetup::WriteTo(CCableData& data) const
{
    for (int i = 0; i < kColours; ++i) {
        // The colour is held in two places, the data's own list and the trace. ReadFrom looks only
        // at the trace, so both are written together to keep them equal.
        data.m_traceColours[i] = m_colours[i];
        data.Trace(i)->m_crColour = m_colours[i];
    }
    for (int i = 0; i < CCableData::kElectrodes; ++i)
        data.m_axes[i].m_nAxisFlag = m_nElectrodeAxisSize;
    CVertAxis& stim = data.m_axes[CCableData::kStimAxis];
    stim.m_nAxisFlag = m_nStimAxisSize;
    stim.m_bVisible = m_bShowStimAxis ? 1 : 0;
    data.m_separateAxes = m_nAxisChoice ? 1 : 0;
    // A shared axis is axis 0, which may have been hidden or captioned for one electrode. It is
    // repainted at once if it has a window.
    if (!data.m_separateAxes) {
        CVertAxis& shared = data.m_axes[0];
        shared.m_bVisible = 1;
        shared.m_strCaption = QStringLiteral("E1-5 (mV)");
        if (QWidget* w = shared.GetWindow())
            w->update();
    }
}

bool CCableTraceSetup::OnInitDialog()
{
    if (!CExTooltipDialog::OnInitDialog())
        return false;
    // Shows the colours as they are now, so ReadFrom must have been called before the dialog
    // opens.
    for (int i = 0; i < kColours; ++i)
        m_pColourButtons[i]->SetFaceColour(m_colours[i]);
    m_pWarning->SetTextColour(kWarningRed);
    EnableEditing(m_bEditable != 0);
    return true;
}

void CCableTraceSetup::EnableEditing(bool enable)
{
    // The warning and its button show exactly when the editing controls are disabled.
    m_pWarning->setVisible(!enable);
    GetDlgItem(IDC_CLEAR_NOW)->setVisible(!enable);
    for (CClrButton* button : m_pColourButtons)
        button->setEnabled(enable);
    for (int id : {int(IDC_ELECTRODE_SIZE), int(IDC_STIM_SIZE), int(IDC_SHOW_STIM_AXIS), int(IDC_SINGLE_AXIS),
                   int(IDC_SEPARATE_AXES)})
        GetDlgItem(id)->setEnabled(enable);
}

void CCableTraceSetup::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_ELECTRODE_SIZE, m_nElectrodeAxisSize);
    // Each range check directly follows the transfer of its own field, the order MFC-style
    // exchange expects so that a failure is tied to the right control.
    DDV_MinMaxInt(pDX, m_nElectrodeAxisSize, kAxisSizeMin, kAxisSizeMax);
    DDX_Text(pDX, IDC_STIM_SIZE, m_nStimAxisSize);
    DDV_MinMaxInt(pDX, m_nStimAxisSize, kAxisSizeMin, kAxisSizeMax);
    DDX_Check(pDX, IDC_SHOW_STIM_AXIS, m_bShowStimAxis);
    // Takes the first button of the pair and exchanges a position, so single must stay before
    // separate to match 0 and 1.
    DDX_Radio(pDX, IDC_SINGLE_AXIS, m_nAxisChoice);
}

void CCableTraceSetup::PickColour(int index)
{
    if (m_bEditable)
        PickButtonColour(m_pColourButtons[index], m_colours[index]);
}

void CCableTraceSetup::OnClearNow()
{
    // Results are cleared before the controls are unlocked, and at once rather than on OK. Without
    // a results view the dialog is just unlocked.
    if (m_pResultsView)
        m_pResultsView->OnClear();
    // PickColour tests this flag itself, so enabling the buttons alone would not let a colour be
    // picked.
    m_bEditable = 1;
    EnableEditing(true);
}

CCableVoltVsDistTrace::CCableVoltVsDistTrace(QWidget* parent) : CExTooltipDialog(IDD, parent)
{
    setWindowTitle(QStringLiteral("Voltage versus Distance Trace"));
    m_pColourButton = TraceSetupItem(new CClrButton(this), IDC_COLOUR);
    m_pColourButton->setFixedSize(28, 22);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Trace colour"), this));
    row->addWidget(m_pColourButton);
    row->addStretch();
    auto* root = new QVBoxLayout(this);
    root->addLayout(row);
    root->addLayout(CreateOkCancelRow(this));
    AddCommand(IDC_COLOUR, [this] { PickButtonColour(m_pColourButton, m_colour); });
}

bool CCableVoltVsDistTrace::OnInitDialog()
{
    if (!CExTooltipDialog::OnInitDialog())
        return false;
    // The caller sets m_colour before the dialog opens; otherwise the button starts with 0, which
    // is black.
    m_pColourButton->SetFaceColour(m_colour);
    return true;
}
