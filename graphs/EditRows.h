// Rows of the editor's numeric edits: a double or an int field with its spin record, and
// the edit's tooltip. The records travel with the channel or gate, so the rows set no
// defaults of their own.
#pragma once

#include "modelbase/ParamTable.h"

template <class Data>
ParamRow<Data> DoubleEditRow(int id, FieldRef<Data, double> value, FieldRef<Data, CNumericSpinProps> record,
                             const char* tooltip)
{
    ParamRow<Data> row;
    row.edit = id;
    row.value = value;
    row.record = record;
    row.tooltip = tooltip;
    return row;
}

template <class Data>
ParamRow<Data> IntEditRow(int id, FieldRef<Data, std::int32_t> value, FieldRef<Data, CNumericSpinPropsInt> record,
                          const char* tooltip)
{
    ParamRow<Data> row;
    row.edit = id;
    row.intValue = value;
    row.intRecord = record;
    row.tooltip = tooltip;
    return row;
}
