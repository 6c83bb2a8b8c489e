/*
 * Finds the neuron an ion dialog edits and fits the built form to its mode. Edited asks the
 * owner's callbacks again at each call, so a dialog follows the owner's current index. The form
 * functions look their controls up by id, so they run after the form is built. ApplyIonDialogMode
 * sets what the mode fixes once, and EnableIonCharge then follows the neuron shown.
 */
#include "membrane/IonDialogForm.h"

#include "controls/ExTooltipDialog.h"
#include "controls/NumericEditWithSpin.h"
#include "platform/Controls.h"
#include "views/ParamEdits.h"

#include <QLineEdit>
#include <QPushButton>

CIonDialogNeurons::CIonDialogNeurons(CBaseNeuron& neuron) : m_pNeuron(&neuron) {}

CIonDialogNeurons::CIonDialogNeurons(std::function<int()> count, std::function<CBaseNeuron*(int)> at,
                                     std::function<int()> edited)
    : m_count(std::move(count)), m_at(std::move(at)), m_edited(std::move(edited))
{
}

CBaseNeuron* CIonDialogNeurons::Edited() const
{
    if (!IsNetwork())
        return m_pNeuron;
    const int index = m_edited ? m_edited() : -1;
    // Without m_edited the index is -1 and the result null. With three neurons, 0 to 2 reach m_at
    // and 3 gives null.
    return index >= 0 && index < m_count() && m_at ? m_at(index) : nullptr;
}

void MakeIonReadouts(QWidget* form, std::initializer_list<int> ids)
{
    // An id with no line edit on the form is passed over.
    for (int id : ids)
        if (auto* edit = GetDlgItemAs<QLineEdit>(form, id)) {
            edit->setReadOnly(true);
            edit->setFocusPolicy(Qt::NoFocus);
        }
}

void ApplyIonDialogMode(CExTooltipDialog& dialog, CParamEdits& edits, bool network, int outId,
                        const char* networkOutTip, const char* variableTip)
{
    using I = IonDialogIds;
    edits.Show(I::IDC_CHARGE, network);
    GetDlgItem(&dialog, I::IDC_CHARGE_LABEL)->setVisible(network);
    if (!network)
        return;
    auto* ok = GetDlgItemAs<QPushButton>(&dialog, IDOK);
    ok->setText(QStringLiteral("Close"));
    CRichToolTip& tips = dialog.GetToolTip();
    tips.AddTool(ok, QStringLiteral("Close dialog"));
    for (int id : {int(IDCANCEL), int(I::IDC_APPLY), int(I::IDC_REVERT)})
        GetDlgItem(&dialog, id)->hide();
    for (int id : {int(I::IDC_APPLY), int(I::IDC_REVERT)})
        GetDlgItem(&dialog, id)->setEnabled(false);
    tips.AddTool(GetDlgItem(&dialog, outId), QString::fromUtf8(networkOutTip));
    // The suffix is added here, so variableTip comes without it.
    tips.AddTool(GetDlgItem(&dialog, I::IDC_VARIABLE_E),
                 QString::fromUtf8(variableTip) + QStringLiteral(" (global property common to all neurons)"));
}

void EnableIonCharge(QWidget* form, CParamEdits& edits, bool network, bool enabled)
{
    if (!network)
        return;
    if (CNumericEditWithSpin* edit = edits.Edit(IonDialogIds::IDC_CHARGE)) {
        edit->setEnabled(enabled);
        // The spin button is a separate control and may be absent.
        if (edit->GetSpin())
            edit->GetSpin()->setEnabled(enabled);
    }
    GetDlgItem(form, IonDialogIds::IDC_CHARGE_LABEL)->setEnabled(enabled);
}
