#include "models/advhh/AdvHHSetupForm.h"

namespace advhhform {

namespace {

using K = FormKind;
constexpr FormCell kNoCell{};

// Places in dialog units on the 520 x 340 form. The frames (empty statics) come first,
// so that group boxes, and then the controls, lie above the drawing.
constexpr FormControl kControls[] = {
    // Frames of the drawing, read at start-up and then removed.
    {1038, K::Static, "", nullptr, kNoCell, {140, 150, 165, 180}}, // bath
    {1053, K::Static, "", nullptr, kNoCell, {160, 190, 120, 100}}, // neuron
    {1020, K::Static, "", nullptr, kNoCell, {140, 5, 110, 40}},    // "Recording"
    {1031, K::Static, "", nullptr, kNoCell, {5, 5, 128, 106}},     // drugs
    {1021, K::Static, "", nullptr, kNoCell, {5, 116, 128, 62}},    // cell properties
    {1554, K::Static, "", nullptr, kNoCell, {316, 200, 199, 70}},  // channels
    {1543, K::Static, "", nullptr, kNoCell, {316, 274, 199, 62}},  // synapses
    {1037, K::Static, "", nullptr, kNoCell, {193, 128, 14, 70}},   // recording electrode
    {1102, K::Static, "", nullptr, kNoCell, {231, 128, 14, 70}},   // stimulating electrode
    {1662, K::Static, "", nullptr, kNoCell, {104, 236, 60, 8}},    // synapse terminal
    {1064, K::Static, "", nullptr, kNoCell, {262, 5, 253, 91}},    // "Stimulating", top part
    {1065, K::Static, "", nullptr, kNoCell, {262, 96, 48, 100}},   // left of its lower part
    {1103, K::Static, "", nullptr, kNoCell, {238, 56, 24, 72}},    // stimulator lead

    // Group boxes.
    {1067, K::Group, "Clamp mode", nullptr, kNoCell, {268, 24, 44, 42}},
    {1068, K::Group, "Current clamp", nullptr, kNoCell, {316, 8, 196, 80}},
    {1101, K::Group, "Voltage clamp", nullptr, kNoCell, {316, 100, 196, 92}},

    // "Recording".
    {1030, K::Static, "Recording", nullptr, kNoCell, {146, 8, 80, 11}},
    {1003, K::Button, "&Start", nullptr, kNoCell, {146, 24, 50, 16}},

    // Drugs.
    {1032, K::Static, "Drugs", nullptr, kNoCell, {11, 8, 60, 11}},
    {1546, K::Check, "Cd⁺⁺", nullptr, kNoCell, {11, 24, 56, 10}},
    {1547, K::Check, "Drug 1", nullptr, kNoCell, {11, 40, 118, 10}},
    {1548, K::Check, "Drug 2", nullptr, kNoCell, {11, 54, 118, 10}},
    {1549, K::Check, "Drug 3", nullptr, kNoCell, {11, 68, 118, 10}},
    {1550, K::Check, "Drug 4", nullptr, kNoCell, {11, 82, 118, 10}},
    {1551, K::Check, "Drug 5", nullptr, kNoCell, {11, 96, 118, 10}},
    {1659, K::Static, "+ Drug(s)", nullptr, kNoCell, {150, 160, 50, 8}},

    // Cell properties.
    {1055, K::Static, "Cell properties", nullptr, kNoCell, {11, 119, 100, 11}},
    {1179, K::Button, "Passive", nullptr, kNoCell, {11, 136, 56, 16}},
    {1180, K::Button, "Calcium", nullptr, kNoCell, {71, 136, 56, 16}},
    {1181, K::Button, "Sodium", nullptr, kNoCell, {11, 156, 56, 16}},

    // Synaptic input drawn into the bath.
    {1660, K::Static, "Synapse(s)", nullptr, kNoCell, {60, 222, 70, 8}},
    {1661, K::Static, "", nullptr, kNoCell, {60, 248, 70, 8}},

    // In the neuron and the bath.
    {1557, K::Static, "Diameter (µm)", nullptr, kNoCell, {190, 224, 60, 8}},
    {1198, K::Edit, "", nullptr, kNoCell, {190, 234, 48, 12}},
    {1553, K::Static, "[Ca] (mM)", nullptr, kNoCell, {150, 300, 40, 8}},
    {1552, K::Edit, "", nullptr, kNoCell, {190, 298, 48, 12}},

    // "Stimulating": the clamp mode and both modes' parameters.
    {1066, K::Static, "Stimulating", nullptr, kNoCell, {268, 8, 46, 11}},
    {1083, K::Radio, "Current", nullptr, kNoCell, {272, 36, 38, 10}},
    {1084, K::Radio, "Voltage", nullptr, kNoCell, {272, 50, 38, 10}},
    {1071, K::Static, "Amp (nA)", nullptr, kNoCell, {348, 20, 38, 8}},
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
    {1848, K::Static, "I (nA) =", nullptr, kNoCell, {320, 32, 27, 8}},
    {1847, K::EnterEdit, "", nullptr, kNoCell, {348, 30, 158, 12}},
    {1411, K::Check, "User equation", nullptr, kNoCell, {320, 70, 70, 10}},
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
    {1849, K::Static, "V (mV) =", nullptr, kNoCell, {320, 124, 27, 8}},
    {1846, K::EnterEdit, "", nullptr, kNoCell, {348, 122, 158, 12}},
    {1410, K::Check, "User equation", nullptr, kNoCell, {320, 174, 70, 10}},

    // Channels.
    {1545, K::Static, "Channels", nullptr, kNoCell, {322, 203, 80, 11}},
    {1555, K::List, "", nullptr, kNoCell, {322, 216, 130, 50}},
    {1213, K::Button, "Block", nullptr, kNoCell, {458, 216, 50, 14}},
    {1454, K::Button, "Kinetics", nullptr, kNoCell, {458, 250, 50, 14}},
    {1212, K::Button, "Props", nullptr, kNoCell, {458, 233, 50, 14}},

    // Synapses.
    {1544, K::Static, "Synapses", nullptr, kNoCell, {322, 277, 80, 11}},
    {1534, K::List, "", nullptr, kNoCell, {322, 290, 130, 42}},
    {1154, K::Button, "Active", nullptr, kNoCell, {458, 290, 50, 14}},
    {1399, K::Button, "Props", nullptr, kNoCell, {458, 308, 50, 14}},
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
