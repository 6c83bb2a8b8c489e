/*
 * Asks for a neuromodulator letter and its source neuron. The letter is held as a number from 0 to
 * 25 in m_nModulator, and both members are shown at the start and written only on OK.
 */
#include "models/network/dialogs/NeuromodID.h"

#include "controls/AlphaEditWithSpin.h"
#include "controls/EditID.h"
#include "controls/FormTable.h"

#include <QChar>
#include <algorithm>

namespace {

using NmK = FormKind;

constexpr FormControl kNeuromodIdForm[] = {
    {0, NmK::Static, "Identifier (a-z)", nullptr, {0, 0}},
    {CNeuromodID::IDC_LETTER,
     NmK::Edit,
     "",
     "The neuromodulator identifier: a single character in the range a - z",
     {0, 1},
     {},
     40},
    {0, NmK::Static, "Source neuron", nullptr, {1, 0}},
    {CNeuromodID::IDC_NEURON, NmK::Edit, "", "The source neuron releasing the neuromodulator", {1, 1}, {}, 40},
    {IDOK, NmK::DefaultButton, "OK", nullptr, kButtonRow},
    {IDCANCEL, NmK::Button, "Cancel", nullptr, kButtonRow},
};
static_assert(HasUniqueIds(kNeuromodIdForm));

} // namespace

CNeuromodID::CNeuromodID(QWidget* parent) : CExTooltipDialog(IDD, parent)
{
    setWindowTitle(QStringLiteral("Neuromodulator ID"));
    // The form comes first, as it makes the IDC_LETTER control that the Subclass call names.
    BuildForm(this, kNeuromodIdForm);
    m_pLetter = new CAlphaEditWithSpin(this);
    m_pLetter->Subclass(IDC_LETTER, IDC_LETTER_SPIN, this);
    m_pLetter->SetRange(u'a', u'z');
    m_pLetter->setMaxLength(1);
    m_pNeuron = new CNeuronEditID(this);
}

CNeuromodID::~CNeuromodID() = default;

bool CNeuromodID::OnInitDialog()
{
    CExTooltipDialog::OnInitDialog();
    AddFormTooltips(m_ToolTip, this, kNeuromodIdForm);
    // The members are read here and not in the constructor, so values set in between are the ones
    // shown.
    m_pNeuron->Attach(IDC_NEURON, IDC_NEURON_SPIN, this, m_nNeuron, 0, 0);
    // 2 shows as c, and a number above 25 shows as z.
    m_pLetter->SetValue(char16_t(u'a' + std::clamp(m_nModulator, 0, 25)), false);
    return true;
}

// A letter typed in upper case counts from A.
void CNeuromodID::OnOK()
{
    const char16_t letter = m_pLetter->GetValue();
    const char16_t base = QChar(letter).isUpper() ? u'A' : u'a';
    m_nNeuron = m_pNeuron->GetID();
    // Both c and C give 2. The clamp brings a character outside the alphabet to the nearest end.
    m_nModulator = std::clamp(int(letter) - int(base), 0, 25);
    EndDialog(IDOK);
}
