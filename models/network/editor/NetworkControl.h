// The network model's "Experimental Control" pane: the Start button, the list of the
// network's stimuli, the selected stimulus's type, values and target neurons, the drugs
// applied by hand with the drug-application monitor bar, and the time unit. Row
// "0 (new)" holds the settings of the next stimulus, which typing target neurons (or
// adding a stimulus on the layout) creates.
//
// The form holds values of its own and writes each change through to the selected
// stimulus or the network; a run going on or paused takes every change at its next step.
// It reloads from the network on the document's updates, which it joins as one of its
// views.
#pragma once

#include "controls/FormPane.h"
#include "membrane/StimControlForm.h"

#include <QString>

class CClrButton;
class CNetworkData;
class CNetworkSetup;
class QBoxLayout;

class CNetworkControlDlg : public CStimControlForm {
    Q_OBJECT
public:
    enum {
        IDD = 389,
        IDC_START = 1003,
        IDC_DEL_SEL = 1006,
        IDC_DEL_ALL = 1007,
        IDC_STIM_LIST = 1207,
        IDC_TARGETS = 1245,
        IDC_MONITOR = 1399,
        IDC_EQUATION = 1849,
        // The eight edits, in the order of the stimulus spin records.
        IDC_AMP = 1213,
        IDC_DUR = 1214,
        IDC_DELAY = 1219,
        IDC_INTERVAL = 1220,
        IDC_SD = 1221,
        IDC_PERIOD = 1222,
        IDC_OFFSET = 1223,
        IDC_BURST_DUR = 1373,
        IDC_EDIT_SPIN = 2100,  // and on, one per edit
        IDC_EDIT_LABEL = 2110, // and on, one per edit
        IDC_SINGLE = 2120,     // the six type radios, in the order of the stimulus kinds
        IDC_BURST = 2130,
        IDC_FILE_NAME,
        IDC_MS,
        IDC_S,
        IDC_STIM_GROUP,
        IDC_DRUG_GROUP,
        IDC_TTX,
        IDC_CD,
        IDC_TARGETS_LABEL,
        IDC_COLOUR,
        IDC_DRUG = 2140, // and on, one per drug slot
    };
    static constexpr int kDrugs = 10;
    // The template's size in dialog units.
    static constexpr int kTemplateWidth = 134;
    static constexpr int kTemplateHeight = 322;
    static constexpr int kPaneHeight = 400;

    // The document (not owned) gives the network; the setup view (not owned) is repainted
    // and runs the stimulus commands. Either may be null in tests.
    CNetworkControlDlg(CDocumentBase* doc, CNetworkSetup* view, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void OnUpdate(int hint) override;

    void ShowStimulusTargets(const CStim* stim) override;
    void ShowDeleteButtons();
    void EnableDeleteButtons() override;
    void UpdateDrugLabels();
    void ShowDrugControls();
    void UpdateTimeStepFields();
    void UpdateMonitorControls();

    // The user's actions, as the controls call them.
    void OnTargetsLeft();
    void OnDeleteSelected() override;
    void OnDeleteAll() override;
    // A drug slot (0-9), TTX (kDrugs) or Cd (kDrugs + 1) checked or cleared.
    void OnDrugCheck(int slot);
    void OnTimeUnit(int factor) override;
    void OnMonitor();
    void OnMonitorColour();

    CNumericEditWithSpin* Edit(int edit) const { return EditAt(edit); }
    CNetworkData* Data() const;

    QString m_strTargets;

private:
    void Build();
    void BuildStimulusGroup(QBoxLayout* root);
    void BuildDrugGroup(QBoxLayout* root);
    void AddTooltips();
    StimModel Stimuli() const override;
    void ShowTexts() override;
    void ShowStimulusTypeButtons() override;
    void StimulusEdited(CStim& stim) override;
    // Every view is told the network changed (its stimuli), or repainted.
    void UpdateViews(int hint);

    CClrButton* m_pColour = nullptr;
};

// The dockable pane that holds the form, scrolled where the pane is smaller than it. It
// docks on any side or floats; closing it puts it out of the way (there is no auto-hide
// here), and "Reset Window Layout" shows it docked on the left again.
class CNetworkControlPane : public CFormPane {
    Q_OBJECT
public:
    CNetworkControlPane(CDocumentBase* doc, CNetworkSetup* view, QWidget* parent = nullptr);
    CNetworkControlDlg* Dialog() const { return static_cast<CNetworkControlDlg*>(Form()); }
};
