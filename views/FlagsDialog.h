// A view-configuration or puzzle dialog, built from a form table (controls/FormTable.h)
// and flag rows (modelbase/ParamTable.h). It fills its boxes from copies of the data's
// flags, the user changes them, and only OK writes them back: RunFlagsDialog then marks
// the document modified and updates the views. A model adds what its dialog has of its
// own (rules between boxes, colours).
#pragma once

#include "controls/ExTooltipDialog.h"
#include "controls/FormTable.h"

#include <cstdint>
#include <span>
#include <vector>

class CDocumentBase;

class CFlagsDialog : public CExTooltipDialog {
    Q_OBJECT
public:
    // The form's controls are placed in dialog units on a template of cx x cy.
    CFlagsDialog(int templateId, const QString& title, std::span<const FormControl> form, int cx, int cy,
                 QWidget* parent = nullptr);

    // The boxes of the rows, each starting at its flag's value in data (which must
    // outlive the dialog) or at the row's initial value.
    template <class Rows, class Data> void SetFlags(const Rows& rows, Data& data)
    {
        for (const auto& row : rows) {
            std::int32_t* flag = row.flag ? &row.flag(data) : nullptr;
            m_boxes.push_back({row.check, flag, row.count, row.radio, flag ? *flag : row.initial});
        }
    }
    // A box's state (of a radio group, the index of the one set) as last exchanged.
    std::int32_t Value(int check) const;
    void SetValue(int check, std::int32_t value);
    // Writes the boxes into their flags; a model's dialog adds what it holds of its own.
    virtual void Commit();

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    struct Box {
        int check;
        std::int32_t* flag; // not owned; null: the dialog's own
        int count;
        bool radio;
        std::int32_t value;
    };
    Box* Find(int check);

    std::span<const FormControl> m_form;
    std::vector<Box> m_boxes;
};

// Hint 2 of a document update: the view configuration or the puzzle changed.
constexpr int HINT_VIEW_FLAGS = 2;

// Runs the dialog; on OK commits it, marks the document modified and updates every view
// with HINT_VIEW_FLAGS. False on Cancel, with nothing changed.
bool RunFlagsDialog(CFlagsDialog& dlg, CDocumentBase* doc);
