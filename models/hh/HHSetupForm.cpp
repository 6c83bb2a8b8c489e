/*
 * Describes the setup form as constant tables and hands them out as read-only spans. Each row of
 * kControls gives an id, a kind, a text, a tooltip or nullptr, a cell, and a rectangle as left,
 * top, width and height in dialog units. The id is the key that ties things together: the two
 * label lists name rows of kControls by id to say which style a caption belongs to. The frames are
 * fitted to one another by hand, so moving one panel usually means changing its lead and its
 * neighbours as well.
 */
#include "models/hh/HHSetupForm.h"

namespace hhform {

namespace {

using K = FormKind;
// The rows are placed by their rectangles, so they all pass this default cell. The rectangle's
// last two numbers are a size, not a corner: frame 1064 starts at 160 and is 200 wide, which ends
// it at 360, exactly the form's width.
constexpr FormCell kNoCell{};

// Places in dialog units on the 360 x 346 form. The frames (empty statics) come first,
// so that group boxes, and then the controls, lie above the drawing.
constexpr FormControl kControls[] = {
    // Frames of the drawing, read at start-up and then removed.
    {1053, K::Static, "", nullptr, kNoCell, {118, 214, 118, 100}}, // axon
    {1038, K::Static, "", nullptr, kNoCell, {112, 188, 127, 154}}, // bath
    {1020, K::Static, "", nullptr, kNoCell, {5, 5, 105, 73}},      // "Recording" with the count
    {1023, K::Static, "", nullptr, kNoCell, {5, 5, 105, 44}},      // "Recording" without it
    {1064, K::Static, "", nullptr, kNoCell, {160, 5, 200, 92}},    // "Stimulating", top part
    {1065, K::Static, "", nullptr, kNoCell, {160, 97, 6, 63}},     // left of its lower part
    {1043, K::Static, "", nullptr, kNoCell, {128, 272, 98, 62}},   // ion concentrations
    {1039, K::Static, "", nullptr, kNoCell, {5, 182, 105, 60}},    // temperature
    {1031, K::Static, "", nullptr, kNoCell, {5, 84, 105, 92}},     // drugs
    {1021, K::Static, "", nullptr, kNoCell, {248, 162, 112, 144}}, // membrane properties
    {1054, K::Static, "", nullptr, kNoCell, {228, 256, 16, 16}},   // membrane call-out
    {1037, K::Static, "", nullptr, kNoCell, {118, 186, 14, 60}},   // recording electrode
    {1102, K::Static, "", nullptr, kNoCell, {140, 166, 14, 60}},   // stimulating electrode
    {1036, K::Static, "", nullptr, kNoCell, {110, 30, 15, 156}},   // recording lead
    {1103, K::Static, "", nullptr, kNoCell, {147, 56, 13, 110}},   // stimulating lead

    // Group boxes.
    {1028, K::Group, "Patch channels", nullptr, kNoCell, {11, 44, 94, 30}},
    {1067, K::Group, "Clamp mode", nullptr, kNoCell, {214, 5, 100, 19}},
    {1068, K::Group, "Current clamp", nullptr, kNoCell, {162, 24, 198, 60}},
    {1101, K::Group, "Voltage clamp", nullptr, kNoCell, {166, 88, 194, 70}},

    // "Recording".
    {1030, K::Static, "Recording", nullptr, kNoCell, {11, 8, 80, 11}},
    {1003, K::Button, "Start", "Start an experiment", kNoCell, {11, 24, 50, 16}},
    {1029, K::Static, "Count", nullptr, kNoCell, {17, 57, 24, 8}},
    {1022, K::Edit, "", nullptr, kNoCell, {44, 55, 44, 12}},

    // Drugs.
    {1032, K::Static, "Drugs", nullptr, kNoCell, {11, 87, 60, 11}},
    {1033, K::Check, "TTX", "Apply/remove TTX", kNoCell, {11, 104, 50, 10}},
    {1034, K::Check, "TEA", "Apply/remove TEA", kNoCell, {11, 128, 50, 10}},
    {1035, K::Check, "Scorp Tx", "Apply/remove scorpion toxin", kNoCell, {11, 152, 50, 10}},
    {1004, K::Button, "", "Apply/remove TTX", kNoCell, {64, 102, 28, 14}},
    {1005, K::Button, "", "Apply/remove TEA", kNoCell, {64, 126, 28, 14}},
    {1006, K::Button, "", "Apply/remove scorpion toxin", kNoCell, {64, 150, 28, 14}},
    {1105, K::Static, "+TTX", nullptr, kNoCell, {116, 192, 40, 8}},
    {1106, K::Static, "+TEA", nullptr, kNoCell, {116, 201, 40, 8}},
    {1107, K::Static, "+Scorp Tx", nullptr, kNoCell, {116, 210, 40, 8}},

    // Temperature.
    {1040, K::Static, "Temp (C)", nullptr, kNoCell, {11, 185, 70, 11}},
    {1041, K::Static, "Temp", nullptr, kNoCell, {11, 208, 22, 8}},
    {1042, K::Edit, "", nullptr, kNoCell, {36, 206, 40, 12}},
    {1104, K::Static, "", "A thermometer!", kNoCell, {94, 188, 12, 50}},

    // Ion concentrations: inside the axon, then in the bath.
    {1044, K::Static, "Ion Concs  (mM)", nullptr, kNoCell, {132, 274, 90, 10}},
    {1047, K::Static, "[K]", nullptr, kNoCell, {132, 288, 14, 8}},
    {1051, K::Edit, "", nullptr, kNoCell, {146, 286, 30, 12}},
    {1048, K::Static, "[Na]", nullptr, kNoCell, {178, 288, 16, 8}},
    {1052, K::Edit, "", nullptr, kNoCell, {194, 286, 30, 12}},
    {1045, K::Static, "[K]", nullptr, kNoCell, {132, 322, 14, 8}},
    {1049, K::Edit, "", nullptr, kNoCell, {146, 320, 30, 12}},
    {1046, K::Static, "[Na]", nullptr, kNoCell, {178, 322, 16, 8}},
    {1050, K::Edit, "", nullptr, kNoCell, {194, 320, 30, 12}},

    // Membrane properties.
    {1055, K::Static, "Membrane Properties", nullptr, kNoCell, {252, 165, 104, 11}},
    {1951, K::Static, "(per cm²)", nullptr, kNoCell, {252, 177, 60, 8}},
    {1056, K::Static, "Capacitance (µF)", nullptr, kNoCell, {252, 192, 66, 8}},
    {1060, K::Edit, "", nullptr, kNoCell, {320, 190, 36, 12}},
    {1057, K::Static, "Leak cond (mS)", nullptr, kNoCell, {252, 208, 66, 8}},
    {1061, K::Edit, "", nullptr, kNoCell, {320, 206, 36, 12}},
    {1058, K::Static, "Na:  max cond (mS)", nullptr, kNoCell, {252, 224, 66, 8}},
    {1062, K::Edit, "", nullptr, kNoCell, {320, 222, 36, 12}},
    {1110, K::Static, "ch cond (pS)", nullptr, kNoCell, {264, 240, 54, 8}},
    {1114, K::Edit, "", nullptr, kNoCell, {320, 238, 36, 12}},
    {1059, K::Static, "K:    max cond (mS)", nullptr, kNoCell, {252, 256, 66, 8}},
    {1063, K::Edit, "", nullptr, kNoCell, {320, 254, 36, 12}},
    {1113, K::Static, "ch cond (pS)", nullptr, kNoCell, {264, 272, 54, 8}},
    {1115, K::Edit, "", nullptr, kNoCell, {320, 270, 36, 12}},
    {1009,
     K::Button,
     "Kinetics",
     "Show a graph of channel gate voltage-dependent kinetics",
     kNoCell,
     {252, 288, 50, 14}},

    // "Stimulating": the clamp mode and both modes' parameters.
    {1066, K::Static, "Stimulating", nullptr, kNoCell, {164, 8, 48, 11}},
    {1083, K::Radio, "Current", "Run experiment in current clamp mode", kNoCell, {220, 13, 42, 10}},
    {1084, K::Radio, "Voltage", "Run experiment in voltage clamp mode", kNoCell, {266, 13, 42, 10}},
    {1071, K::Static, "Amp (µA)", nullptr, kNoCell, {198, 36, 36, 8}},
    {1072, K::Static, "Dur (ms)", nullptr, kNoCell, {236, 36, 36, 8}},
    {1073, K::Static, "Ramp (ms)", nullptr, kNoCell, {274, 36, 36, 8}},
    {1074, K::Static, "Delay (ms)", nullptr, kNoCell, {312, 36, 40, 8}},
    {1069, K::Static, "Pulse 1", nullptr, kNoCell, {166, 48, 28, 8}},
    {1075, K::Edit, "", nullptr, kNoCell, {198, 46, 36, 12}},
    {1077, K::Edit, "", nullptr, kNoCell, {236, 46, 36, 12}},
    {1079, K::Edit, "", nullptr, kNoCell, {274, 46, 36, 12}},
    {1081, K::Edit, "", nullptr, kNoCell, {312, 46, 36, 12}},
    {1070, K::Static, "Pulse 2", nullptr, kNoCell, {166, 64, 28, 8}},
    {1076, K::Edit, "", nullptr, kNoCell, {198, 62, 36, 12}},
    {1078, K::Edit, "", nullptr, kNoCell, {236, 62, 36, 12}},
    {1080, K::Edit, "", nullptr, kNoCell, {274, 62, 36, 12}},
    {1082, K::Edit, "", nullptr, kNoCell, {312, 62, 36, 12}},
    {1088, K::Static, "Pot (mV)", nullptr, kNoCell, {198, 100, 36, 8}},
    {1089, K::Static, "Dur (ms)", nullptr, kNoCell, {236, 100, 36, 8}},
    {1090, K::Static, "Ramp (ms)", nullptr, kNoCell, {274, 100, 36, 8}},
    {1091, K::Static, "Interval (ms)", nullptr, kNoCell, {312, 100, 44, 8}},
    {1085, K::Static, "Hold", nullptr, kNoCell, {169, 112, 28, 8}},
    {1092, K::Edit, "", nullptr, kNoCell, {198, 110, 36, 12}},
    {1095, K::Edit, "", nullptr, kNoCell, {236, 110, 36, 12}},
    {1100, K::Edit, "", nullptr, kNoCell, {312, 110, 36, 12}},
    {1086, K::Static, "Clamp 1 ", nullptr, kNoCell, {169, 128, 28, 8}},
    {1093, K::Edit, "", nullptr, kNoCell, {198, 126, 36, 12}},
    {1096, K::Edit, "", nullptr, kNoCell, {236, 126, 36, 12}},
    {1098, K::Edit, "", nullptr, kNoCell, {274, 126, 36, 12}},
    {1087, K::Static, "Clamp 2", nullptr, kNoCell, {169, 144, 28, 8}},
    {1094, K::Edit, "", nullptr, kNoCell, {198, 142, 36, 12}},
    {1097, K::Edit, "", nullptr, kNoCell, {236, 142, 36, 12}},
    {1099, K::Edit, "", nullptr, kNoCell, {274, 142, 36, 12}},
};
// Stops the build when two rows share an id. Texts repeat ("[K]" is both 1047 inside the axon and
// 1045 in the bath), so only the id tells such rows apart. The check does not cover geometry,
// which has its own rules: lead 1103 ends at 147 + 13 = 160, the left edge of the "Stimulating"
// frame, and at 56 + 110 = 166, the top of electrode 1102. The voltage-clamp edits lie 64 units
// below the current-clamp ones (110 against 46, 126 against 62), so both blocks keep the same row
// spacing.
static_assert(HasUniqueIds(kControls));

// One heading for each panel: recording, drugs, temperature, ion concentrations, stimulating and
// membrane. An id here must also be a row of kControls, which the assertion above does not test.
constexpr int kTitleLabels[] = {1030, 1032, 1040, 1044, 1066, 1055};
// Row and column captions, and the three plus labels 1105 to 1107 that lie over the bath. The
// order has no meaning, but an id belongs in this list or in kTitleLabels, not both, or the
// caption would be given two styles. A new caption is reported by neither function until its id is
// added to one of them.
constexpr int kPlainLabels[] = {1029, 1041, 1045, 1046, 1047, 1048, 1069, 1070, 1071, 1072, 1073, 1074, 1085,
                                1086, 1087, 1088, 1089, 1090, 1091, 1056, 1057, 1058, 1059, 1105, 1106, 1107};

} // namespace

// The rows come in stacking order, frames, then group boxes, then the rest, so a caller that
// creates widgets has to walk the span from front to back.
std::span<const FormControl> Controls()
{
    // The span takes its length from the array, so a new row needs no count changed. It points at
    // static storage and stays valid for the whole run; nothing is copied.
    return kControls;
}

std::span<const int> TitleLabels()
{
    return kTitleLabels;
}

std::span<const int> PlainLabels()
{
    return kPlainLabels;
}

} // namespace hhform
