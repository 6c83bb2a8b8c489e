// Dialogs and forms described as data: one row per control, with its id, kind, text,
// tooltip and place, in the order of the form's table of controls. The builder makes the
// widgets with their ids and texts and lays them out; the tooltips are registered when the
// dialog's tooltip window exists. A new dialog is then mostly a table that can be read
// line by line against the table it was written from.
#pragma once

#include <cstddef>
#include <span>

class CRichToolTip;
class QGridLayout;
class QWidget;

enum class FormKind {
    Static,        // a label
    Edit,          // a one-line edit
    EnterEdit,     // a one-line edit in which Enter moves on (CEditEnter)
    Button,        // a push button
    DefaultButton, // the push button that Enter presses
    Check,         // a check box
    Radio,         // a radio button
    Group,         // a group box (a frame with a title; for forms placed in dialog units)
    Combo,         // a drop-down list
    List,          // a list box
    ColourButton,  // a button that shows a colour (CClrButton)
};

// A cell of the form's grid; rows and columns count from 0.
struct FormCell {
    int row = 0;
    int column = 0;
    int rowSpan = 1;
    int columnSpan = 1;
};

// The row of buttons under the grid, right-aligned, in table order (OK, Cancel ...).
inline constexpr FormCell kButtonRow{-1};

// A fixed place in dialog units, for forms laid out on a template.
struct DluRect {
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
};

struct FormControl {
    int id = 0; // 0 for a static text without id
    FormKind kind = FormKind::Static;
    const char* text = "";         // UTF-8, exactly as shown; an edit's initial text
    const char* tooltip = nullptr; // none when null
    FormCell cell = {};            // its place in the grid, or kButtonRow ...
    DluRect rect = {};             // ... or, when rect.cx > 0, a fixed place
    int minWidth = 0;              // in dialog units; 0 keeps the control's own width
};

// Makes the table's controls as children of form, each with its id and text, and lays
// them out: cells in a grid, then kButtonRow in a row at the bottom; rows with a
// rectangle sit at their place. Returns the grid, owned by the form's layout; null, and
// no layout, when every row has a rectangle.
QGridLayout* BuildForm(QWidget* form, std::span<const FormControl> table);

// Registers each row's tooltip for its control of window.
void AddFormTooltips(CRichToolTip& tips, const QWidget* window, std::span<const FormControl> table);

// For a static_assert beside each table: no id appears twice (0 may).
constexpr bool HasUniqueIds(std::span<const FormControl> table)
{
    for (std::size_t i = 0; i < table.size(); ++i)
        for (std::size_t j = i + 1; j < table.size(); ++j)
            if (table[i].id != 0 && table[i].id == table[j].id)
                return false;
    return true;
}
