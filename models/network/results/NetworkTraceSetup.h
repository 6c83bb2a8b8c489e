// "Trace and Axis Setup": what "Neuron vs Time" shows on its 25 axes. Sixteen axes show
// the potentials or the stimulus currents of lists of neurons, seven the details of one
// neuron (its currents, conductances, gates and ions), two the neuromodulators. The
// results view fills the fields, runs the dialog and takes them back after OK; the
// dialog checks what it can check alone.
#pragma once

#include "controls/ExTooltipDialog.h"
#include "platform/Types.h"

#include <QString>
#include <array>
#include <cstdint>
#include <functional>

class CNetworkData;
class QLineEdit;
class QWidget;

class CNetworkTraceSetup : public CExTooltipDialog {
    Q_OBJECT
public:
    static constexpr int kAxes = 25;
    static constexpr int kListAxes = 16;
    static constexpr int kKinds = 16;
    static constexpr int kGroups = 7;
    enum {
        IDD = 556,
        IDC_SHOW = 2000,        // + slot
        IDC_SIZE = 2030,        // + slot
        IDC_LABEL = 2060,       // + list axis
        IDC_NEURONS = 2080,     // + list axis
        IDC_STIMULI = 2100,     // + list axis
        IDC_GROUP_ID = 2120,    // + group
        IDC_KIND = 2130,        // + kind
        IDC_KIND_COLOUR = 2150, // + kind
        IDC_SHOW_ZERO = 2170,   // + 0 current, 1 voltage, 2 stimulus
        IDC_CURRENTS = 2175,
        IDC_CONDUCTANCES = 2176,
        IDC_GATES = 2177,
        IDC_COMMON_ID = 2178,
        IDC_SEPARATE = 2179,
        IDC_CONC_TYPES = 2180,
        IDC_MULT_TYPES = 2181,
        IDC_QUANTITY = 2182,
        IDC_NEUROMOD = 2183,
        IDC_SINGLE = 2184,
        IDC_CLEAR_LABEL = 2185,
        IDC_CLEAR = 2186,
    };
    // Slots of the single-neuron axes and of the neuromodulator axes.
    static constexpr int kVoltageSlot = 16, kStimulusSlot = 17, kCurrentSlot = 18, kConductanceSlot = 19,
                         kGateSlot = 20, kConcSlot = 23, kMultSlot = 24;

    // The network's neurons give the limits of the gate list; not owned.
    explicit CNetworkTraceSetup(const CNetworkData& data, QWidget* parent = nullptr);
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    // Clears the results screen ("Clear"); set by the view.
    std::function<void()> m_clearScreen;
    int m_bCanEdit = 1;
    std::array<int, kAxes> m_bShow{};
    std::array<int, kAxes> m_nSize;
    std::array<QString, kListAxes> m_strLabel;
    std::array<QString, kListAxes> m_strNeurons;
    std::array<QString, kListAxes> m_strStimuli;
    std::array<int, kKinds> m_bKind{};
    std::array<COLORREF, kKinds> m_crKind{};
    QString m_strCurrents, m_strConductances, m_strGates;
    std::array<int, 3> m_bShowZero{};
    int m_bSeparate = 0;
    int m_nCommonID = 0; // 0-based
    std::array<int, kGroups> m_nGroupID{};
    int m_bNeuromod = 0;
    QString m_strConcTypes, m_strMultTypes;
    int m_nQuantity = 0;
    int m_bOfferQuantity = 0;

    // Re-applies the enable rules (after each change of a show check, a list, the
    // options and Clear).
    void ApplyEnableRules();
    bool IsExpanded() const;

private:
    void BuildListAxes(QWidget* page);
    void BuildSingleNeuron(QWidget* page);
    void BuildNeuromod(QWidget* page);
    void OnClear();
    void OnSeparate();
    void OnCommonIDEdited();
    void OnKindColour(int kind);
    void SetExpanded(bool expanded);
    void ShowNeuromod(bool shown);
    // The first error of the gate list, shown; false when there was one.
    bool CheckGateList();
    // Cuts the letters at the first one outside a-z, with the message; false when the
    // cut text is empty.
    bool CutTypes(QString& types, const char* message);
    void Enable(int id, bool enabled, bool readOnlyUnlessEditable = false);

    const CNetworkData& m_data;
    QWidget* m_pSingle = nullptr; // the section beyond the divider
};
