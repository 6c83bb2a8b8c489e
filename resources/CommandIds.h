// Command ids of menus and toolbars.
#pragma once

#include "modelbase/AppState.h" // the "Model" menu commands

enum CommandId : unsigned {
    // The framework's standard commands.
    ID_FILE_NEW = 57600,
    ID_FILE_OPEN = 57601,
    ID_FILE_SAVE = 57603,
    ID_FILE_SAVE_AS = 57604,
    ID_FILE_MRU_FILE1 = 57616, // ... + 9
    ID_EDIT_COPY = 57634,
    ID_EDIT_CUT = 57635,
    ID_EDIT_PASTE = 57637,
    ID_EDIT_UNDO = 57643,
    ID_HELP = 57670,
    ID_APP_ABOUT = 57664,
    ID_APP_EXIT = 57665,

    // Document.
    ID_SET_PASSWORD = 32792,
    ID_RESET = 32856,
    ID_LOAD_NOTES = 32879,
    ID_SAVE_NOTES = 32880,
    ID_SLOWDOWN = 33055,
    ID_SLOWDOWN_LABEL = 33056,
    ID_RESTORE_POINT_SAVE = 33302,
    ID_RESTORE_POINT_VIEW = 33304,
    ID_RESTORE_POINT_CLEAR = 33306,

    // The cable setup view's colour map of the running profile.
    ID_CABLE_EDIT_COLOUR_MAP = 33058,

    // Frame.
    ID_RESET_WINDOW_LAYOUT = 32929,
    ID_USER_EQN_CALC = 33292,

    // Application commands whose ids are ours.
    ID_FILE_OPEN_LEGACY = 34001,
    ID_DISCLAIMER = 34002,
    ID_SAVE_LAYOUT_ON_EXIT = 34003,
    // The shared "Copy" pop-up menu of the views' copy buttons.
    ID_COPY_IMAGE = 34004,
    ID_COPY_TEXT = 34005,
    ID_SAVE_IMAGE = 34006,
    ID_SAVE_TEXT = 34007,
};
