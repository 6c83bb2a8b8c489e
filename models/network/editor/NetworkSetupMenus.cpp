// The network model's own menus: Neuron, Group, Connections, Synapses, Stimulus,
// Drugs/Light, and its item of the View menu. Their commands are the setup view's; when
// each is enabled or checked is NetworkCommandRules.h's.
#include "models/network/editor/NetworkSetupIds.h"
#include "platform/Menu.h"
#include "views/DiagramSetup.h"
#include "views/ModelMenus.h"

namespace {
// Builds the menus as plain values: small functions return one MenuItem or a vector of them, the
// menu functions nest those results, and the two constants at the end hand the finished trees to
// the registration functions under the model number. This happens while the constants are
// initialized, so the functions refer to no document and work from ids, texts and prompts alone.
// Several entries that occur in more than one menu come from a shared function, which keeps their
// id and prompt the same in both places. The functions keep no changing state and build fresh
// items at each call.
constexpr int kNetworkModel = 3;

// Items of both the Neuron and the Group menus.
std::vector<MenuItem> SelectionItems()
{
    // Each call gives a fresh vector, so one menu may move the items out without emptying the
    // other's. Text after a tab is shown as the item's key by the usual menu convention; it is
    // only a label, and nothing here binds the key.
    return {MenuCommand(ID_NET_DUPLICATE_SELECTION, "Duplicate Selection"),
            MenuCommand(ID_NET_DELETE_SELECTION, "Delete Selection\tDEL"),
            MenuCommand(ID_NET_GROUP, "Group\t\tCtrl+G")};
}

// Stands in both the Neuron and the Connections menus, so an item added here turns up in both.
MenuItem NeuromodOutputPopup()
{
    return MenuPopup("Neuromodulator output",
                     {MenuCommand(ID_NET_ADD_NEUROMOD_OUTPUT, "Add"), MenuCommand(ID_NET_DELETE_NEUROMOD_OUTPUT, "Del"),
                      MenuCommand(ID_NET_DELETE_ALL_NEUROMOD_OUTPUTS, "Del all")});
}

// The Connections menu has a Randomize popup of its own for the connexion strength. The each-run
// switches for parameters, strength and matrices are three separate ids, so a change to one must
// not be wired to another.
MenuItem RandomizePropertiesPopup()
{
    return MenuPopup("Randomize properties",
                     {MenuCommand(ID_NET_CONFIGURE_RANDOMIZATION, "Configure randomization"),
                      MenuCommand(ID_NET_USE_RANDOM_PARAMS, "Use random parameters"),
                      MenuCommand(ID_NET_PARAMS_EACH_RUN, "Change parameters each run"),
                      MenuCommand(ID_NET_LIST_RANDOMIZED_PARAMS, "List randomized parameters")});
}

// An item with its status-bar prompt.
MenuItem Prompted(MenuItem item, const char* prompt)
{
    // The prompts are read as UTF-8 since they are not all plain ASCII: the one for surface
    // scaling holds the superscript of cm², which is two bytes in UTF-8 and would come out as two
    // wrong characters if read as Latin-1.
    item.prompt = QString::fromUtf8(prompt);
    // The item came in by value, so the prompt was set on this function's own copy, and the return
    // moves that copy out.
    return item;
}

// Shorthand for wrapping MenuCommand in Prompted, for lists where many items have a prompt; the
// result is the same as spelling out both calls.
MenuItem PromptedCommand(UINT id, const char* text, const char* prompt)
{
    return Prompted(MenuCommand(id, text), prompt);
}

// Linking has two ids and unlinking three, the extra one being for all compartments at once. The
// separator sets the report apart, which by its prompt lists values and links nothing.
MenuItem CompartmentalModelPopup()
{
    return MenuPopup("Compartmental model",
                     {PromptedCommand(ID_NET_LINK_TWO_NEURONS, "Link 2 neurons",
                                      "Link 2 neurons to make them compartments within a neuron"),
                      PromptedCommand(ID_NET_LINK_SELECTED_NEURONS, "Link selected neurons",
                                      "Link selected neurons in order to make them compartments within a neuron"),
                      PromptedCommand(ID_NET_UNLINK_COMPARTMENT, "Unlink compartment",
                                      "Un-link a compartment to make it a separate neuron"),
                      PromptedCommand(ID_NET_UNLINK_SELECTED_COMPARTMENTS, "Unlink selected compartments",
                                      "Unlink selected compartments to make separate neurons"),
                      PromptedCommand(ID_NET_UNLINK_ALL_COMPARTMENTS, "Unlink all compartments",
                                      "Unlink all compartments to make separate neurons"),
                      Separator(),
                      PromptedCommand(ID_NET_REPORT_RC, "Report RC parameters",
                                      "List the RC properties of the compartmental model(s)")});
}

// Neuron > File and Neuron > Clipboard.
std::vector<MenuItem> NeuronFileItems()
{
    // Opens with a separator because NeuronMenu appends these items after Re-Number, and without
    // it File would join the block above. A menu that began with these items would start with a
    // stray line.
    return {
        Separator(),
        MenuPopup("File", {MenuCommand(ID_NET_CTX_LOAD_NEURON, "Load"), MenuCommand(ID_NET_CTX_SAVE_NEURON, "Save")}),
        MenuPopup("Clipboard", {MenuCommand(ID_NET_CTX_COPY_NEURON, "Copy neuron"),
                                MenuCommand(ID_NET_CTX_PASTE_NEURON, "Paste neuron"),
                                MenuCommand(ID_NET_COPY_DESCRIPTIONS, "Copy descriptions"),
                                MenuCommand(ID_NET_PASTE_DESCRIPTIONS, "Paste descriptions"),
                                MenuCommand(ID_NET_CTX_COPY_SELECTED_CIRCUIT, "Copy selected circuit"),
                                MenuCommand(ID_NET_CTX_PASTE_CIRCUIT, "Paste circuit")})};
}

// File > Export parameters as text: each report to a file and to the clipboard.
MenuItem ExportReportsPopup()
{
    // One row makes two menu items: the same text goes into both popups, each time with a
    // different command id.
    struct Report {
        UINT toFile;
        UINT toClipboard;
        const char* text;
    };
    // The order of the rows is the order of the items in both popups. A new report needs all three
    // members: a row left short still compiles, with the missing id zero or the missing text null.
    static const Report kReports[] = {
        {ID_NET_EXPORT_WHOLE_FILE, ID_NET_EXPORT_WHOLE_CLIPBOARD, "Whole circuit"},
        {ID_NET_EXPORT_NEURONS_FILE, ID_NET_EXPORT_NEURONS_CLIPBOARD, "All neurons/compartments"},
        {ID_NET_EXPORT_NEURON_FILE, ID_NET_EXPORT_NEURON_CLIPBOARD, "Single neuron/compartment"},
        {ID_NET_EXPORT_LINK_MAP_FILE, ID_NET_EXPORT_LINK_MAP_CLIPBOARD, "Compartment link map"},
        {ID_NET_EXPORT_CX_FILE, ID_NET_EXPORT_CX_CLIPBOARD, "Connections"},
        {ID_NET_EXPORT_SPIKING_FILE, ID_NET_EXPORT_SPIKING_CLIPBOARD, "Spiking chemical synapses (used)"},
        {ID_NET_EXPORT_NONSPIKING_FILE, ID_NET_EXPORT_NONSPIKING_CLIPBOARD, "Non-spiking chemical synapses (used)"},
        {ID_NET_EXPORT_ELECTRICAL_FILE, ID_NET_EXPORT_ELECTRICAL_CLIPBOARD, "Electrical synapses (used)"},
        {ID_NET_EXPORT_NEUROMOD_FILE, ID_NET_EXPORT_NEUROMOD_CLIPBOARD, "Neuromodulators (used)"},
        {ID_NET_EXPORT_STIMULI_FILE, ID_NET_EXPORT_STIMULI_CLIPBOARD, "External stimuli"},
        {ID_NET_EXPORT_DRUGS_FILE, ID_NET_EXPORT_DRUGS_CLIPBOARD, "Drugs/Light"},
    };
    // One loop fills both vectors in step, so a report has the same position in either popup; the
    // eleven rows give eleven items in each.
    std::vector<MenuItem> toFile;
    std::vector<MenuItem> toClipboard;
    for (const Report& r : kReports) {
        toFile.push_back(MenuCommand(r.toFile, r.text));
        toClipboard.push_back(MenuCommand(r.toClipboard, r.text));
    }
    // Both vectors are moved into their popups and must not be used after this.
    return MenuPopup("Export parameters as text",
                     {MenuPopup("To File", std::move(toFile)), MenuPopup("To Clipboard", std::move(toClipboard))});
}

// Starts from a literal list and appends the rest, because the shared items come as vectors and a
// vector cannot be spliced into a braced list.
MenuItem NeuronMenu()
{
    // The elements of a braced list are const, so the vector copies each item, nested popups
    // included. MenuItem must therefore stay copyable.
    std::vector<MenuItem> items = {
        MenuCommand(ID_NET_ADD_NEURON, "Add"),
        MenuPopup("Multi add...", {MenuCommand(ID_NET_MULTI_ADD_AUTOARRANGE, "Autoarrange"),
                                   MenuCommand(ID_NET_MULTI_ADD_PLACEABLE, "Placeable")}),
        MenuCommand(ID_NET_NEURON_MATRIX, "Matrix"),
        MenuCommand(ID_NET_DELETE_NEURON, "Delete"),
        MenuCommand(ID_NET_MULTI_DELETE_NEURONS, "Multi-delete"),
        MenuCommand(ID_NET_DELETE_ALL_NEURONS, "Delete all"),
        Separator(),
        MenuCommand(ID_NET_ZAP, "Zap"),
        MenuCommand(ID_NET_UNZAP, "Un-zap"),
        MenuCommand(ID_NET_TONIC_INPUT, "Tonic input"),
        MenuCommand(ID_NET_EDIT_NEURON_PROPS, "Edit properties"),
        MenuPopup("Colours", {MenuCommand(ID_NET_COLOUR_FROM_VOLTAGE, "Colour from Voltage"),
                              MenuCommand(ID_NET_EDIT_COLOUR_MAP, "Edit colour : v, g  map"),
                              MenuCommand(ID_NET_AUTO_COLOUR, "Auto colour")}),
        NeuromodOutputPopup(),
        RandomizePropertiesPopup(),
        CompartmentalModelPopup(),
        Separator(),
        MenuCommand(ID_NET_SELECT_NEURONS, "Select Neurons"),
        MenuCommand(ID_NET_UNSELECT_ALL, "UnSelect All"),
    };
    // The range expression keeps the temporary vector alive until the loop ends, so its items can
    // be moved out by reference.
    for (MenuItem& item : SelectionItems())
        items.push_back(std::move(item));
    // Added here and not in the list above, so that it comes after the shared selection items and
    // before File and Clipboard.
    items.push_back(MenuCommand(ID_NET_RENUMBER, "Re-Number"));
    for (MenuItem& item : NeuronFileItems())
        items.push_back(std::move(item));
    return MenuPopup("Neuron", std::move(items));
}

// Works the other way round from NeuronMenu: the shared selection items come first and the group's
// own commands are appended to them.
MenuItem GroupMenu()
{
    std::vector<MenuItem> items = SelectionItems();
    // The loop variable is a copy on purpose: the list's elements are const, so a plain reference
    // would not compile, while the copy can be moved into the vector.
    for (MenuItem item :
         {Separator(), MenuCommand(ID_NET_VIEW_GROUP_CIRCUIT, "View Group Circuit"),
          MenuCommand(ID_NET_UNGROUP, "Un-Group\tCtrl+U"), MenuCommand(ID_NET_DELETE_GROUP, "Delete Group"),
          MenuCommand(ID_NET_SET_GROUP_SIZE, "Set Group Size"),
          MenuCommand(ID_NET_SET_ALL_GROUPS_SAME_SIZE, "Set All Groups Same Size"),
          MenuCommand(ID_NET_GROUP_PROPERTIES, "Group Properties"),
          MenuCommand(ID_NET_SHOW_GROUP_DESCRIPTION, "Show Group Description"), Separator(),
          MenuPopup("Clipboard", {MenuCommand(ID_NET_CTX_COPY_GROUP, "Copy group"),
                                  MenuCommand(ID_NET_CTX_PASTE_GROUP, "Paste group")})})
        items.push_back(std::move(item));
    return MenuPopup("Group", std::move(items));
}

// The commands on the connexions as a whole; "Hide all" is "connexions" in View.
MenuItem HideAllCxItem(const char* text)
{
    // Only the text varies with the caller. Both items send the same id, so either of them runs
    // ToggleHideAllCx, and choosing it again shows the connexions again.
    return Prompted(MenuCommand(ID_NET_HIDE_ALL_CX, text),
                    "Hide all connections (to prevent obscuring neurons; same as Configure option)");
}

// A toggle like the item above, and also in both the Connections and the View menus; a new prompt
// or text here changes both.
MenuItem HideElectricalCxItem()
{
    return Prompted(MenuCommand(ID_NET_HIDE_ELECTRICAL_CX, "Hide electrical connections"),
                    "Hide just electrical connections (useful for compartmental models)");
}

// Unlike the hide items this is no switch: the command edits the circuit once, and choosing it
// again does not bring the bends back.
MenuItem StraightenAllCxItem()
{
    return Prompted(MenuCommand(ID_NET_STRAIGHTEN_ALL_CX, "Straighten all lines"),
                    "Make all source-target connection lines straight");
}

// The prompt tells how the mode ends, so it must match MultiDeleteConnexions, which arms itself
// again after each deletion and stops at a click that hits no connexion.
MenuItem MultiDeleteCxItem()
{
    return Prompted(MenuCommand(ID_NET_MULTI_DELETE_CX, "Multi-delete"),
                    "Delete multiple connections by clicking them (miss/right-click/ESC = cancel)");
}

// The four commands differ in when they act. Re-randomizing and deleting change the circuit at
// once and defining does so through its dialog, while the each-run item only flips
// m_bMatricesEachRun and marks the document modified.
MenuItem MatrixPopup()
{
    return MenuPopup(
        "Matrix", {Prompted(MenuCommand(ID_NET_DEFINE_MATRIX, "Define connections"),
                            "Make a matrix of connections between specified sets of neurons"),
                   Prompted(MenuCommand(ID_NET_RERANDOMIZE_MATRICES, "Re-randomize connections"),
                            "Re-randomize connections within the matrix"),
                   Prompted(MenuCommand(ID_NET_MATRICES_EACH_RUN, "Change each run"),
                            "Re-randomize connections within the matrix with each run"),
                   Prompted(MenuCommand(ID_NET_DELETE_ALL_MATRICES, "Delete all"), "Delete all connection matrices")});
}

// Used by the Connections menu alone, whereas the two other hide items are in View as well.
MenuItem HideSpecificCxItem()
{
    return Prompted(MenuCommand(ID_NET_HIDE_SPECIFIC_CX, "Hide specific connections"),
                    "Hide connections made by specific synapse types");
}

// The separators make three blocks: adding and deleting connexions, then matrices, visibility and
// straightening, then neuromodulator output, random strength and the clipboard. A new item belongs
// in the block of its kind.
MenuItem ConnectionsMenu()
{
    return MenuPopup(
        "Connections",
        {MenuCommand(ID_NET_ADD_CX, "Add"), MenuCommand(ID_NET_MULTI_ADD_CX, "Multi add"),
         MenuCommand(ID_NET_CHAIN_CX, "Chain"), MenuCommand(ID_NET_CX_PROPERTIES, "Properties"),
         MenuCommand(ID_NET_DELETE_CX, "Delete"), MenuCommand(ID_NET_DELETE_ALL_CX, "Delete all"), MultiDeleteCxItem(),
         Separator(), MatrixPopup(), HideAllCxItem("Hide all connections"), HideElectricalCxItem(),
         HideSpecificCxItem(), StraightenAllCxItem(), Separator(), NeuromodOutputPopup(),
         MenuPopup("Randomize", {MenuCommand(ID_NET_SPECIFY_RANDOM_STRENGTH, "Specify random strength"),
                                 MenuCommand(ID_NET_USE_RANDOM_STRENGTH, "Use random strength"),
                                 MenuCommand(ID_NET_STRENGTH_EACH_RUN, "Change strength each run")}),
         MenuPopup("Clipboard", {MenuCommand(ID_NET_COPY_CX, "Copy"), MenuCommand(ID_NET_PASTE_CX, "Paste")})});
}

// Copying has an id for each of the four synapse types but pasting has just one, so the menu
// itself does not say which type a paste brings in. The colour map item sends the same id as the
// one in the Neuron menu.
MenuItem SynapsesMenu()
{
    return MenuPopup(
        "Synapses",
        {PromptedCommand(ID_NET_SPIKING_TYPES, "Spiking chemical", "Show/edit spiking chemical synapse properties"),
         PromptedCommand(ID_NET_NONSPIKING_TYPES, "Non-spiking chemical",
                         "Show/edit non-spiking chemical synapse properties"),
         MenuCommand(ID_NET_ELECTRICAL_TYPES, "Electrical"), MenuCommand(ID_NET_NEUROMOD_TYPES, "Neuromodulator"),
         Separator(),
         MenuPopup("Colours", {MenuCommand(ID_NET_SYNAPSE_COLOUR_FROM_STRENGTH, "Synapse colour from strength"),
                               MenuCommand(ID_NET_EDIT_COLOUR_MAP, "Edit colour map")}),
         MenuPopup("Clipboard", {MenuCommand(ID_NET_COPY_SPIKING_TYPES, "Copy spiking chemical"),
                                 MenuCommand(ID_NET_COPY_NONSPIKING_TYPES, "Copy non-spiking chemical"),
                                 MenuCommand(ID_NET_COPY_ELECTRICAL_TYPES, "Copy electrical"),
                                 MenuCommand(ID_NET_COPY_NEUROMOD_TYPES, "Copy neuromodulator"),
                                 MenuCommand(ID_NET_PASTE_TYPES, "Paste")})});
}

// The constant exists for its initializer, which registers the popups before any code could ask
// for them by name; it is never read, hence maybe_unused. In a static library the linker may leave
// out an object file that nothing refers to, and these menus would then be missing.
[[maybe_unused]] const bool kNetworkPopups = RegisterModelPopups(
    kNetworkModel,
    {NeuronMenu(), GroupMenu(), ConnectionsMenu(), SynapsesMenu(),
     MenuPopup("Stimulus", {MenuCommand(ID_NET_ADD_STIM, "Add"), MenuCommand(ID_NET_DELETE_STIM, "Delete"),
                            MenuCommand(ID_NET_DELETE_ALL_STIM, "Delete all"),
                            MenuCommand(ID_NET_SHOW_STIM_BOX, "Show box in View")}),
     MenuPopup("Drugs/Light", {MenuCommand(ID_NET_DEFINE_DRUGS, "Define"),
                               MenuCommand(ID_NET_DRUG_TIMING, "Timed application and strength")}),
     MenuPopup("View", {Separator(), MenuCommand(ID_NET_ARRANGE_NEURONS, "Arrange neurons"),
                        MenuPopup("Time units", {MenuCommand(ID_NET_TIME_UNITS_MS, "milliseconds"),
                                                 MenuCommand(ID_NET_TIME_UNITS_S, "seconds")}),
                        CDiagramSetup::LayoutAreaPopup(), HideAllCxItem("Hide all connexions"), HideElectricalCxItem(),
                        StraightenAllCxItem()}),
     MenuPopup("Options",
               {MenuCommand(ID_NET_CONFIGURE_VIEW, "&Configure view..."), MenuCommand(ID_NET_SET_PUZZLE, "&Set puzzle"),
                PromptedCommand(ID_NET_SURFACE_SCALING, "Surface scaling helper",
                                "Convert parameters between absolute values and specific unit area (cm²) values")})});
// Registered apart from the popups because this one belongs inside the File menu. Within one
// source file such constants are initialized in the order they are defined, so this call comes
// after the one for the popups.
[[maybe_unused]] const bool kNetworkFileItems = RegisterModelFileItems(kNetworkModel, {ExportReportsPopup()});
} // namespace
