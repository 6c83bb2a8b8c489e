// The form of the cable setup view: its controls with their ids, texts, tooltips and
// places in dialog units, and the help text it puts into the notes. Its numeric edits are
// the parameter table's (CCableData::ParamTable).
#pragma once

#include "controls/FormTable.h"
#include "platform/Types.h"

#include <span>

class QWidget;

namespace cableform {

extern const char kNotes[];
extern const char kDrawingTip[];

std::span<const FormControl> Controls();
// The frames that only give the drawing its geometry.
std::span<const int> HiddenFrames();

// Labels that only name and give units.
enum LabelId : int {
    IDL_AMP = 1111,
    IDL_DURATION = 1112,
    IDL_DELAY = 1113,
    IDL_PULSE1 = 1114,
    IDL_PULSE2 = 1115,
    IDL_LENGTH = 1116,
    IDL_LENGTH_UNIT = 1117,
    IDL_DIAMETER = 1119,
    IDL_DIAMETER_UNIT = 1120,
    IDL_RI = 1121,
    IDL_RM = 1122,
    IDL_RI_UNIT = 1127,
    IDL_RM_UNIT = 1128,
    IDL_CM = 1129,
    IDL_CM_UNIT = 1130,
    IDL_TIME_CONST = 1131,
    IDL_TIME_CONST_UNIT = 1132,
    IDL_LENGTH_CONST = 1133,
    IDL_LENGTH_CONST_UNIT = 1134,
    IDL_INPUT_RES = 1135,
    IDL_INPUT_RES_UNIT = 1136,
};

// The electrode group and its "mm" label with only one electrode shown.
inline constexpr DluRect kRecordingGroupOne{155, 20, 60, 46};
inline constexpr DluRect kMmLabelOne{195, 48, 16, 8};

CRect DluToRect(const DluRect& r);
// A control's place in the view; empty when the view has none with the id.
CRect ControlRect(const QWidget* view, int id);
// The nearest integer, halves away from zero.
int RoundHalfAway(double v);

} // namespace cableform
