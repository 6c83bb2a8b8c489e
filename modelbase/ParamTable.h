// A model's parameters and flags as tables, so that every model keeps, stores, checks and
// shows them in one idiom.
//
// A parameter row gives a numeric parameter's edit and spin on the setup view, where the
// model's data keeps its value and spin record, the record's defaults (step, limits,
// format), the puzzle and view flags that hide it, and its tooltip. A flag row gives a
// check box of a view-configuration or puzzle dialog and the flag it shows. The tables
// are data; here the spin records are set from them, runs of rows are stored and read,
// and loaded values are checked against the program's own limits. The view side binds a
// setup view's edits to the rows (views/ParamEdits.h) and builds the dialogs
// (views/FlagsDialog.h).
#pragma once

#include "controls/NumericSpinProps.h"
#include "modelbase/ArchiveState.h"

#include <cfloat>
#include <cmath>
#include <cstdint>

class CArchive;

// Where a row's field lives in the model's data. Tables name it FieldOf<&CData::m_member>
// or ElementOf<&CData::m_array, index>; the data and field types follow from the row.
template <class Data, class T> using FieldRef = T& (*)(Data&);
template <auto Member, class Data, class T> T& FieldOf(Data& d)
{
    return d.*Member;
}
template <auto Member, int Index, class Data, class T> T& ElementOf(Data& d)
{
    return (d.*Member)[Index];
}
// The same for a field of one of the data's parts: PartFieldOf<&CData::m_part,
// &Part::m_member>, PartElementOf<&CData::m_part, &Part::m_array, index>.
template <auto Part, auto Member, class Data, class T> T& PartFieldOf(Data& d)
{
    return (d.*Part).*Member;
}
template <auto Part, auto Member, int Index, class Data, class T> T& PartElementOf(Data& d)
{
    return ((d.*Part).*Member)[Index];
}

template <class Data> struct ParamRow {
    const char* name = ""; // as a refused file's message names it: "the temperature"
    int edit = 0;
    int spin = 0;
    // A double parameter and its spin record, or an integer one.
    FieldRef<Data, double> value = nullptr;
    FieldRef<Data, CNumericSpinProps> record = nullptr;
    FieldRef<Data, std::int32_t> intValue = nullptr;
    FieldRef<Data, CNumericSpinPropsInt> intRecord = nullptr;
    // The record's defaults, in the units the edit shows. The limits are also what a
    // value read from a file must lie within, whatever records the file holds.
    double step = 1;
    double minimum = -DBL_MAX;
    double maximum = DBL_MAX;
    const char* format = "%lg";
    FieldRef<Data, std::int32_t> puzzle = nullptr; // 0: the value is hidden from the student
    FieldRef<Data, std::int32_t> view = nullptr;   // 0: the view configuration hides the edit
    const char* tooltip = nullptr;
    double scale = 1; // the edit shows value x scale
};

template <class Data> struct FlagRow {
    int check = 0;                               // the check box, or the first radio of a group
    FieldRef<Data, std::int32_t> flag = nullptr; // null: a box of the dialog's own
    std::int32_t initial = 0;                    // what a box of the dialog's own starts at
    int count = 1;                               // the flags after it in its array follow the box
    bool radio = false;                          // the flag is the index of the radio that is set
};

// The program-wide permission to edit spin records in full, which every puzzle dialog
// carries as a box of its own.
template <class Data> std::int32_t& FullSpinEditFlag(Data&)
{
    return m_bAllowEditAllSpin;
}

// The non-template part of the helpers below.
namespace paramkit {
void SetRecord(CNumericSpinProps& record, double step, double minimum, double maximum, const char* format);
void SetRecord(CNumericSpinPropsInt& record, double step, double minimum, double maximum, const char* format);
void Exchange(CArchive& ar, double& value);
void Exchange(CArchive& ar, std::int32_t& value);
// A switch: read as 0 or 1, else the file is refused with a message naming it.
void ExchangeSwitch(CArchive& ar, std::int32_t& value, const char* name);
void ExchangeRecord(CArchive& ar, CNumericSpinProps& record);
void ExchangeRecord(CArchive& ar, CNumericSpinPropsInt& record);
// Throws CArchiveException naming the parameter and the value when it lies outside.
void CheckLoaded(const char* name, double value, double minimum, double maximum);
// The value within the limits; a value that is not a number becomes the limit nearest 0.
double Clamped(double value, double minimum, double maximum);
} // namespace paramkit

// Every row's spin record at the row's defaults.
template <class Rows, class Data> void SetSpinDefaults(const Rows& rows, Data& data)
{
    for (const auto& row : rows) {
        if (row.intRecord)
            paramkit::SetRecord(row.intRecord(data), row.step, row.minimum, row.maximum, row.format);
        else
            paramkit::SetRecord(row.record(data), row.step, row.minimum, row.maximum, row.format);
    }
}

// Stores or reads the rows' values, in the order of the rows.
template <class Rows, class Data> void ExchangeValues(CArchive& ar, const Rows& rows, Data& data)
{
    for (const auto& row : rows) {
        if (row.intValue)
            paramkit::Exchange(ar, row.intValue(data));
        else
            paramkit::Exchange(ar, row.value(data));
    }
}

// Stores or reads the rows' spin records, in the order of the rows.
template <class Rows, class Data> void ExchangeRecords(CArchive& ar, const Rows& rows, Data& data)
{
    for (const auto& row : rows) {
        if (row.intRecord)
            paramkit::ExchangeRecord(ar, row.intRecord(data));
        else
            paramkit::ExchangeRecord(ar, row.record(data));
    }
}

// A stored switch and the name a refusal of the file gives it.
template <class Data> struct SwitchRow {
    FieldRef<Data, std::int32_t> field;
    const char* name;
};

// Stores or reads the switch; read, it must be 0 or 1.
template <class Data> void ExchangeSwitchRow(CArchive& ar, const SwitchRow<Data>& row, Data& data)
{
    paramkit::ExchangeSwitch(ar, row.field(data), row.name);
}

template <class Rows, class Data> void ExchangeSwitchRows(CArchive& ar, const Rows& rows, Data& data)
{
    for (const auto& row : rows)
        ExchangeSwitchRow(ar, row, data);
}

// A loaded value must lie within the row's own limits: a file's spin records may have
// been widened, and say nothing of what the model can run with.
template <class Data> void CheckLoadedValue(const ParamRow<Data>& row, Data& data)
{
    const double stored = row.intValue ? row.intValue(data) : row.value(data);
    const double value = row.intValue ? stored : stored * row.scale;
    // A value the scale takes beyond any number is refused as the file holds it.
    if (std::isfinite(stored) && !std::isfinite(value))
        paramkit::CheckLoaded(row.name, stored, row.minimum / row.scale, row.maximum / row.scale);
    paramkit::CheckLoaded(row.name, value, row.minimum, row.maximum);
}

template <class Rows, class Data> void CheckLoadedValues(const Rows& rows, Data& data)
{
    for (const auto& row : rows)
        CheckLoadedValue(row, data);
}

// Brings loaded values within the rows' own limits, for readers that take whatever a file
// or pasted text holds rather than refuse it.
template <class Rows, class Data> void ClampLoadedValues(const Rows& rows, Data& data)
{
    for (const auto& row : rows) {
        if (row.intValue)
            row.intValue(data) = std::int32_t(paramkit::Clamped(row.intValue(data), row.minimum, row.maximum));
        else
            row.value(data) = paramkit::Clamped(row.value(data) * row.scale, row.minimum, row.maximum) / row.scale;
    }
}
