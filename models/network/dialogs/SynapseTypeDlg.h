// What the network's four synapse-type windows share: modeless, they edit one of the
// network's tables of 26 types (letters a to z) in place, one type at a time, chosen from
// a list or by letter; a copy of the whole table taken at opening and on "Apply" is what
// "Revert" and "Cancel" restore. Each shows a graph of its type beside the parameters
// ("Show graph"), which it can copy or save as an image or as text, and copies or pastes
// one type through the clipboard. Every committed change is told to the editor
// (CNetworkEditorHost::Edited), which refreshes a running network and re-runs.
// "OK" and "Cancel" tell the editor (DialogClosed) from inside the window's own button
// handler: the editor forgets the window and deletes it later (deleteLater), not at once.
#pragma once

#include "graphs/TypeGraphDlg.h"
#include "models/network/core/SynapseTables.h"
#include "views/ParamEdits.h"

#include <QByteArray>
#include <array>
#include <functional>

class QComboBox;
class QGridLayout;
class CClrButton;
class CNetworkEditorHost;
class QListWidget;

class CSynapseTypeDlg : public CTypeGraphDlg {
    Q_OBJECT
public:
    enum Control {
        IDC_DESCRIPTION = 1227,
        IDC_COLOUR = 1271,
        IDC_TYPES = 1534,
        IDC_COPY_TYPE = 1599,
        IDC_PASTE_TYPE = 1600,
    };
    // The controls both chemical kinds have: the equilibrium potential and its label, the
    // conductance, the Ca and Na fractions, and the post-synaptic voltage-dependent block
    // (its check and the two edits of its linear or sigmoid law, with their labels).
    enum ChemicalControl {
        IDC_VOLT_DEP = 1179,
        IDC_EQUILIBRIUM = 1228,
        IDC_CONDUCTANCE = 1229,
        IDC_FRACTION_CA = 1243,
        IDC_FRACTION_NA = 1244,
        IDC_FULL_UNBLOCK = 1449,      // or the mid-point
        IDC_THRESHOLD_UNBLOCK = 1450, // or the inverse slope
        IDC_FULL_LABEL = 1896,
        IDC_THRESHOLD_LABEL = 1897,
        IDC_EQUILIBRIUM_LABEL = 2107,
    };

    ~CSynapseTypeDlg() override;

    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    int CurrentType() const { return m_nType; }
    void ChooseType(int type) override;
    // Every control from the current type again (after a paste).
    void SelectType();
    void OnApply();
    void OnRevert();
    void DrawGraph() override;

protected:
    CSynapseTypeDlg(CNetworkEditorHost& host, int kind, const QString& title, QWidget* parent);

    // Lays the window out: the type controls, then `panel`, then the buttons, on the left
    // (what stays when shrunk); `graphChoice` above the graph on the right.
    void Build(QWidget* panel, QWidget* graphChoice, const char* descriptionLabel = "Description");
    SynapseTypeTables& Tables() const;
    CNetworkEditorHost& Host() const { return m_host; }
    // A committed change of the current type: the editor refreshes the run and re-runs.
    void Edited();
    // Radios that choose what the graph shows: each sets its range and draws.
    void AddGraphChoices(std::initializer_list<int> ids);
    // Radios and checks that change which of the type's laws counts: each shows the type
    // again, draws and tells the editor.
    void AddSwitches(std::initializer_list<int> ids);
    // A combo box of equation types bound to field() of the current type.
    void AddEquationTypeChoice(int combo, std::function<std::int32_t&()> field);
    // An edit whose text the window takes when the edit loses the focus (or on Enter).
    void OnEditFinished(int edit, std::function<void()> handler);
    // The "Carrier ion" group: the Ca and Na fractions of a chemical type.
    static QWidget* CarrierIonBox(QWidget* parent);
    // A combo box of the equation types: "Linear", "Sigmoid", "User-defined".
    static QComboBox* EquationTypeBox(QWidget* parent, int id);
    // The rows of a chemical type's voltage-dependent block, from row 0 of the box's grid:
    // the check, the equation type (combo and label), the two edits of the law and, below
    // them, the user equation's label and edit.
    static void AddBlockRows(QGridLayout* grid, QWidget* box, const char* check, int type, int typeLabel,
                             int equationLabel, const char* equationText, int equation);
    // The labels and tooltips of the block's two edits for a linear or a sigmoid law.
    void ShowBlockLaw(bool linear);
    // Keeps a linear law's low end below its high end (KeepBelow, moving the one just
    // typed): when it moved one, the note says so and the edits show the new values.
    void KeepLawOrdered(double& low, double& high, bool moveLow, double minimum, double maximum, const char* note);
    // The notice with its "don't show again" box, keyed.
    void Notify(const char* text, const char* caption, const char* key);
    void SetCaption(int id, const char* text);
    void SetTooltip(int id, const char* text);
    void Enable(std::initializer_list<int> ids, bool enabled);
    // The edit of an equation lost the focus: the typed text, or none when unchanged.
    bool TypedEquation(int id, const QString& current, QString& typed) const;

    // The Na and Ca fractions of a chemical type: the one just typed (when the edit is one of
    // theirs; another edit changes nothing) gives way when they add up to more than 1; then
    // what carries the current decides whether the type's own equilibrium potential (its
    // edit and label) counts.
    void TakeCarrierFraction(int id, double& fracCa, double& fracNa);
    void UpdateCarrierIonState(double fracNa, double fracCa);

    // What each kind of type says.
    // The current type is another one (before its controls are shown).
    virtual void TypeChanged() {}
    virtual CNetworkSynapse& Type(int i) = 0;
    virtual void TakeSnapshot() = 0;
    virtual void RestoreSnapshot() = 0;
    virtual int CopyTypeToClipboard() = 0;
    virtual int PasteTypeFromClipboard() = 0;
    // Binds the edits to the current type and sets the labels and enabled states.
    virtual void ShowType() = 0;
    virtual void OnValueChanged(int id) = 0;
    void OnNumericChanged(int id) override;
    virtual void AddOwnTooltips() = 0;
    virtual void SetGraphXRange() = 0;
    // Sets title, axis labels and marker lines; then the curve's y at each x.
    virtual void PrepareGraph() = 0;
    virtual double GraphY(double x) = 0;

    CParamEdits m_edits;
    int m_nKind;
    int m_nType = 0;

private:
    void FillList();
    void OnDescriptionEdited();
    // Every type of the window's kind as a file holds them.
    QByteArray StoredTypes();
    void OnSwitch();
    void ShowAll();

    CNetworkEditorHost& m_host; // the editor that opened the window; not owned
    QListWidget* m_pList = nullptr;
    CClrButton* m_pColour = nullptr;
    QByteArray m_savedStored; // StoredTypes() at the snapshot
};

// The tooltips of the two edits of a post-synaptic voltage-dependent block.
inline constexpr const char* kBlockFullTip = "No voltage-dependent block above this post-synaptic membrane potential";
inline constexpr const char* kBlockThresholdTip =
    "Full voltage-dependent block below this post-synaptic membrane potential";
inline constexpr const char* kBlockMidTip =
    "Post-synaptic membrane potential at mid point of sigmoid voltage-dependent block curve";
inline constexpr const char* kBlockSlopeTip =
    "Inverse slope of sigmoid voltage-dependent block curve at mid point (large value → shallow curve)";

// The tooltips of the equilibrium potential and the Ca and Na fractions of a chemical type.
inline constexpr const char* kEquilibriumTip =
    "Equilibrium (reversal) potential (modulated by concentrations if carrier current includes Na or Ca)";
inline constexpr const char* kFractionCaTip = "Set the fraction of the synaptic current carried by calcium (keep at 0 "
                                              "unless tracking intracellular calcium concentration)";
inline constexpr const char* kFractionNaTip = "Set the fraction of the synaptic current carried by sodium (keep at 0 "
                                              "unless tracking intracellular sodium concentration)";

// A label (with its id, or none when 0) and the place of a numeric edit, on a row of a grid.
void AddEditRow(QGridLayout* grid, int row, QWidget* parent, int labelId, const char* label, int edit);

// A row of a type's parameter table with the window's edit, spin and tooltip.
template <class T> ParamRow<T> TypeEditRow(int spin, int edit, int spinId, const char* tooltip)
{
    ParamRow<T> row = T::ParamTable()[size_t(spin)];
    row.edit = edit;
    row.spin = spinId;
    row.tooltip = tooltip;
    return row;
}

// The conductance, relative to its peak, at t ms after a spike: a single exponential from
// 1, or a double exponential whose rise time constant is riseFraction x decay.
double SpikeProfile(double t, double decay, double riseFraction, bool dual);

// Keeps low below high by 1 (the law's ramp would have no width), moving the one just
// typed, and both within [minimum, maximum]. True when something moved.
bool KeepBelow(double& low, double& high, bool moveLow, double minimum, double maximum);

// The parts that follow the class of the types: the table, its copy, the clipboard.
template <class T, std::array<T, SynapseTypeTables::kCount> SynapseTypeTables::*Table>
class CSynapseTypeDlgOf : public CSynapseTypeDlg {
protected:
    using CSynapseTypeDlg::CSynapseTypeDlg;

    T& Current() const { return (Tables().*Table)[size_t(m_nType)]; }
    CNetworkSynapse& Type(int i) override { return (Tables().*Table)[size_t(i)]; }
    void TakeSnapshot() override { m_saved = Tables().*Table; }
    void RestoreSnapshot() override { Tables().*Table = m_saved; }
    int CopyTypeToClipboard() override { return ::CopySynapseTypeToClipboard(this, Current()); }
    // A pasted type keeps its own letter.
    int PasteTypeFromClipboard() override
    {
        const std::int32_t index = Current().m_nTypeIndex;
        const int pasted = ::PasteSynapseTypeFromClipboard(this, Current());
        Current().m_nTypeIndex = index;
        return pasted;
    }

    std::array<T, SynapseTypeTables::kCount> m_saved;
};
