/*
 * Creates the controls for editing a stimulus inside a form's group box, and later shows the ones
 * the chosen stimulus type uses. The grid places several controls in the same cells, so the layout
 * reads properly only once ShowStimTypeFields has run for a type. Both steps find controls through
 * the ids in StimFieldIds, and stimpanel::TypeShows decides what is visible.
 */
#include "membrane/StimFields.h"

#include "controls/EditEnter.h"
#include "controls/NumericEditWithSpin.h"
#include "platform/Controls.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

// Edits are numbers 0 to 7 and index the array; 8 is the burst check and 9 the equation. Any
// higher number yields the file name, so callers keep the field below kFieldCount.
int StimFieldIds::FieldControl(int field) const
{
    if (field < stimpanel::kEdits)
        return edits[field];
    return field == stimpanel::kBurstCheck ? burst : (field == stimpanel::kEquation ? equation : fileName);
}

StimFields BuildStimFields(QWidget* group, QBoxLayout* layout, const StimFieldIds& ids,
                           const char* const labels[stimpanel::kEdits])
{
    StimFields fields;
    auto* top = new QHBoxLayout;
    layout->addLayout(top);
    fields.list = NewControl<QListWidget>(group, ids.list);
    fields.list->setFixedWidth(DluToPixelsX(30));
    top->addWidget(fields.list);
    auto* types = new QVBoxLayout;
    top->addLayout(types);
    for (int t = 0; t < stimpanel::kTypes; ++t)
        types->addWidget(
            NewControl<QRadioButton>(group, ids.firstType + t, QString::fromLatin1(stimpanel::kTypeRadios[t].text)));
    GroupRadios(group, {ids.firstType, ids.firstType + 1, ids.firstType + 2, ids.firstType + 3, ids.firstType + 4,
                        ids.firstType + 5});

    // The period shares the pulse duration's place and the sine offset the mean
    // interval's: no type shows both of a pair.
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    // Indexed by edit, not by row: the delay is edit 2 but goes to row 1, above the pulse
    // duration, edit 1, in row 2.
    const int rowOf[stimpanel::kEdits] = {0, 2, 1, 3, 4, 2, 3, 5};
    for (int i = 0; i < stimpanel::kEdits; ++i) {
        auto* label = NewControl<QLabel>(group, ids.firstLabel + i, QString::fromLatin1(labels[i]));
        auto* edit = NewControl<CNumericEditWithSpin>(group, ids.edits[i]);
        edit->Subclass(ids.edits[i], ids.firstSpin + i, group);
        fields.edits[i] = edit;
        // The check takes column 0 here, so this label gets one column instead of two and the edit
        // still lines up in column 2.
        if (i == stimpanel::kBurstDur) {
            grid->addWidget(NewControl<QCheckBox>(group, ids.burst, QStringLiteral("Burst")), rowOf[i], 0);
            grid->addWidget(label, rowOf[i], 1);
        } else {
            grid->addWidget(label, rowOf[i], 0, 1, 2);
        }
        grid->addWidget(edit, rowOf[i], 2);
    }
    // The equation and the file name lie over the amplitude's row, which works because the types
    // showing either of them show no amplitude.
    grid->addWidget(NewControl<CEditEnter>(group, ids.equation), 0, 0, 1, 3);
    auto* file = NewControl<QLineEdit>(group, ids.fileName);
    file->setReadOnly(true);
    grid->addWidget(file, 0, 0, 1, 3);
    return fields;
}

void ShowStimTypeFields(QWidget* form, const StimFieldIds& ids, CNumericEditWithSpin* const edits[stimpanel::kEdits],
                        int type, bool burst)
{
    for (int field = 0; field < stimpanel::kFieldCount; ++field) {
        const bool shown = stimpanel::TypeShows(type, field);
        GetDlgItem(form, ids.FieldControl(field))->setVisible(shown);
        if (field >= stimpanel::kEdits)
            continue;
        GetDlgItem(form, ids.firstLabel + field)->setVisible(shown);
        CNumericEditWithSpin* edit = edits[field];
        // A spin inside the edit is hidden along with it; one with another parent has to be
        // switched separately.
        if (QWidget* spin = edit->GetSpin(); spin && spin->parentWidget() != edit)
            spin->setVisible(shown);
    }
    CNumericEditWithSpin* duration = edits[stimpanel::kBurstDur];
    duration->setEnabled(burst);
    if (QWidget* spin = duration->GetSpin())
        spin->setEnabled(burst);
}
