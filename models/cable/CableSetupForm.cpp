/*
 * Keeps the layout of the cable view as constant data, with its texts and a few small geometry
 * helpers. The control table gives each control an id and a rectangle in dialog units, and other
 * code reads it through a span without copying it. Ids tie the pieces together: the hidden-frame
 * list refers to rows of the table by id, and ControlRect uses the same id to find the finished
 * widget. DluToRect goes from planned units to pixels, while ControlRect reads the pixels a widget
 * has now. Nothing here changes at run time.
 */
#include "models/cable/CableSetupForm.h"

#include "models/cable/CableSetup.h"
#include "platform/Controls.h"

#include <QWidget>
#include <iterator>

namespace cableform {

// RTF text, joined by the compiler from adjacent literals. Every doubled backslash becomes one,
// and the braces must balance, since a group such as {\\b\\fs24 Help} limits bold and size to its
// heading. Sizes are in half-points: fs28 is 14 point, fs24 is 12 and the fs20 body is 10. A space
// after a control word only ends that word and is not shown, whereas the space closing a line of
// plain text is needed to keep two words apart. The extern declaration in the header makes this
// const array visible to other files.
const char kNotes[] =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs20 "
    "{\\b\\fs28 Passive conduction model}\\par\\par "
    "{\\b\\fs24 Help}\\par "
    "Hover the mouse over any control or part of the drawing to see what it does. Set the parameters in the "
    "main window and press Start; the results appear in the Results pane. Your own notes can be written here "
    "and are saved with the parameters.\\par\\par "
    "{\\b\\fs24 The cable}\\par "
    "The green tube is a section of a long, uniform dendrite or axon whose membrane is passive: it has a "
    "resistance and a capacitance but no voltage-dependent channels. Current is injected at the left end "
    "(0 mm) as two rectangular pulses, and up to five electrodes record the membrane potential along the "
    "cable. Drag an electrode along the cable, or type its distance from the stimulus site.\\par "
    "The diameter, the specific axial resistance Ri, the specific membrane resistance Rm and the specific "
    "capacitance Cm set three derived constants: the time constant (Rm Cm), the space constant (how far a "
    "steady potential spreads before falling to 37%) and the input resistance of the cable. The space "
    "constant is marked under the cable when it falls within the length shown.\\par "
    "Compare the electrodes: further from the stimulus the response is smaller and slower. Try a thicker "
    "cable, or a larger membrane resistance, and see how far the potential spreads. During a run the cable "
    "is coloured by the potential along it (Edit colour map to change the scale).\\par}";

// The view's tooltip over the drawing.
const char kDrawingTip[] =
    "Green tube represents a section from a long uniform non-spiking dendrite.\r\nThere is a stimulus electrode "
    "at the left, and up to 5 recording electrodes whose positions can be set in the edit boxes, or by dragging "
    "the electrode images along the cable with the mouse.";

using V = CCableSetup;

// The position edits are 32 units wide, so a step of 36 leaves 4 units between neighbours. A wider
// edit needs a wider step.
constexpr int kElectrodeColumn = 36; // dialog units between the electrodes' columns
// Left edge of an electrode's column, counted from 0: E1 is at 160, E2 at 196 and E5 at 160 + 36 *
// 4 = 304. The 24-unit check box starts 4 units further in, which centres it over its 32-unit
// edit. The "mm" label follows the last column at 304 + 35 = 339 and ends at 355, just inside the
// group's right edge at 356. The header's kMmLabelOne repeats the same offset for the first
// column, 160 + 35 = 195, so a change to either number has to be made there too.
constexpr int ColumnX(int i)
{
    return 160 + kElectrodeColumn * i;
}

// The recording group and its "mm" label with only one electrode shown.

constexpr FormControl kControls[] = {
    // Stimulus and Recording.
    {.id = V::IDC_STIMULUS_GROUP, .kind = FormKind::Group, .text = "Stimulus", .rect = {8, 20, 140, 80}},
    {.id = IDL_PULSE1, .kind = FormKind::Static, .text = "Pulse 1", .rect = {64, 32, 38, 8}},
    {.id = IDL_PULSE2, .kind = FormKind::Static, .text = "Pulse 2", .rect = {106, 32, 38, 8}},
    {.id = IDL_AMP, .kind = FormKind::Static, .text = "Amp (nA)", .rect = {14, 46, 48, 8}},
    {.id = V::IDC_AMP1, .kind = FormKind::Edit, .rect = {62, 44, 40, 12}},
    {.id = V::IDC_AMP2, .kind = FormKind::Edit, .rect = {104, 44, 40, 12}},
    {.id = IDL_DURATION, .kind = FormKind::Static, .text = "Duration (ms)", .rect = {14, 64, 48, 8}},
    {.id = V::IDC_DURATION1, .kind = FormKind::Edit, .rect = {62, 62, 40, 12}},
    {.id = V::IDC_DURATION2, .kind = FormKind::Edit, .rect = {104, 62, 40, 12}},
    {.id = IDL_DELAY, .kind = FormKind::Static, .text = "Delay (ms)", .rect = {14, 82, 48, 8}},
    {.id = V::IDC_DELAY1, .kind = FormKind::Edit, .rect = {62, 80, 40, 12}},
    {.id = V::IDC_DELAY2, .kind = FormKind::Edit, .rect = {104, 80, 40, 12}},
    {.id = V::IDC_RECORDING_GROUP,
     .kind = FormKind::Group,
     .text = "Recording electrode positions",
     .rect = {155, 20, 201, 46}},
    {.id = V::IDC_ELECTRODE_ON1,
     .kind = FormKind::Check,
     .text = "E1",
     .tooltip = "Show/hide recording electrode 1",
     .rect = {ColumnX(0) + 4, 31, 24, 10}},
    {.id = V::IDC_ELECTRODE_POS1, .kind = FormKind::Edit, .rect = {ColumnX(0), 46, 32, 12}},
    {.id = V::IDC_ELECTRODE_ON1 + 1,
     .kind = FormKind::Check,
     .text = "E2",
     .tooltip = "Show/hide recording electrode 2",
     .rect = {ColumnX(1) + 4, 31, 24, 10}},
    {.id = V::IDC_ELECTRODE_POS1 + 1, .kind = FormKind::Edit, .rect = {ColumnX(1), 46, 32, 12}},
    {.id = V::IDC_ELECTRODE_ON1 + 2,
     .kind = FormKind::Check,
     .text = "E3",
     .tooltip = "Show/hide recording electrode 3",
     .rect = {ColumnX(2) + 4, 31, 24, 10}},
    {.id = V::IDC_ELECTRODE_POS1 + 2, .kind = FormKind::Edit, .rect = {ColumnX(2), 46, 32, 12}},
    {.id = V::IDC_ELECTRODE_ON1 + 3,
     .kind = FormKind::Check,
     .text = "E4",
     .tooltip = "Show/hide recording electrode 4",
     .rect = {ColumnX(3) + 4, 31, 24, 10}},
    {.id = V::IDC_ELECTRODE_POS1 + 3, .kind = FormKind::Edit, .rect = {ColumnX(3), 46, 32, 12}},
    {.id = V::IDC_ELECTRODE_ON1 + 4,
     .kind = FormKind::Check,
     .text = "E5",
     .tooltip = "Show/hide recording electrode 5",
     .rect = {ColumnX(4) + 4, 31, 24, 10}},
    {.id = V::IDC_ELECTRODE_POS1 + 4, .kind = FormKind::Edit, .rect = {ColumnX(4), 46, 32, 12}},
    {.id = V::IDC_MM_LABEL, .kind = FormKind::Static, .text = "mm", .rect = {ColumnX(4) + 35, 48, 16, 8}},
    {.id = V::IDC_RECORDING_CABLE, .kind = FormKind::Static, .rect = {160, 100, 196, 12}},
    {.id = V::IDC_INJECTED_LABEL,
     .kind = FormKind::Static,
     .text = "current injected at 0 mm",
     .rect = {8, 114, 150, 8}},
    {.id = V::IDC_SPACE_CONST_LEFT, .kind = FormKind::Static, .text = "Space constant", .rect = {165, 118, 54, 8}},
    {.id = V::IDC_SPACE_CONST_BEYOND, .kind = FormKind::Static, .text = "Space constant >>", .rect = {290, 118, 66, 8}},
    {.id = V::IDC_SPACE_CONST_RIGHT, .kind = FormKind::Static, .text = "Space constant", .rect = {302, 118, 54, 8}},
    {.id = IDL_LENGTH, .kind = FormKind::Static, .text = "Length shown", .rect = {240, 132, 56, 8}},
    {.id = V::IDC_CABLE_LENGTH, .kind = FormKind::Edit, .rect = {298, 130, 38, 12}},
    {.id = IDL_LENGTH_UNIT, .kind = FormKind::Static, .text = "mm", .rect = {338, 132, 16, 8}},
    // Dendrite/Axon Structure.
    {.id = IDL_DIAMETER, .kind = FormKind::Static, .text = "Diameter", .rect = {8, 166, 56, 8}},
    {.id = V::IDC_DIAMETER, .kind = FormKind::Edit, .rect = {66, 164, 44, 12}},
    {.id = IDL_DIAMETER_UNIT, .kind = FormKind::Static, .text = "µm", .rect = {112, 166, 34, 8}},
    {.id = IDL_RI, .kind = FormKind::Static, .text = "Ri (axial)", .rect = {8, 182, 56, 8}},
    {.id = V::IDC_RI, .kind = FormKind::Edit, .rect = {66, 180, 44, 12}},
    {.id = IDL_RI_UNIT, .kind = FormKind::Static, .text = "kΩ·cm", .rect = {112, 182, 34, 8}},
    {.id = IDL_RM, .kind = FormKind::Static, .text = "Rm (membrane)", .rect = {8, 198, 56, 8}},
    {.id = V::IDC_RM, .kind = FormKind::Edit, .rect = {66, 196, 44, 12}},
    {.id = IDL_RM_UNIT, .kind = FormKind::Static, .text = "kΩ·cm²", .rect = {112, 198, 34, 8}},
    {.id = IDL_CM, .kind = FormKind::Static, .text = "Cm (membrane)", .rect = {8, 214, 56, 8}},
    {.id = V::IDC_CM, .kind = FormKind::Edit, .rect = {66, 212, 44, 12}},
    {.id = IDL_CM_UNIT, .kind = FormKind::Static, .text = "µF/cm²", .rect = {112, 214, 34, 8}},
    {.id = IDL_TIME_CONST, .kind = FormKind::Static, .text = "Time constant", .rect = {152, 166, 62, 8}},
    {.id = V::IDC_TIME_CONST,
     .kind = FormKind::Edit,
     .tooltip = "Shows time constant (read-only: value determined by user-editable parameters)",
     .rect = {216, 164, 40, 12}},
    {.id = IDL_TIME_CONST_UNIT, .kind = FormKind::Static, .text = "ms", .rect = {258, 166, 16, 8}},
    {.id = IDL_LENGTH_CONST, .kind = FormKind::Static, .text = "Space constant", .rect = {152, 182, 62, 8}},
    {.id = V::IDC_LENGTH_CONST,
     .kind = FormKind::Edit,
     .tooltip = "Shows space (= length) constant (read-only: value determined by user-editable parameters)",
     .rect = {216, 180, 40, 12}},
    {.id = IDL_LENGTH_CONST_UNIT, .kind = FormKind::Static, .text = "mm", .rect = {258, 182, 16, 8}},
    {.id = IDL_INPUT_RES, .kind = FormKind::Static, .text = "Input resistance", .rect = {152, 198, 62, 8}},
    {.id = V::IDC_INPUT_RES,
     .kind = FormKind::Edit,
     .tooltip = "Shows input resistance (read-only: value determined by user-editable parameters)",
     .rect = {216, 196, 40, 12}},
    {.id = IDL_INPUT_RES_UNIT, .kind = FormKind::Static, .text = "MΩ", .rect = {258, 198, 16, 8}},
    {.id = V::IDC_STRUCTURE_AREA, .kind = FormKind::Static, .rect = {278, 154, 78, 100}},
    {.id = V::IDC_STRUCTURE_CABLE, .kind = FormKind::Static, .rect = {284, 186, 64, 32}},
    {.id = V::IDC_START,
     .kind = FormKind::Button,
     .text = "Start",
     .tooltip = "Start an experiment",
     .rect = {8, 232, 56, 16}},
};
// Stops the build when two rows share an id. A clash is easily made, because electrodes 2 to 5 get
// their ids by adding 1 to 4 to a base id and the labels take theirs from a separate enum.
// ControlRect looks a control up by id alone, so it could not tell two such rows apart.
static_assert(HasUniqueIds(kControls));

// Each id also needs a row in kControls, as that row supplies the rectangle; those rows have no
// text. The structure cable frame (284 to 348 across, 186 to 218 down) lies inside the structure
// area (278 to 356, 154 to 254), so the two should be moved together.
const int kHiddenFrames[] = {V::IDC_RECORDING_CABLE, V::IDC_STRUCTURE_AREA, V::IDC_STRUCTURE_CABLE};

// The span refers to the static table itself, so it stays valid for the whole run and takes its
// length from the array. Rows added to the table need no count updated here.
std::span<const FormControl> Controls()
{
    return kControls;
}

// Gives ids rather than rows; a caller gets the place of a frame by passing its id to ControlRect.
std::span<const int> HiddenFrames()
{
    return kHiddenFrames;
}

CRect DluToRect(const DluRect& r)
{
    // The right and bottom edges are converted as positions, instead of converting the width and
    // height and adding them. Edges that agree in dialog units therefore agree in pixels, whatever
    // the rounding. The recording group (155 + 201), the recording cable (160 + 196) and the
    // structure area (278 + 78) all end at 356 and so line up.
    return CRect(DluToPixelsX(r.x), DluToPixelsY(r.y), DluToPixelsX(r.x + r.cx), DluToPixelsY(r.y + r.cy));
}

CRect ControlRect(const QWidget* view, int id)
{
    const QWidget* w = GetDlgItem(view, id);
    // Qt gives geometry relative to the widget's parent, so the result is in view coordinates only
    // for a direct child of the view. It is the place at the time of the call and has to be read
    // again after the control moves.
    return w ? CRect::From(w->geometry()) : CRect();
}

int RoundHalfAway(double v)
{
    // Conversion to int drops the fraction, so half is first added in the direction of the sign:
    // 2.5 becomes 3.0 and gives 3, -2.5 becomes -3.0 and gives -3, and -2.4 becomes -2.9 and gives
    // -2. Adding 0.5 to negatives as well would turn -2.5 into -2. The value must be finite and
    // fit an int, as the conversion is undefined otherwise.
    return int(v < 0 ? v - 0.5 : v + 0.5);
}

} // namespace cableform
