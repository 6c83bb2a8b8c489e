// The numeric edits of a setup view, one for each row of its model's parameter table
// (modelbase/ParamTable.h), bound to the fields and spin records of the data it shows.
// The view makes them in its form once, binds them to its data (again when another data
// object comes in), and has them show the values, blank what the puzzle hides and hide
// what the view configuration leaves out. The view keeps no model values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class CNumericEditWithSpin;
class CNumericSpinProps;
class CNumericSpinPropsInt;
class CRichToolTip;
class QWidget;

class CParamEdits {
public:
    CParamEdits();
    ~CParamEdits();
    CParamEdits(const CParamEdits&) = delete;
    CParamEdits& operator=(const CParamEdits&) = delete;

    // Puts an edit in the place of each row's edit and spin controls of the view.
    template <class Rows> void Create(QWidget* view, const Rows& rows)
    {
        for (const auto& row : rows)
            Add(view, row.edit, row.spin, row.tooltip);
    }
    // Binds the edits, in the order they were made, to the rows' fields and records of
    // data, and shows the values.
    template <class Rows, class Data> void Bind(const Rows& rows, Data& data)
    {
        std::size_t i = 0;
        for (const auto& row : rows) {
            Entry& e = *m_entries.at(i++);
            e.puzzle = row.puzzle ? &row.puzzle(data) : nullptr;
            e.view = row.view ? &row.view(data) : nullptr;
            if (row.intValue)
                BindInt(e, &row.intValue(data), &row.intRecord(data));
            else
                BindDouble(e, &row.value(data), &row.record(data), row.scale);
        }
    }

    // Every value shown again (the hidden ones stay blank).
    void Refresh();
    // Values whose puzzle flag is 0 are blank and disabled, the others shown and enabled.
    void ApplyPuzzle();
    // Edits whose view flag is 0 are hidden, the others shown.
    void ApplyView();
    // Shows or hides an edit with its spin.
    void Show(int id, bool shown);
    // An edit sent its change: a value shown scaled goes back into its field.
    void OnValueChanged(int id);
    void AddTooltips(CRichToolTip& tips) const;
    // The edit with the id; null when it is none of these.
    CNumericEditWithSpin* Edit(int id) const;
    bool Owns(int id) const { return Edit(id) != nullptr; }

private:
    struct Entry {
        CNumericEditWithSpin* edit = nullptr; // a child of the view
        const char* tooltip = nullptr;
        double* field = nullptr; // a scaled value's field; the edit shows `shown`
        double scale = 1;
        double shown = 0;
        std::int32_t* puzzle = nullptr; // the data's flags; not owned
        std::int32_t* view = nullptr;
    };

    void Add(QWidget* view, int edit, int spin, const char* tooltip);
    static void BindInt(Entry& e, std::int32_t* value, CNumericSpinPropsInt* record);
    static void BindDouble(Entry& e, double* value, CNumericSpinProps* record, double scale);

    std::vector<std::unique_ptr<Entry>> m_entries; // the edits bind to `shown` in place
};
