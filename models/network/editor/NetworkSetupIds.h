// The command IDs of the network setup view's menus and of its context menu. An item that
// sits in two menus (Neuron and Group, Neuron and Connections, Neuron > Colours and
// Synapses > Colours) is one command.
#pragma once

#include "platform/Types.h"

enum NetworkSetupCommand : UINT {
    // Neuron.
    ID_NET_ADD_NEURON = 32782,
    ID_NET_MULTI_ADD_AUTOARRANGE = 32872,
    ID_NET_MULTI_ADD_PLACEABLE = 32958,
    ID_NET_NEURON_MATRIX = 32947,
    ID_NET_DELETE_NEURON = 32910,
    ID_NET_MULTI_DELETE_NEURONS = 33168,
    ID_NET_DELETE_ALL_NEURONS = 32911,
    ID_NET_ZAP = 32951,
    ID_NET_UNZAP = 32915,
    ID_NET_TONIC_INPUT = 32946,
    ID_NET_EDIT_NEURON_PROPS = 32925,
    ID_NET_COLOUR_FROM_VOLTAGE = 32954,
    ID_NET_EDIT_COLOUR_MAP = 32955,
    ID_NET_SELECT_NEURONS = 33012,
    ID_NET_UNSELECT_ALL = 33013,
    ID_NET_DUPLICATE_SELECTION = 33014,
    ID_NET_DELETE_SELECTION = 33015,
    ID_NET_GROUP = 33006,
    ID_NET_RENUMBER = 32980,
    // Neuron > Clipboard: the neuron descriptions as text. ("Load", "Save", "Copy neuron",
    // "Paste neuron", "Copy selected circuit", "Paste circuit" of Neuron > File and Neuron >
    // Clipboard, and "Copy group", "Paste group" of Group > Clipboard, are the context
    // menu's commands of the same names: from the menu bar they pick their target.)
    ID_NET_COPY_DESCRIPTIONS = 58220,
    ID_NET_PASTE_DESCRIPTIONS = 58221,
    ID_NET_AUTO_COLOUR = 58100,
    // Group.
    ID_NET_VIEW_GROUP_CIRCUIT = 33011,
    ID_NET_UNGROUP = 33007,
    ID_NET_DELETE_GROUP = 33008,
    ID_NET_SET_GROUP_SIZE = 33009,
    ID_NET_SET_ALL_GROUPS_SAME_SIZE = 33010,
    ID_NET_GROUP_PROPERTIES = 33004,
    ID_NET_SHOW_GROUP_DESCRIPTION = 32999,
    // Connections.
    ID_NET_ADD_CX = 32957,
    ID_NET_MULTI_ADD_CX = 32961,
    ID_NET_CHAIN_CX = 33021,
    ID_NET_CX_PROPERTIES = 32963,
    ID_NET_DELETE_CX = 32959,
    ID_NET_DELETE_ALL_CX = 32960,
    ID_NET_ADD_NEUROMOD_OUTPUT = 33276,
    ID_NET_SPECIFY_RANDOM_STRENGTH = 33025,
    ID_NET_USE_RANDOM_STRENGTH = 33026,
    ID_NET_STRENGTH_EACH_RUN = 33027,
    // Connections > Matrix, the connexions shown by type, straight lines, multi-delete
    // ("Hide all", "Hide electrical" and "Straighten all lines" also in View).
    ID_NET_DEFINE_MATRIX = 58160,
    ID_NET_RERANDOMIZE_MATRICES = 58161,
    ID_NET_MATRICES_EACH_RUN = 58162,
    ID_NET_DELETE_ALL_MATRICES = 58163,
    ID_NET_HIDE_ALL_CX = 58164,
    ID_NET_HIDE_ELECTRICAL_CX = 58165,
    ID_NET_HIDE_SPECIFIC_CX = 58166,
    ID_NET_STRAIGHTEN_ALL_CX = 58167,
    ID_NET_MULTI_DELETE_CX = 58168,
    ID_NET_COPY_CX = 32887,
    ID_NET_PASTE_CX = 32889,
    // File > Export parameters as text > To File / To Clipboard > "Connections".
    ID_NET_EXPORT_CX_FILE = 33232,
    ID_NET_EXPORT_CX_CLIPBOARD = 33250,
    // The other reports of File > Export parameters as text, each to a file and to the
    // clipboard ("Drugs/Light" is below).
    ID_NET_EXPORT_WHOLE_FILE = 58222,
    ID_NET_EXPORT_WHOLE_CLIPBOARD = 58223,
    ID_NET_EXPORT_NEURONS_FILE = 58224,
    ID_NET_EXPORT_NEURONS_CLIPBOARD = 58225,
    ID_NET_EXPORT_NEURON_FILE = 58226,
    ID_NET_EXPORT_NEURON_CLIPBOARD = 58227,
    ID_NET_EXPORT_LINK_MAP_FILE = 58228,
    ID_NET_EXPORT_LINK_MAP_CLIPBOARD = 58229,
    ID_NET_EXPORT_SPIKING_FILE = 58230,
    ID_NET_EXPORT_SPIKING_CLIPBOARD = 58231,
    ID_NET_EXPORT_NONSPIKING_FILE = 58232,
    ID_NET_EXPORT_NONSPIKING_CLIPBOARD = 58233,
    ID_NET_EXPORT_ELECTRICAL_FILE = 58234,
    ID_NET_EXPORT_ELECTRICAL_CLIPBOARD = 58235,
    ID_NET_EXPORT_NEUROMOD_FILE = 58236,
    ID_NET_EXPORT_NEUROMOD_CLIPBOARD = 58237,
    ID_NET_EXPORT_STIMULI_FILE = 58238,
    ID_NET_EXPORT_STIMULI_CLIPBOARD = 58239,
    // Synapses.
    ID_NET_SPIKING_TYPES = 32942,
    ID_NET_NONSPIKING_TYPES = 32922,
    ID_NET_ELECTRICAL_TYPES = 32923,
    ID_NET_NEUROMOD_TYPES = 33282,
    ID_NET_SYNAPSE_COLOUR_FROM_STRENGTH = 32956,
    // Stimulus ("Add": a stimulus on the neuron the user draws from).
    ID_NET_ADD_STIM = 58137,
    ID_NET_DELETE_STIM = 32949,
    ID_NET_DELETE_ALL_STIM = 32950,
    // Drugs/Light, and its two text exports.
    ID_NET_DEFINE_DRUGS = 32924,
    ID_NET_DRUG_TIMING = 33222,
    ID_NET_EXPORT_DRUGS_FILE = 33299,
    ID_NET_EXPORT_DRUGS_CLIPBOARD = 33300,
    // View ("Circuit area" holds the diagram view's layout-area commands).
    ID_NET_ARRANGE_NEURONS = 32898,
    // Options (the shared menu's items).
    ID_NET_CONFIGURE_VIEW = 32855,
    ID_NET_SET_PUZZLE = 32823,

    // Stimulus > "Show box in View"; View > Time units; Neuron > Randomize properties;
    // the neuromodulator outputs' "Del" and "Del all"; Neuron > Compartmental model;
    // Options > "Surface scaling helper".
    ID_NET_SHOW_STIM_BOX = 58120,
    ID_NET_TIME_UNITS_MS = 58121,
    ID_NET_TIME_UNITS_S = 58122,
    ID_NET_CONFIGURE_RANDOMIZATION = 58123,
    ID_NET_USE_RANDOM_PARAMS = 58124,
    ID_NET_PARAMS_EACH_RUN = 58125,
    ID_NET_DELETE_NEUROMOD_OUTPUT = 58126,
    ID_NET_DELETE_ALL_NEUROMOD_OUTPUTS = 58127,
    ID_NET_LINK_TWO_NEURONS = 58128,
    ID_NET_LINK_SELECTED_NEURONS = 58129,
    ID_NET_UNLINK_COMPARTMENT = 58130,
    ID_NET_UNLINK_SELECTED_COMPARTMENTS = 58131,
    ID_NET_UNLINK_ALL_COMPARTMENTS = 58132,
    ID_NET_REPORT_RC = 58133,
    ID_NET_SURFACE_SCALING = 58134,

    // The context menu's, on what was under the right click.
    ID_NET_CTX_ADD_NEURON = 346,
    ID_NET_CTX_LOAD_NEURON = 32941,
    ID_NET_CTX_NEURON_PROPERTIES = 32832,
    ID_NET_CTX_DELETE_NEURON = 32831,
    ID_NET_CTX_ADD_STIM = 32964,
    ID_NET_CTX_TONIC_INPUT = 32966,
    ID_NET_CTX_ZAP = 32965,
    ID_NET_CTX_SAVE_NEURON = 32935,
    ID_NET_CTX_COPY_NEURON = 33155,
    ID_NET_CTX_EDIT_CX = 32967,
    ID_NET_CTX_DELETE_CX = 32968,
    ID_NET_CTX_STRAIGHTEN_CX = 58028,
    ID_NET_CTX_DELETE_CX_NODE = 58029,
    ID_NET_CTX_DELETE_STIM = 32970,
    ID_NET_CTX_DELETE_GROUP_AND_CONTENTS = 58040,
    ID_NET_CTX_COPY_GROUP = 58041,
    ID_NET_CTX_ADD_NEUROMOD_OUTPUT = 58042,
    ID_NET_CTX_COPY_SELECTED_CIRCUIT = 58043,
    ID_NET_CTX_PASTE_NEURON = 58044,
    ID_NET_CTX_UNLINK_COMPARTMENT = 58045,
    ID_NET_CTX_UNLINK_ALL_COMPARTMENTS = 58046,
    ID_NET_CTX_UNLINK_SELECTED_COMPARTMENTS = 58047,
    ID_NET_CTX_DESELECT_NEURON = 58048,
    ID_NET_CTX_DELETE_NEUROMOD_OUTPUT = 58049,
    ID_NET_CTX_PASTE_CIRCUIT = 58050,
    ID_NET_CTX_PASTE_GROUP = 58051,
    // A double-click on a neuromodulator marker: its modulator and source neuron edited.
    ID_NET_EDIT_NEUROMOD_MARKER = 58240,
    // Synapses > Clipboard: one table copied as text, a table pasted; Neuron > Randomize
    // properties > "List randomized parameters".
    ID_NET_COPY_SPIKING_TYPES = 58260,
    ID_NET_COPY_NONSPIKING_TYPES = 58261,
    ID_NET_COPY_ELECTRICAL_TYPES = 58262,
    ID_NET_COPY_NEUROMOD_TYPES = 58263,
    ID_NET_PASTE_TYPES = 58264,
    ID_NET_LIST_RANDOMIZED_PARAMS = 58265,
    // "Ungroup", "Properties" and "View group circuit" of a group are the Group menu's
    // ID_NET_UNGROUP, ID_NET_GROUP_PROPERTIES and ID_NET_VIEW_GROUP_CIRCUIT.
};
