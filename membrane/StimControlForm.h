// What the "Experimental Control" forms of the models that own stimuli (the network and
// Wilson-Cowan models) do alike: they join the document as one of its views; a list of
// the model's stimuli whose row "0 (new)" holds the settings of the next stimulus; the
// type radios, the eight numeric edits, the "Burst" check, the equation and the sample
// file, each written through to the selected stimulus (a run going on or paused takes
// the change at its next step); the Start button and the time unit.
//
// Each model says where its stimuli are kept, who they drive (its target edits) and
// which of its controls it shows.
#pragma once

#include "controls/FormPane.h"
#include "membrane/StimFields.h"
#include "modelbase/DocumentBase.h"

#include <QPointer>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class CNumericSpinProps;
class QPushButton;
class CStim;
class QListWidget;

class CStimControlForm : public CPaneForm, public IDocumentView {
    Q_OBJECT
public:
    static constexpr int kEdits = stimpanel::kEdits;
    static constexpr int kTypes = stimpanel::kTypes;

    ~CStimControlForm() override;

    void DoDataExchange(CDataExchange* pDX) override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    // With reset: row "0 (new)" selected, no current stimulus, no targets shown;
    // without: the current stimulus's row selected again and shown.
    void FillStimulusList(bool reset);
    // The list refilled and its last row (the newest stimulus) made current.
    void RefreshStimuli();
    // The stimulus's values and targets shown, and it made the current one (null: none).
    void ShowStimulus(CStim* stim);
    // The stimulus's targets in the target edits (none for null).
    virtual void ShowStimulusTargets(const CStim* stim) = 0;
    virtual void EnableDeleteButtons() = 0;
    StimSettings GetStimulusSettings() const { return m_settings; }

    // The user's actions, as the controls call them.
    void OnStart();
    void OnListSelection();
    void OnTypeRadio(int type);
    void OnOpenStimulusFile();
    void OnBurst();
    void OnEquationLeft();
    // The "ms" (1) or "s" (1000) radio.
    virtual void OnTimeUnit(int factor) = 0;
    virtual void OnDeleteSelected() = 0;
    virtual void OnDeleteAll() = 0;

    QListWidget* List() const { return m_pList; }
    // The current stimulus; null for row 0 or none.
    CStim* SelectedStim() const;

    StimSettings m_settings;
    int m_nTimeUnit = -1; // 0 ms, 1 s, -1 none

protected:
    // Where a model keeps its stimuli, which of them is current (-1 for row "0 (new)") and
    // the records of the eight edits; all null without a model.
    struct StimModel {
        std::vector<std::unique_ptr<CStim>>* stimuli = nullptr;
        std::int32_t* selected = nullptr;
        CNumericSpinProps* editRecords = nullptr;
    };

    // The document (not owned) gives the model; the setup view (not owned) is repainted.
    // Either may be null in tests. `ms` is the id of the "ms" radio, "s" the next one.
    CStimControlForm(int idd, CDocumentBase* doc, QWidget* view, const StimFieldIds& ids, int ms,
                     QWidget* parent = nullptr);

    // The stimulus controls built into the group's layout and connected to the handlers.
    void BuildStimulusControls(QWidget* group, QBoxLayout* layout, const char* const labels[kEdits]);
    // The Start button, connected.
    QPushButton* NewStartButton(int id);
    // The "Del sel" and "Del all" buttons side by side, connected.
    void BuildDeleteButtons(QWidget* group, QBoxLayout* layout, int delSelected, int delAll);
    // The "ms" and "s" radios, side by side in the row.
    void BuildTimeUnitRadios(QBoxLayout* row);
    // Shows the fields of the form's type and hides the others.
    void ShowStimulusTypeFields();
    // The time unit's radio checked and the time edits shown in it.
    void ShowTimeUnit(int factor);
    // A change of the stimulus (or of the new one's settings): the model told, the document
    // marked changed, the automatic re-run.
    void StimulusChanged(CStim* stim);
    // Stimuli made, deleted or given other targets: the document marked changed, the delete
    // buttons, the setup view repainted, the automatic re-run.
    void StimuliChanged();
    // The targets typed into the edit `id` (numbers from 1 to count): false when they do not
    // read (the edit shows `shown` again); else the edit and `shown` hold them written back.
    bool TakeTargets(int id, QString& shown, int count, std::vector<int>& targets);
    void Modified();
    void RepaintSetup();
    void AutoRun();
    CDocumentBase* Document() const { return m_pDoc; }
    // The document's model as the form's own kind; null without one.
    template <class Data> Data* DocumentData() const
    {
        return m_pDoc ? dynamic_cast<Data*>(m_pDoc->m_pData.get()) : nullptr;
    }
    QWidget* SetupView() const { return m_pView; }
    CNumericEditWithSpin* EditAt(int edit) const { return m_edits[edit]; }

    // What each model says.
    virtual StimModel Stimuli() const = 0;
    // The equation and file name, and the target texts, in their edits.
    virtual void ShowTexts() = 0;
    // The type radios the configuration shows.
    virtual void ShowStimulusTypeButtons() = 0;
    // A stimulus's values changed (its cached values follow).
    virtual void StimulusEdited(CStim&) {}
    // Whether the stimuli may be edited now.
    virtual bool EditingAllowed() const { return true; }

private:
    void ShowValues();
    // The type radios and file box show the form's type and file again.
    void SetType(int type, const QString& fileName);

    CDocumentBase* m_pDoc; // not owned
    QPointer<QWidget> m_pView;
    StimFieldIds m_ids;
    int m_nMsRadio;
    QListWidget* m_pList = nullptr;
    CNumericEditWithSpin* m_edits[kEdits] = {};
};
