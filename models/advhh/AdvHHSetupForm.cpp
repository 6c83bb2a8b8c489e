#include "models/advhh/AdvHHSetupForm.h"

namespace advhhform {

namespace {

using K = FormKind;
constexpr FormCell kNoCell{};

// Places in dialog units on the 368 x 244 form, which fits beside the results and above
// the notes in a main window on a 1366 x 768 screen: the drugs and the cell properties on
// the left, the recording panel above the bath in the middle, the stimulating panel on the
// right, the channels and the synapses along the bottom. The frames (empty statics) come
// first, so that group boxes, and then the controls, lie above the drawing; the controls
// follow in reading order, which is the order the Tab key takes.
constexpr FormControl kControls[] = {
    // Frames of the drawing, read at start-up and then removed.
    {1038, K::Static, "", nullptr, kNoCell, {88, 74, 84, 104}},   // bath
    {1053, K::Static, "", nullptr, kNoCell, {94, 92, 60, 60}},    // neuron
    {1020, K::Static, "", nullptr, kNoCell, {88, 4, 84, 34}},     // "Recording"
    {1031, K::Static, "", nullptr, kNoCell, {4, 4, 80, 74}},      // drugs
    {1021, K::Static, "", nullptr, kNoCell, {4, 82, 80, 48}},     // cell properties
    {1554, K::Static, "", nullptr, kNoCell, {4, 182, 168, 60}},   // channels
    {1543, K::Static, "", nullptr, kNoCell, {176, 182, 188, 60}}, // synapses
    {1037, K::Static, "", nullptr, kNoCell, {102, 50, 12, 54}},   // recording electrode
    {1102, K::Static, "", nullptr, kNoCell, {124, 50, 12, 54}},   // stimulating electrode
    {1662, K::Static, "", nullptr, kNoCell, {40, 141, 65, 8}},    // synapse terminal
    {1064, K::Static, "", nullptr, kNoCell, {176, 4, 188, 100}},  // "Stimulating": either mode alone
    {1065, K::Static, "", nullptr, kNoCell, {176, 92, 1, 80}},    // left of its lower part
    {1103, K::Static, "", nullptr, kNoCell, {130, 42, 46, 8}},    // stimulator lead

    // Group boxes.
    {1067, K::Group, "Clamp mode", nullptr, kNoCell, {250, 4, 110, 22}},
    {1068, K::Group, "Current clamp", nullptr, kNoCell, {178, 28, 184, 60}},
    {1101, K::Group, "Voltage clamp", nullptr, kNoCell, {178, 94, 184, 74}},

    // Drugs.
    {1032, K::Static, "Drugs", nullptr, kNoCell, {10, 7, 36, 11}},
    {1546, K::Check, "Cd⁺⁺", nullptr, kNoCell, {46, 8, 34, 10}},
    {1547, K::Check, "Drug 1", nullptr, kNoCell, {10, 21, 70, 10}},
    {1548, K::Check, "Drug 2", nullptr, kNoCell, {10, 32, 70, 10}},
    {1549, K::Check, "Drug 3", nullptr, kNoCell, {10, 43, 70, 10}},
    {1550, K::Check, "Drug 4", nullptr, kNoCell, {10, 54, 70, 10}},
    {1551, K::Check, "Drug 5", nullptr, kNoCell, {10, 65, 70, 10}},

    // Cell properties.
    {1055, K::Static, "Cell properties", nullptr, kNoCell, {10, 85, 72, 11}},
    {1179, K::Button, "Passive", nullptr, kNoCell, {10, 98, 34, 13}},
    {1180, K::Button, "Calcium", nullptr, kNoCell, {46, 98, 34, 13}},
    {1181, K::Button, "Sodium", nullptr, kNoCell, {10, 113, 34, 13}},

    // Synaptic input drawn into the bath.
    {1660, K::Static, "Synapse(s)", nullptr, kNoCell, {8, 133, 50, 8}},
    {1661, K::Static, "", nullptr, kNoCell, {8, 150, 60, 8}},

    // "Recording".
    {1030, K::Static, "Recording", nullptr, kNoCell, {92, 7, 60, 11}},
    {1003, K::Button, "&Start", nullptr, kNoCell, {92, 20, 50, 14}},

    // In the bath and the neuron.
    {1659, K::Static, "+ Drug(s)", nullptr, kNoCell, {138, 78, 33, 8}},
    {1557, K::Static, "Diameter (µm)", nullptr, kNoCell, {102, 108, 44, 8}},
    {1198, K::Edit, "", nullptr, kNoCell, {104, 118, 40, 12}},
    {1553, K::Static, "[Ca] (mM)", nullptr, kNoCell, {92, 162, 33, 8}},
    {1552, K::Edit, "", nullptr, kNoCell, {126, 160, 40, 12}},

    // "Stimulating": the clamp mode and both modes' parameters, one column of edits for
    // each heading.
    {1066, K::Static, "Stimulating", nullptr, kNoCell, {180, 7, 54, 11}},
    {1083, K::Radio, "Current", nullptr, kNoCell, {256, 13, 46, 10}},
    {1084, K::Radio, "Voltage", nullptr, kNoCell, {304, 13, 50, 10}},
    {1071, K::Static, "Amp (nA)", nullptr, kNoCell, {212, 37, 36, 8}},
    {1072, K::Static, "Dur (ms)", nullptr, kNoCell, {248, 37, 36, 8}},
    {1073, K::Static, "Ramp (ms)", nullptr, kNoCell, {284, 37, 36, 8}},
    {1074, K::Static, "Delay (ms)", nullptr, kNoCell, {320, 37, 41, 8}},
    {1069, K::Static, "Pulse 1", nullptr, kNoCell, {182, 48, 28, 8}},
    {1075, K::Edit, "", nullptr, kNoCell, {212, 46, 32, 12}},
    {1077, K::Edit, "", nullptr, kNoCell, {248, 46, 32, 12}},
    {1079, K::Edit, "", nullptr, kNoCell, {284, 46, 32, 12}},
    {1081, K::Edit, "", nullptr, kNoCell, {320, 46, 32, 12}},
    {1070, K::Static, "Pulse 2", nullptr, kNoCell, {182, 62, 28, 8}},
    {1076, K::Edit, "", nullptr, kNoCell, {212, 60, 32, 12}},
    {1078, K::Edit, "", nullptr, kNoCell, {248, 60, 32, 12}},
    {1080, K::Edit, "", nullptr, kNoCell, {284, 60, 32, 12}},
    {1082, K::Edit, "", nullptr, kNoCell, {320, 60, 32, 12}},
    {1848, K::Static, "I (nA) =", nullptr, kNoCell, {182, 48, 29, 8}},
    {1847, K::EnterEdit, "", nullptr, kNoCell, {212, 46, 144, 12}},
    {1411, K::Check, "User equation", nullptr, kNoCell, {182, 74, 80, 10}},
    {1088, K::Static, "Pot (mV)", nullptr, kNoCell, {212, 103, 36, 8}},
    {1089, K::Static, "Dur (ms)", nullptr, kNoCell, {248, 103, 36, 8}},
    {1090, K::Static, "Ramp (ms)", nullptr, kNoCell, {284, 103, 36, 8}},
    {1091, K::Static, "Interval (ms)", nullptr, kNoCell, {320, 103, 41, 8}},
    {1085, K::Static, "Hold", nullptr, kNoCell, {182, 114, 28, 8}},
    {1092, K::Edit, "", nullptr, kNoCell, {212, 112, 32, 12}},
    {1095, K::Edit, "", nullptr, kNoCell, {248, 112, 32, 12}},
    {1100, K::Edit, "", nullptr, kNoCell, {320, 112, 32, 12}},
    {1086, K::Static, "Clamp 1 ", nullptr, kNoCell, {182, 128, 28, 8}},
    {1093, K::Edit, "", nullptr, kNoCell, {212, 126, 32, 12}},
    {1096, K::Edit, "", nullptr, kNoCell, {248, 126, 32, 12}},
    {1098, K::Edit, "", nullptr, kNoCell, {284, 126, 32, 12}},
    {1087, K::Static, "Clamp 2", nullptr, kNoCell, {182, 142, 28, 8}},
    {1094, K::Edit, "", nullptr, kNoCell, {212, 140, 32, 12}},
    {1097, K::Edit, "", nullptr, kNoCell, {248, 140, 32, 12}},
    {1099, K::Edit, "", nullptr, kNoCell, {284, 140, 32, 12}},
    {1849, K::Static, "V (mV) =", nullptr, kNoCell, {182, 114, 29, 8}},
    {1846, K::EnterEdit, "", nullptr, kNoCell, {212, 112, 144, 12}},
    {1410, K::Check, "User equation", nullptr, kNoCell, {182, 154, 80, 10}},

    // Channels.
    {1545, K::Static, "Channels", nullptr, kNoCell, {10, 185, 60, 11}},
    {1555, K::List, "", nullptr, kNoCell, {10, 197, 108, 42}},
    {1213, K::Button, "Block", nullptr, kNoCell, {122, 197, 46, 13}},
    {1212, K::Button, "Props", nullptr, kNoCell, {122, 211, 46, 13}},
    {1454, K::Button, "Kinetics", nullptr, kNoCell, {122, 225, 46, 13}},

    // Synapses.
    {1544, K::Static, "Synapses", nullptr, kNoCell, {182, 185, 60, 11}},
    {1534, K::List, "", nullptr, kNoCell, {182, 197, 128, 42}},
    {1154, K::Button, "Active", nullptr, kNoCell, {314, 197, 46, 13}},
    {1399, K::Button, "Props", nullptr, kNoCell, {314, 211, 46, 13}},
};
static_assert(HasUniqueIds(kControls));

constexpr int kTitleLabels[] = {1030, 1032, 1055, 1544, 1545, 1066};
constexpr int kPlainLabels[] = {1553, 1557, 1659, 1660, 1661, 1848, 1849, 1069, 1070, 1071,
                                1072, 1073, 1074, 1085, 1086, 1087, 1088, 1089, 1090, 1091};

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

} // namespace advhhform
