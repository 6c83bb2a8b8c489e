// What the calcium and sodium dialogs share: the neuron they edit (the advanced HH
// model's one neuron, or in network mode the neuron the network's neuron dialog shows),
// the rows both forms have (the integrate-and-fire charge, the equilibrium potential and
// flux readouts, the variable-potential switch and the buttons) and how network mode
// changes them.
#pragma once

#include "controls/FormTable.h"
#include "platform/Ui.h"

#include <array>
#include <cstddef>
#include <functional>
#include <initializer_list>

class CBaseNeuron;
class CExTooltipDialog;
class CParamEdits;
class QWidget;

// The neurons an ion dialog may edit.
class CIonDialogNeurons {
public:
    // Advanced HH: the model's one neuron, always.
    CIonDialogNeurons(CBaseNeuron& neuron); // NOLINT(google-explicit-constructor): the usual case
    // Network mode: count neurons, the one at an index, and the index the owner edits now.
    CIonDialogNeurons(std::function<int()> count, std::function<CBaseNeuron*(int)> at, std::function<int()> edited);

    bool IsNetwork() const { return bool(m_count); }
    // The neuron the owner edits now; null when its index is outside the network.
    CBaseNeuron* Edited() const;

private:
    CBaseNeuron* m_pNeuron = nullptr; // advanced HH; not owned
    std::function<int()> m_count;
    std::function<CBaseNeuron*(int)> m_at;
    std::function<int()> m_edited;
};

// Accessors for the rows of the dialogs' parameter tables: a neuron's field, or a value
// that all neurons share.
template <auto Member, class Neuron> auto& IonField(Neuron& n)
{
    return n.*Member;
}
// A neuron's spin record, for an edit that may change it.
template <auto Member, class Neuron> auto& IonRecord(Neuron& n)
{
    return n.EditRecords().*Member;
}
template <auto& Global, class Neuron> auto& IonGlobal(Neuron&)
{
    return Global;
}

// An ion dialog for the neuron the owner edits; null, and no dialog, when that index is
// outside the network.
template <class Dialog> Dialog* NewIonDialog(const CIonDialogNeurons& neurons, QWidget* parent)
{
    return neurons.Edited() ? new Dialog(neurons, parent) : nullptr;
}

struct IonDialogIds {
    enum : int {
        IDC_APPLY = 1003,
        IDC_REVERT = 1454,
        IDC_VARIABLE_E = 1179,
        IDC_EQUILIBRIUM = 1675,
        IDC_CHARGE = 1679,
        IDC_CHARGE_SPIN = 1115,
        IDC_CHARGE_LABEL = 2110,
    };
};

// The texts that differ between the two forms' shared rows.
struct IonRowTexts {
    int fluxId = 0;
    const char* equilibriumTip = nullptr;
    const char* fluxTip = nullptr;
    const char* variableTip = nullptr;
};

inline constexpr std::size_t kIonRowCount = 11;

// The shared rows: the charge, the two readouts from firstRow on, the switch at checkRow
// and the buttons.
constexpr std::array<FormControl, kIonRowCount> IonDialogRows(int firstRow, int checkRow, IonRowTexts t)
{
    using K = FormKind;
    using I = IonDialogIds;
    return {{
        {I::IDC_CHARGE_LABEL, K::Static, "Charge per IaF spike (µC/cm²)", nullptr, {firstRow, 0}},
        {I::IDC_CHARGE, K::Edit, "", nullptr, {firstRow, 1}},
        {0, K::Static, "Initial equil pot (mV)", nullptr, {firstRow + 1, 0}},
        {I::IDC_EQUILIBRIUM, K::Edit, "", t.equilibriumTip, {firstRow + 1, 1}},
        {0, K::Static, "Current-flux factor (mM/s/nA)", nullptr, {firstRow + 2, 0}},
        {t.fluxId, K::Edit, "", t.fluxTip, {firstRow + 2, 1}},
        {I::IDC_VARIABLE_E, K::Check, "Use variable equil pot", t.variableTip, {checkRow, 0, 1, 2}},
        {IDOK, K::DefaultButton, "OK", "Apply changes and close dialog", kButtonRow},
        {IDCANCEL, K::Button, "Cancel", "Abandon any changes (since last Apply) and close dialog", kButtonRow},
        {I::IDC_APPLY, K::Button, "Apply", "'Lock in' changes without closing dialog", kButtonRow},
        {I::IDC_REVERT, K::Button, "Revert", "Abandon any changes (since last Apply) without closing dialog",
         kButtonRow},
    }};
}

// A form's own rows followed by the shared ones.
template <std::size_t N, std::size_t M>
constexpr std::array<FormControl, N + M> JoinForm(const FormControl (&own)[N], const std::array<FormControl, M>& shared)
{
    std::array<FormControl, N + M> all{};
    for (std::size_t i = 0; i < N; ++i)
        all[i] = own[i];
    for (std::size_t i = 0; i < M; ++i)
        all[N + i] = shared[i];
    return all;
}

// After the form is built: the readouts are read-only and skipped by Tab.
void MakeIonReadouts(QWidget* form, std::initializer_list<int> ids);

// The owner's mode on the built form, once the tooltips are in. Advanced HH hides the
// charge. Network mode shows it, captions OK "Close", hides Cancel, Apply and Revert (the
// values are the neuron's as typed), and says in the tooltips of the extracellular
// concentration and the switch that they are common to all neurons.
void ApplyIonDialogMode(CExTooltipDialog& dialog, CParamEdits& edits, bool network, int outId,
                        const char* networkOutTip, const char* variableTip);

// The charge per integrate-and-fire spike is there to edit in network mode, for an
// integrate-and-fire neuron that takes the ion's charge with each spike.
void EnableIonCharge(QWidget* form, CParamEdits& edits, bool network, bool enabled);
