// The stimulus controls of an experimental control form (the network's and the
// Wilson-Cowan model's): the list of stimuli beside the six type radios, the eight numeric
// edits with their labels and spins, the "Burst" check, and the equation and (read-only)
// file-name edits in the place of the edits; and which of them each type shows.
#pragma once

#include "membrane/StimPanel.h"

class CNumericEditWithSpin;
class QBoxLayout;
class QListWidget;
class QWidget;

// The controls' ids in one form.
struct StimFieldIds {
    int list;
    int firstType; // and on, one radio per stimulus kind
    int edits[stimpanel::kEdits];
    int firstSpin;  // and on, one per edit
    int firstLabel; // and on, one per edit
    int burst;
    int equation;
    int fileName;
    // The control of a field the types show (stimpanel::Edit or stimpanel::Field).
    int FieldControl(int field) const;
};

struct StimFields {
    QListWidget* list = nullptr;
    CNumericEditWithSpin* edits[stimpanel::kEdits] = {};
};

// Builds the controls into the group's layout (the form connects them); labels[i] is
// edit i's label, the burst duration's beside the "Burst" check.
StimFields BuildStimFields(QWidget* group, QBoxLayout* layout, const StimFieldIds& ids,
                           const char* const labels[stimpanel::kEdits]);
// Shows the controls of the type (each edit with its label and spin) and hides the
// others; the burst duration is enabled only with a burst.
void ShowStimTypeFields(QWidget* form, const StimFieldIds& ids, CNumericEditWithSpin* const edits[stimpanel::kEdits],
                        int type, bool burst);
