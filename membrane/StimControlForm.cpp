/*
 * Connects a panel of stimulus controls with the list of stimuli a model owns. m_settings holds
 * the values on show: ShowStimulus fills it from a stimulus, and the handlers copy a changed value
 * from it to the selected stimulus, then call StimulusChanged to mark the document and perhaps run
 * again. The selected index lives in the model, with -1 for the "0 (new)" row, where edits stay in
 * m_settings. BuildStimulusControls must come first, then FillStimulusList, which binds the edits
 * before values are shown.
 */
#include "membrane/StimControlForm.h"

#include "controls/ControlMessages.h"
#include "controls/IDLists.h"
#include "controls/NumericEditWithSpin.h"
#include "controls/NumericSpinProps.h"
#include "membrane/Stim.h"
#include "modelbase/RunController.h"
#include "platform/Controls.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

CStimControlForm::CStimControlForm(int idd, CDocumentBase* doc, QWidget* view, const StimFieldIds& ids, int ms,
                                   QWidget* parent)
    : CPaneForm(idd, parent), m_pDoc(doc), m_pView(view), m_ids(ids), m_nMsRadio(ms)
{
    setWindowFlags(Qt::Widget);
    // Paired with RemoveView in the destructor, so that the document does not keep a pointer to a
    // form that is gone. The document may be null, which the methods using it test for.
    if (m_pDoc)
        m_pDoc->AddView(this);
}

CStimControlForm::~CStimControlForm()
{
    if (m_pDoc)
        m_pDoc->RemoveView(this);
}

// ---- The controls ----

void CStimControlForm::BuildStimulusControls(QWidget* group, QBoxLayout* layout, const char* const labels[kEdits])
{
    const StimFields fields = BuildStimFields(group, layout, m_ids, labels);
    m_pList = fields.list;
    std::copy(std::begin(fields.edits), std::end(fields.edits), m_edits);
    // This signal also fires when code changes the row, so methods that fill the list or move the
    // row block it first.
    connect(m_pList, &QListWidget::currentRowChanged, this, [this] { OnListSelection(); });
    // The radios' ids run on from firstType in the order of the trigger kinds, so a radio's index
    // is the kind itself. The clicked signal comes from the user and not from setChecked, so
    // showing a stimulus does not set off these handlers.
    for (int t = 0; t < kTypes; ++t) {
        auto* radio = static_cast<QRadioButton*>(GetDlgItem(m_ids.firstType + t));
        if (t == CEventTrigger::kSampleFile)
            connect(radio, &QRadioButton::clicked, this, [this] { OnOpenStimulusFile(); });
        else
            connect(radio, &QRadioButton::clicked, this, [this, t] { OnTypeRadio(t); });
    }
    connect(static_cast<QCheckBox*>(GetDlgItem(m_ids.burst)), &QCheckBox::clicked, this, [this] { OnBurst(); });
    // Fires on Enter or when the field loses focus, so a half-typed equation is not compiled.
    connect(static_cast<QLineEdit*>(GetDlgItem(m_ids.equation)), &QLineEdit::editingFinished, this,
            [this] { OnEquationLeft(); });
}

QPushButton* CStimControlForm::NewStartButton(int id)
{
    auto* start = NewControl<QPushButton>(this, id, QStringLiteral("&Start"));
    connect(start, &QPushButton::clicked, this, [this] { OnStart(); });
    return start;
}

void CStimControlForm::BuildDeleteButtons(QWidget* group, QBoxLayout* layout, int delSelected, int delAll)
{
    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    auto* selected = NewControl<QPushButton>(group, delSelected, QStringLiteral("Del sel"));
    auto* all = NewControl<QPushButton>(group, delAll, QStringLiteral("Del all"));
    connect(selected, &QPushButton::clicked, this, [this] { OnDeleteSelected(); });
    connect(all, &QPushButton::clicked, this, [this] { OnDeleteAll(); });
    buttons->addWidget(selected);
    buttons->addWidget(all);
}

void CStimControlForm::BuildTimeUnitRadios(QBoxLayout* row)
{
    for (int k = 0; k < 2; ++k) {
        auto* radio =
            NewControl<QRadioButton>(this, m_nMsRadio + k, k == 0 ? QStringLiteral("ms") : QStringLiteral("s"));
        connect(radio, &QRadioButton::clicked, this, [this, k] { OnTimeUnit(k == 0 ? 1 : 1000); });
        row->addWidget(radio);
    }
    GroupRadios(this, {m_nMsRadio, m_nMsRadio + 1});
}

void CStimControlForm::DoDataExchange(CDataExchange* pDX)
{
    DDX_Radio(pDX, m_ids.firstType, m_settings.type);
    DDX_Check(pDX, m_ids.burst, m_settings.burst);
    // The index of the checked radio: 0 for ms, 1 for s.
    DDX_Radio(pDX, m_nMsRadio, m_nTimeUnit);
}

void CStimControlForm::ShowValues()
{
    // The controls must be set from m_settings first, because ShowStimulusTypeFields reads them
    // back; in the other order the previous stimulus's type and burst would overwrite the new
    // ones.
    UpdateData(false);
    ShowTexts();
    for (CNumericEditWithSpin* edit : m_edits)
        edit->Refresh();
    ShowStimulusTypeFields();
    ShowStimulusTypeButtons();
    EnableDeleteButtons();
}

void CStimControlForm::ShowStimulusTypeFields()
{
    // Brings the clicked radio and the burst box into m_settings, which OnTypeRadio and OnBurst
    // rely on.
    UpdateData(true);
    // No radio checked reads as -1: the type stays a valid one.
    m_settings.type = std::clamp(m_settings.type, 0, kTypes - 1);
    ShowStimTypeFields(this, m_ids, m_edits, m_settings.type, m_settings.burst != 0 && EditingAllowed());
}

void CStimControlForm::ShowTimeUnit(int factor)
{
    // The factor is the number of ms in the unit shown. With 1000 the time edits get a scale of
    // 0.001, so 1500 ms shows as 1.5 while the stored value stays in ms.
    m_nTimeUnit = factor == 1 ? 0 : 1;
    static_cast<QRadioButton*>(GetDlgItem(m_nMsRadio + m_nTimeUnit))->setChecked(true);
    for (int i = 0; i < kEdits; ++i)
        if (stimpanel::IsTimeEdit(i))
            m_edits[i]->SetDisplayScale(1.0 / factor);
}

// Changes m_settings and the controls but not a stimulus; the caller writes that itself.
void CStimControlForm::SetType(int type, const QString& fileName)
{
    m_settings.type = type;
    m_settings.fileName = fileName;
    UpdateData(false);
    ShowTexts();
    ShowStimulusTypeFields();
    ShowStimulusTypeButtons();
}

// ---- The list ----

void CStimControlForm::FillStimulusList(bool reset)
{
    const StimModel model = Stimuli();
    if (!model.stimuli)
        return;
    // The model keeps the records of the stimulus edits (their ranges and steps).
    for (int i = 0; i < kEdits; ++i)
        m_edits[i]->Bind(stimpanel::SettingsField(m_settings, i), &model.editRecords[i]);
    const int count = int(model.stimuli->size());
    // A reference into the model, so assigning to it below changes the model's own selection.
    std::int32_t& selected = *model.selected;
    // Clearing and refilling moves the current row, and without the block OnListSelection would
    // change the selection in the middle of the rebuild.
    const QSignalBlocker quiet(m_pList);
    m_pList->clear();
    m_pList->addItem(QStringLiteral("0 (new)"));
    for (int s = 0; s < count; ++s)
        m_pList->addItem(QString::asprintf("%d", s + 1));
    // An index that no longer fits, for example after a deletion, falls back to the "0 (new)" row.
    // m_settings is left alone, so the values last shown remain for the next new stimulus.
    if (reset || selected < 0 || selected >= count) {
        selected = -1;
        m_pList->setCurrentRow(0);
        ShowStimulusTargets(nullptr);
        ShowValues();
        return;
    }
    // Row 0 is the new entry, so the stimulus at index 2 is in row 3.
    m_pList->setCurrentRow(selected + 1);
    ShowStimulus((*model.stimuli)[size_t(selected)].get());
}

void CStimControlForm::RefreshStimuli()
{
    const StimModel model = Stimuli();
    *model.selected = int(model.stimuli->size()) - 1;
    // The last stimulus has just been selected; an empty list gives -1 and so the "0 (new)" row.
    FillStimulusList(false);
}

CStim* CStimControlForm::SelectedStim() const
{
    // Null means that the new entry is selected or there is no list, and the handlers then change
    // m_settings alone.
    const StimModel model = Stimuli();
    if (!model.stimuli || *model.selected < 0 || *model.selected >= int(model.stimuli->size()))
        return nullptr;
    return (*model.stimuli)[size_t(*model.selected)].get();
}

void CStimControlForm::ShowStimulus(CStim* stim)
{
    const StimModel model = Stimuli();
    if (!model.stimuli)
        return;
    // For null the settings stay as they are, so a new stimulus starts from the values last shown.
    if (stim)
        m_settings = stimpanel::SettingsOf(*stim);
    ShowStimulusTargets(stim);
    const auto& stimuli = *model.stimuli;
    // Finds the index by address; a stimulus that is not in the list is treated as no selection.
    const auto at = std::find_if(stimuli.begin(), stimuli.end(), [stim](const auto& s) { return s.get() == stim; });
    *model.selected = stim && at != stimuli.end() ? int(at - stimuli.begin()) : -1;
    {
        // FillStimulusList may already be blocking the list; the blocker restores the earlier
        // state when it ends, so nesting is harmless.
        const QSignalBlocker quiet(m_pList);
        m_pList->setCurrentRow(*model.selected + 1);
    }
    ShowValues();
    RepaintSetup();
}

// ---- Editing ----

void CStimControlForm::Modified()
{
    if (m_pDoc)
        m_pDoc->SetModifiedFlag(true);
}

void CStimControlForm::RepaintSetup()
{
    if (m_pView)
        m_pView->update();
}

void CStimControlForm::AutoRun()
{
    if (m_pDoc)
        m_pDoc->Run().RunIfAutoRun();
}

// With null no stimulus has changed, so the document is not marked as modified, but an automatic
// run is still asked for.
void CStimControlForm::StimulusChanged(CStim* stim)
{
    if (stim) {
        StimulusEdited(*stim);
        Modified();
    }
    AutoRun();
}

void CStimControlForm::StimuliChanged()
{
    Modified();
    EnableDeleteButtons();
    RepaintSetup();
    AutoRun();
}

bool CStimControlForm::TakeTargets(int id, QString& shown, int count, std::vector<int>& targets)
{
    // Refused text is replaced in the field by the last accepted list. Accepted text is rewritten
    // from the parsed ids, so shown and the field hold the same form.
    if (!ParseIDList(targets, 1, GetDlgItemText(id), count, true, false, true, true)) {
        SetDlgItemText(id, shown);
        return false;
    }
    shown = FormatIDList(targets);
    SetDlgItemText(id, shown);
    return true;
}

void CStimControlForm::OnStart()
{
    if (m_pDoc)
        m_pDoc->Run().Start();
}

void CStimControlForm::OnListSelection()
{
    const int row = m_pList->currentRow();
    const StimModel model = Stimuli();
    if (!model.stimuli)
        return;
    // Row 3 stands for index 2. Row 0, and the -1 of a list without a current row, give null.
    ShowStimulus(row > 0 && row <= int(model.stimuli->size()) ? (*model.stimuli)[size_t(row - 1)].get() : nullptr);
    EnableDeleteButtons();
}

LRESULT CStimControlForm::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_NUMERIC_CHANGED)
        return CPaneForm::OnMessage(message, wParam, lParam);
    // wParam is the id of the edit that changed, and its position in m_ids.edits is the index the
    // settings and the stimulus share.
    const auto* at = std::find(std::begin(m_ids.edits), std::end(m_ids.edits), int(wParam));
    if (at == std::end(m_ids.edits) || !EditingAllowed())
        return 0;
    const int edit = int(at - std::begin(m_ids.edits));
    // With "0 (new)" the value waits for the next new stimulus.
    CStim* stim = SelectedStim();
    // The edit is bound to its field in m_settings, so the new value is taken from there.
    if (stim)
        stimpanel::SetStimValue(*stim, edit, *stimpanel::SettingsField(m_settings, edit));
    StimulusChanged(stim);
    return 0;
}

void CStimControlForm::OnTypeRadio(int type)
{
    ShowStimulusTypeFields();
    CStim* stim = SelectedStim();
    if (stim)
        stim->trigger.kind = type;
    StimulusChanged(stim);
}

void CStimControlForm::OnOpenStimulusFile()
{
    CStim* stim = SelectedStim();
    // The kind in force before the click is passed: this handler has not read the radios back, so
    // m_settings.type is still the old one as well.
    const stimpanel::FileChoice choice = stimpanel::ChooseSampleFile(stim ? stim->trigger.kind : m_settings.type);
    // Sets the radios to the kind chosen, which need not be the sample file radio that was
    // clicked.
    SetType(choice.type, choice.path);
    if (!stim)
        return;
    stim->fileName = choice.path;
    stim->trigger.kind = choice.type;
    // A choice of another kind updates the stimulus but neither marks the document nor asks for an
    // automatic run.
    if (choice.type == CEventTrigger::kSampleFile)
        StimulusChanged(stim);
    else
        StimulusEdited(*stim);
}

void CStimControlForm::OnBurst()
{
    // Must come before the stimulus is written, as it reads the box into m_settings.burst.
    ShowStimulusTypeFields();
    CStim* stim = SelectedStim();
    if (stim)
        stim->trigger.burst = m_settings.burst;
    StimulusChanged(stim);
}

void CStimControlForm::OnEquationLeft()
{
    CStim* stim = SelectedStim();
    const bool taken = stimpanel::TakeEquation(m_settings.equation, GetDlgItemText(m_ids.equation), stim);
    // Written back whether or not the text was taken, so the field and m_settings.equation agree
    // afterwards.
    SetDlgItemText(m_ids.equation, m_settings.equation);
    if (taken)
        StimulusChanged(stim);
}
