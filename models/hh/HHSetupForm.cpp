#include "models/hh/HHSetupForm.h"

namespace hhform {

namespace {

using K = FormKind;
constexpr FormCell kNoCell{};

// Places in dialog units on the 520 x 335 form. The frames (empty statics) come first,
// so that group boxes, and then the controls, lie above the drawing.
constexpr FormControl kControls[] = {
    // Frames of the drawing, read at start-up and then removed.
    {1053, K::Static, "", nullptr, kNoCell, {153, 155, 130, 130}}, // axon
    {1038, K::Static, "", nullptr, kNoCell, {135, 130, 165, 200}}, // bath
    {1020, K::Static, "", nullptr, kNoCell, {5, 5, 120, 73}},      // "Recording" with the count
    {1023, K::Static, "", nullptr, kNoCell, {5, 5, 120, 44}},      // "Recording" without it
    {1064, K::Static, "", nullptr, kNoCell, {262, 5, 253, 91}},    // "Stimulating", top part
    {1065, K::Static, "", nullptr, kNoCell, {262, 96, 48, 76}},    // left of its lower part
    {1043, K::Static, "", nullptr, kNoCell, {166, 232, 106, 74}},  // ion concentrations
    {1039, K::Static, "", nullptr, kNoCell, {5, 182, 120, 60}},    // temperature
    {1031, K::Static, "", nullptr, kNoCell, {5, 84, 120, 92}},     // drugs
    {1021, K::Static, "", nullptr, kNoCell, {310, 178, 205, 104}}, // membrane properties
    {1054, K::Static, "", nullptr, kNoCell, {273, 210, 20, 20}},   // membrane call-out
    {1037, K::Static, "", nullptr, kNoCell, {192, 118, 14, 60}},   // recording electrode
    {1102, K::Static, "", nullptr, kNoCell, {230, 118, 14, 60}},   // stimulating electrode
    {1036, K::Static, "", nullptr, kNoCell, {125, 30, 74, 88}},    // recording lead
    {1103, K::Static, "", nullptr, kNoCell, {237, 56, 25, 62}},    // stimulating lead

    // Group boxes.
    {1028, K::Group, "Patch channels", nullptr, kNoCell, {11, 44, 108, 30}},
    {1067, K::Group, "Clamp mode", nullptr, kNoCell, {268, 24, 44, 42}},
    {1068, K::Group, "Current clamp", nullptr, kNoCell, {316, 8, 196, 62}},
    {1101, K::Group, "Voltage clamp", nullptr, kNoCell, {316, 100, 196, 70}},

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
    {1105, K::Static, "+TTX", nullptr, kNoCell, {140, 133, 40, 8}},
    {1106, K::Static, "+TEA", nullptr, kNoCell, {140, 142, 40, 8}},
    {1107, K::Static, "+Scorp Tx", nullptr, kNoCell, {140, 151, 40, 8}},

    // Temperature.
    {1040, K::Static, "Temp (C)", nullptr, kNoCell, {11, 185, 70, 11}},
    {1041, K::Static, "Temp", nullptr, kNoCell, {11, 208, 22, 8}},
    {1042, K::Edit, "", nullptr, kNoCell, {36, 206, 40, 12}},
    {1104, K::Static, "", "A thermometer!", kNoCell, {94, 188, 12, 50}},

    // Ion concentrations: inside the axon, then in the bath.
    {1044, K::Static, "Ion Concs  (mM)", nullptr, kNoCell, {172, 234, 94, 10}},
    {1047, K::Static, "[K]", nullptr, kNoCell, {172, 250, 15, 8}},
    {1051, K::Edit, "", nullptr, kNoCell, {187, 248, 32, 12}},
    {1048, K::Static, "[Na]", nullptr, kNoCell, {221, 250, 16, 8}},
    {1052, K::Edit, "", nullptr, kNoCell, {237, 248, 32, 12}},
    {1045, K::Static, "[K]", nullptr, kNoCell, {172, 292, 15, 8}},
    {1049, K::Edit, "", nullptr, kNoCell, {187, 290, 32, 12}},
    {1046, K::Static, "[Na]", nullptr, kNoCell, {221, 292, 16, 8}},
    {1050, K::Edit, "", nullptr, kNoCell, {237, 290, 32, 12}},

    // Membrane properties.
    {1055, K::Static, "Membrane Properties", nullptr, kNoCell, {316, 181, 110, 11}},
    {1951, K::Static, "(per cm²)", nullptr, kNoCell, {430, 183, 60, 8}},
    {1056, K::Static, "Capacitance (µF)", nullptr, kNoCell, {316, 198, 72, 8}},
    {1060, K::Edit, "", nullptr, kNoCell, {390, 196, 40, 12}},
    {1057, K::Static, "Leak cond (mS)", nullptr, kNoCell, {316, 214, 72, 8}},
    {1061, K::Edit, "", nullptr, kNoCell, {390, 212, 40, 12}},
    {1058, K::Static, "Na:  max cond (mS)", nullptr, kNoCell, {316, 230, 72, 8}},
    {1062, K::Edit, "", nullptr, kNoCell, {390, 228, 40, 12}},
    {1110, K::Static, "ch cond (pS)", nullptr, kNoCell, {434, 230, 40, 8}},
    {1114, K::Edit, "", nullptr, kNoCell, {474, 228, 38, 12}},
    {1059, K::Static, "K:    max cond (mS)", nullptr, kNoCell, {316, 246, 72, 8}},
    {1063, K::Edit, "", nullptr, kNoCell, {390, 244, 40, 12}},
    {1113, K::Static, "ch cond (pS)", nullptr, kNoCell, {434, 246, 40, 8}},
    {1115, K::Edit, "", nullptr, kNoCell, {474, 244, 38, 12}},
    {1009,
     K::Button,
     "Kinetics",
     "Show a graph of channel gate voltage-dependent kinetics",
     kNoCell,
     {316, 262, 50, 14}},

    // "Stimulating": the clamp mode and both modes' parameters.
    {1066, K::Static, "Stimulating", nullptr, kNoCell, {268, 8, 46, 11}},
    {1083, K::Radio, "Current", "Run experiment in current clamp mode", kNoCell, {272, 36, 38, 10}},
    {1084, K::Radio, "Voltage", "Run experiment in voltage clamp mode", kNoCell, {272, 50, 38, 10}},
    {1071, K::Static, "Amp (µA)", nullptr, kNoCell, {348, 20, 38, 8}},
    {1072, K::Static, "Dur (ms)", nullptr, kNoCell, {388, 20, 38, 8}},
    {1073, K::Static, "Ramp (ms)", nullptr, kNoCell, {428, 20, 38, 8}},
    {1074, K::Static, "Delay (ms)", nullptr, kNoCell, {468, 20, 40, 8}},
    {1069, K::Static, "Pulse 1", nullptr, kNoCell, {320, 32, 27, 8}},
    {1075, K::Edit, "", nullptr, kNoCell, {348, 30, 38, 12}},
    {1077, K::Edit, "", nullptr, kNoCell, {388, 30, 38, 12}},
    {1079, K::Edit, "", nullptr, kNoCell, {428, 30, 38, 12}},
    {1081, K::Edit, "", nullptr, kNoCell, {468, 30, 38, 12}},
    {1070, K::Static, "Pulse 2", nullptr, kNoCell, {320, 48, 27, 8}},
    {1076, K::Edit, "", nullptr, kNoCell, {348, 46, 38, 12}},
    {1078, K::Edit, "", nullptr, kNoCell, {388, 46, 38, 12}},
    {1080, K::Edit, "", nullptr, kNoCell, {428, 46, 38, 12}},
    {1082, K::Edit, "", nullptr, kNoCell, {468, 46, 38, 12}},
    {1088, K::Static, "Pot (mV)", nullptr, kNoCell, {348, 112, 38, 8}},
    {1089, K::Static, "Dur (ms)", nullptr, kNoCell, {388, 112, 38, 8}},
    {1090, K::Static, "Ramp (ms)", nullptr, kNoCell, {428, 112, 38, 8}},
    {1091, K::Static, "Interval (ms)", nullptr, kNoCell, {468, 112, 42, 8}},
    {1085, K::Static, "Hold", nullptr, kNoCell, {320, 124, 27, 8}},
    {1092, K::Edit, "", nullptr, kNoCell, {348, 122, 38, 12}},
    {1095, K::Edit, "", nullptr, kNoCell, {388, 122, 38, 12}},
    {1100, K::Edit, "", nullptr, kNoCell, {468, 122, 38, 12}},
    {1086, K::Static, "Clamp 1 ", nullptr, kNoCell, {320, 140, 27, 8}},
    {1093, K::Edit, "", nullptr, kNoCell, {348, 138, 38, 12}},
    {1096, K::Edit, "", nullptr, kNoCell, {388, 138, 38, 12}},
    {1098, K::Edit, "", nullptr, kNoCell, {428, 138, 38, 12}},
    {1087, K::Static, "Clamp 2", nullptr, kNoCell, {320, 156, 27, 8}},
    {1094, K::Edit, "", nullptr, kNoCell, {348, 154, 38, 12}},
    {1097, K::Edit, "", nullptr, kNoCell, {388, 154, 38, 12}},
    {1099, K::Edit, "", nullptr, kNoCell, {428, 154, 38, 12}},
};
static_assert(HasUniqueIds(kControls));

constexpr int kTitleLabels[] = {1030, 1032, 1040, 1044, 1066, 1055};
constexpr int kPlainLabels[] = {1029, 1041, 1045, 1046, 1047, 1048, 1069, 1070, 1071, 1072, 1073, 1074, 1085,
                                1086, 1087, 1088, 1089, 1090, 1091, 1056, 1057, 1058, 1059, 1105, 1106, 1107};

} // namespace

std::span<const FormControl> Controls()
{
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
