// The Wilson-Cowan model's "Experimental Control" pane: the Start button, the list of the
// model's stimuli, the selected stimulus's type and values, and the units whose E or I
// part it drives. Row "0 (new)" holds the settings of the next stimulus, which typing
// target units (or the setup view's stimulus commands) creates.
//
// The form holds values of its own and writes each change through to the selected
// stimulus; it reloads from the model on every update of the document, which it joins as
// one of its views. While a run is going on or paused nothing that the run uses can be
// edited.
#pragma once

#include "controls/FormPane.h"
#include "membrane/StimControlForm.h"

#include <QString>

class CWilCowData;
class CWilCowSetup;

class CWilCowControlDlg : public CStimControlForm {
    Q_OBJECT
public:
    enum {
        IDD = 546,
        IDC_START = 1001,
        IDC_STIM_LIST = 1002,
        IDC_AMP = 1010, // the eight edits in the order of the model's stimulus spin records
        IDC_DUR,
        IDC_DELAY,
        IDC_INTERVAL,
        IDC_SD,
        IDC_PERIOD,
        IDC_OFFSET,
        IDC_BURST_DUR,
        IDC_AMP_SPIN = 1020,  // and on, one per edit
        IDC_AMP_LABEL = 1030, // and on, one per edit
        IDC_SINGLE = 1040,    // the six type radios, in the order of the stimulus kinds
        IDC_GAUSS,
        IDC_POISSON,
        IDC_SINE,
        IDC_EQN,
        IDC_FILE,
        IDC_BURST = 1050,
        IDC_EQUATION = 1051,
        IDC_FILE_NAME = 1052,
        IDC_E_TARGETS = 1053,
        IDC_I_TARGETS = 1054,
        IDC_DEL_SEL = 1055,
        IDC_DEL_ALL = 1056,
        IDC_MS = 1057,
        IDC_S = 1058,
        IDC_STIM_GROUP = 1059,
    };
    // The template's width in dialog units.
    static constexpr int kTemplateWidth = 134;

    // The document (not owned) gives the model; the setup view (not owned) is repainted
    // and runs the stimulus commands. Either may be null in tests.
    CWilCowControlDlg(CDocumentBase* doc, CWilCowSetup* view, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void OnUpdate(int hint) override;

    void ShowStimulusTargets(const CStim* stim) override;
    void ShowAddDeleteButtons();
    void EnableDeleteButtons() override;
    void ApplyTimeUnits();

    // The user's actions, as the controls call them.
    void OnTargetsLeft(int partFlag);
    void OnDeleteSelected() override;
    void OnDeleteAll() override;
    void OnTimeUnit(int factor) override;

    CNumericEditWithSpin* Edit(int id) const { return EditAt(id - IDC_AMP); }

    QString m_strETargets, m_strITargets;

private:
    void Build();
    CWilCowData* Data() const;
    StimModel Stimuli() const override;
    void ShowTexts() override;
    void ShowStimulusTypeButtons() override;
    void EnableEditing();
    // A paused run goes on with the stimuli it started with: nothing it uses can change.
    bool EditingAllowed() const override;
};

// The dockable pane that holds the form.
class CWilCowControlPane : public CFormPane {
    Q_OBJECT
public:
    CWilCowControlPane(CDocumentBase* doc, CWilCowSetup* view, QWidget* parent = nullptr);
    CWilCowControlDlg* Dialog() const { return static_cast<CWilCowControlDlg*>(Form()); }
};
