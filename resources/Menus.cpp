/*
 * Builds the menu bar of each model from shared base menus, the flags in its ModelInfo and the
 * extra items the model supplies. BuildModelMenu makes the base menus, lets AddModelItems extend
 * them, merges the model's own file items and popups, and then fixes the order of the bar.
 * ModelMenu does this for all models on its first call and afterwards hands out references to the
 * stored result. Several insertions count positions from the end of the File menu, so its last
 * entries and those insertions must change together.
 */
#include "resources/Menus.h"

#include "modelbase/AppState.h"
#include "resources/CommandIds.h"
#include "scope/ScopeView.h"
#include "views/BaseView.h"
#include "views/ModelMenus.h"

#include <algorithm>

namespace {
// The text may hold "&" before the access key and a tab before the shortcut; it is stored as
// given. The empty braces are the child items, which a plain command lacks.
MenuItem Item(unsigned id, const char* text, const char* prompt = "")
{
    return MenuItem{id, QString::fromUtf8(text), {}, QString::fromUtf8(prompt)};
}

// Id 0 goes with an entry that carries child items instead of a command.
MenuItem Popup(const char* text, std::vector<MenuItem> items)
{
    return MenuItem{0, QString::fromUtf8(text), std::move(items), {}};
}

// The ten recent-file entries; the application fills in their texts.
MenuItem RecentFileItems()
{
    std::vector<MenuItem> items;
    // The ids run without a gap from 57616 to 57625, so no other command may take a number in that
    // range.
    for (unsigned i = 0; i < 10; ++i)
        items.push_back(Item(ID_FILE_MRU_FILE1 + i, "Recent File"));
    // The ten entries are wrapped in one item with an empty text. They therefore count as a single
    // entry of the File menu, which the insertions at end() - 3 rely on.
    return MenuItem{0, QString(), std::move(items), {}};
}

// The last three entries must stay the recent files, a separator and Exit. AddModelItems and
// BuildModelMenu insert at end() - 3, which is the recent-files entry; another item added at the
// end would shift their insertions to the wrong place.
MenuItem FileMenu()
{
    return Popup("&File", {
                              Item(ID_FILE_NEW, "&New\tCtrl+N"),
                              Item(ID_FILE_OPEN, "&Open...\tCtrl+O"),
                              Item(ID_FILE_OPEN_LEGACY, "Open &legacy file (*.kvt)"),
                              Item(ID_FILE_SAVE, "&Save\tCtrl+S"),
                              Item(ID_FILE_SAVE_AS, "Save &As..."),
                              Separator(),
                              Item(ID_LOAD_NOTES, "Load Notes from RTF file"),
                              Item(ID_SAVE_NOTES, "Save Notes as RTF file"),
                              Item(CBaseSetup::ID_SAVE_SETUP_IMAGE, "Save Setup (image) to file"),
                              Separator(),
                              Popup("Restore points",
                                    {
                                        Item(ID_RESTORE_POINT_SAVE, "Save"),
                                        Item(ID_RESTORE_POINT_VIEW, "View/Restore"),
                                        Item(ID_RESTORE_POINT_CLEAR, "Clear"),
                                    }),
                              Separator(),
                              Item(ID_RESET, "Reset"),
                              Separator(),
                              RecentFileItems(),
                              Separator(),
                              Item(ID_APP_EXIT, "E&xit"),
                          });
}

MenuItem ModelsMenu()
{
    std::vector<MenuItem> items;
    // Takes id and text from the model table, so a model added there appears here without a change
    // to this function.
    for (int m = 0; m < kModelCount; ++m)
        items.push_back(Item(GetModelInfo(m).commandId, GetModelInfo(m).menuText));
    return Popup("Model", std::move(items));
}

MenuItem EditMenu()
{
    // AddModelItems appends the copy and save commands of the views after Paste, starting with a
    // separator of its own.
    return Popup("&Edit", {
                              Item(ID_EDIT_UNDO, "&Undo\tCtrl+Z"),
                              Separator(),
                              Item(ID_EDIT_CUT, "Cu&t\tCtrl+X"),
                              Item(ID_EDIT_COPY, "&Copy\tCtrl+C"),
                              Item(ID_EDIT_PASTE, "&Paste\tCtrl+V"),
                          });
}

MenuItem ViewMenu()
{
    return Popup("&View",
                 {
                     Item(ID_RESET_WINDOW_LAYOUT, "Reset Window Layout", "Reset the layout to the starting state."),
                     Item(ID_USER_EQN_CALC, "User equation calculator", "Calculate result of a user equation"),
                 });
}

// The cursors of the scope views. The items "at the mouse position" act where the scope was
// last right-clicked.
MenuItem CursorsMenu()
{
    using V = CScopeView;
    return Popup(
        "Cursors",
        {
            Popup("Vertical", {Item(V::ID_VERT_CURSOR_ADD, "Add"), Item(V::ID_VERT_CURSOR_DELETE, "Delete"),
                               Item(V::ID_VERT_CURSOR_DELETE_ALL, "Delete all"), Item(V::ID_VERT_COUPLE, "Couple")}),
            Popup("Horizontal", {Item(V::ID_HORZ_CURSOR_ADD, "Add"), Item(V::ID_HORZ_CURSOR_DELETE, "Delete"),
                                 Item(V::ID_HORZ_CURSOR_DELETE_ALL, "Delete all"), Item(V::ID_HORZ_COUPLE, "Couple")}),
            Item(V::ID_CURSORS_DELETE_ALL, "Delete all"),
            Separator(),
            Item(V::ID_COUPLE_CURSORS, "Couple cursors"),
            Item(V::ID_UNCOUPLE_CURSORS, "Uncouple cursors"),
            Separator(),
            Item(V::ID_SHOW_TIME, "Show time"),
            Item(V::ID_SHOW_VALUE, "Show value"),
            Item(V::ID_RESET_TIME_POSITION, "Reset time position"),
            Item(V::ID_RESET_VALUE_POSITION, "Reset value position"),
            Separator(),
            Item(V::ID_VERT_CURSOR_ADD_PT, "vert cursor add pt"),
            Item(V::ID_VERT_CURSOR_DEL_PT, "vert cursor del pt"),
            Item(V::ID_HORZ_CURSOR_ADD_PT, "horz cursor add pt"),
            Item(V::ID_HORZ_CURSOR_DEL_PT, "horz cursor del pt"),
            Item(V::ID_COPY_MOUSE_VALUES, "copy mouse position values"),
        });
}

// The scope views' own items of the View menu: cursors and trace labels.
std::vector<MenuItem> ScopeViewItems()
{
    using V = CScopeView;
    // Starts with a separator because the list is appended to the View menu's existing items.
    return {Separator(), CursorsMenu(),
            Popup("Trace ID", {Item(V::ID_TRACE_IDS_SHOW, "Show"), Item(V::ID_TRACE_IDS_ALIGN, "Align"),
                               Item(V::ID_TRACE_IDS_RESET, "Reset Positions")})};
}

// The notes and pictures users place on the setup and results views, and the lesson's link.
std::vector<MenuItem> AddInMenus()
{
    // These popups do not depend on the model; BuildModelMenu adds them to every bar, after the
    // model's own popups.
    return {
        Popup("Annotation",
              {
                  Item(CBaseView::ID_ANNOTATION_ADD, "Add"),
                  Item(CBaseView::ID_ANNOTATION_EDIT, "Edit"),
                  Item(CBaseView::ID_ANNOTATION_DELETE, "Delete"),
                  Item(CBaseView::ID_ANNOTATION_DELETE_ALL, "Delete all"),
                  Popup("Align", {Item(CBaseView::ID_ANNOTATION_ALIGN_VERT, "Vert"),
                                  Item(CBaseView::ID_ANNOTATION_ALIGN_HORZ, "Horz")}),
                  Item(CBaseView::ID_ANNOTATION_LOCK, "Lock"),
              }),
        Popup("Images",
              {
                  Item(CBaseView::ID_IMAGE_ADD, "Add"),
                  Item(CBaseView::ID_IMAGE_DELETE, "Del"),
                  Item(CBaseView::ID_IMAGE_DELETE_ALL, "Del All"),
                  Item(CBaseView::ID_IMAGE_SAVE, "Save"),
                  Popup("Align",
                        {Item(CBaseView::ID_IMAGE_ALIGN_VERT, "Vert"), Item(CBaseView::ID_IMAGE_ALIGN_HORZ, "Horz")}),
                  Item(CBaseView::ID_IMAGE_LOCK, "Lock"),
              }),
        Popup("Tutorial",
              {
                  Item(CBaseView::ID_TUTORIAL_OPEN, "Open tutorial"),
                  Item(CBaseView::ID_TUTORIAL_SET_URL, "Set URL"),
              }),
    };
}

MenuItem OptionsMenu()
{
    // Model settings are later put in front of these two, so they end up at the bottom of the
    // menu.
    return Popup("Options", {
                                Item(ID_SET_PASSWORD, "Set/change &password..."),
                                Item(ID_SAVE_LAYOUT_ON_EXIT, "Save Layout on Exit"),
                            });
}

MenuItem HelpMenu()
{
    return Popup("&Help", {
                              Item(ID_DISCLAIMER, "Disclaimer"),
                              Item(ID_APP_ABOUT, "&About Axonetta..."),
                          });
}

// The menu items of the models whose views are built: the setup view's configuration
// and puzzle, the copies of both views, the model's own items, and for the scope models
// the run switches, the scope's own View items and the Vantrell export.
void AddModelItems(int model, MenuItem& file, MenuItem& edit, MenuItem& view, MenuItem& options)
{
    const ModelInfo& info = GetModelInfo(model);
    // Comes before the early return below, so a model with a scope view but without
    // MODEL_VIEW_SETTINGS still gets the cursor and trace items.
    if (info.Has(MODEL_SCOPE_VIEW))
        for (MenuItem& item : ScopeViewItems())
            view.items.push_back(std::move(item));
    if (!info.Has(MODEL_VIEW_SETTINGS))
        return;
    // The elements of a braced list are const, so the loop takes each by value and moves its own
    // copy into the menu.
    for (MenuItem item : {Separator(), Item(CBaseSetup::ID_COPY_SETUP_IMAGE, "Copy Setup (image)"),
                          Item(CScopeView::ID_COPY_RESULTS_TEXT, "Copy Results (text)"),
                          Item(CScopeView::ID_SAVE_RESULTS_TEXT, "Save Results (text) to file",
                               "Save the visible part of the traces in the Results View as text values"),
                          Item(CScopeView::ID_COPY_RESULTS_IMAGE, "Copy Results (image)"),
                          Item(CScopeView::ID_SAVE_RESULTS_IMAGE, "Save Results (image) to file",
                               "Save the Results view as a PNG image to file")})
        edit.items.push_back(std::move(item));
    // Collected in a list of its own and inserted in one go at the end of the function; putting
    // the items at the front of Options one by one would reverse their order.
    std::vector<MenuItem> settings = {Item(CBaseSetup::ID_CONFIGURE_VIEW, "&Configure view..."),
                                      Item(CBaseSetup::ID_SET_PUZZLE, "&Set puzzle")};
    const std::vector<MenuItem>& own = ModelOptionItems(model);
    // The model's own settings land between the two common ones and the run switches.
    settings.insert(settings.end(), own.begin(), own.end());
    if (info.Has(MODEL_SCOPE_RESULTS)) {
        view.items.push_back(Item(CScopeView::ID_REVERT_SCALES, "Revert vertical scales to default values"));
        settings.push_back(Item(CScopeView::ID_RUN_ON_CHANGE, "Run on change"));
        settings.push_back(CScopeView::ProgressiveDisplayItem());
        // Nested in the MODEL_SCOPE_RESULTS branch, so MODEL_PHASE_PLOT has no effect on a model
        // without that flag.
        if (info.Has(MODEL_PHASE_PLOT))
            settings.push_back(Item(CScopeView::ID_PHASE_PLOT, "Phase plot"));
    }
    if (info.Has(MODEL_VANTRELL_EXPORT)) {
        // Before the recent files.
        auto at = file.items.end() - 3;
        // insert may move the items to new memory, which makes the old iterator invalid; the one
        // it returns points at the new popup and is used from here on.
        at = file.items.insert(
            at, Popup("Export in Vantrell format", {Item(CScopeView::ID_SAVE_VANTRELL, "Save Results to file"),
                                                    Item(CScopeView::ID_COPY_VANTRELL, "Copy Results to clipboard")}));
        // The separator goes right behind the popup. The one after Reset already stands before it,
        // so the order becomes Reset, separator, export, separator, recent files.
        file.items.insert(at + 1, Separator());
    }
    // Divides the model's settings from the password and layout items that follow them.
    settings.push_back(Separator());
    options.items.insert(options.items.begin(), settings.begin(), settings.end());
}

MenuDef BuildModelMenu(int model)
{
    // Each model's own items come between "View" and "Options".
    MenuItem file = FileMenu();
    MenuItem edit = EditMenu();
    MenuItem view = ViewMenu();
    MenuItem options = OptionsMenu();
    // Must run before the menus are moved into popups below. It also runs before the model's file
    // items are inserted, which places those after the Vantrell export.
    AddModelItems(model, file, edit, view, options);
    const std::vector<MenuItem>& fileItems = ModelFileItems(model);
    // Without this test, a model with no file items would get a second separator next to the
    // existing one.
    if (!fileItems.empty()) {
        // Before the recent files.
        auto at = file.items.end() - 3;
        at = file.items.insert(at, fileItems.begin(), fileItems.end());
        // at points to the first inserted item, so adding their number gives the place just behind
        // them: with 2 items the separator goes to at + 2.
        file.items.insert(at + std::ssize(fileItems), Separator());
    }
    // file, edit and view are moved from here and must not be used afterwards. options stays a
    // local, because the loop below may still add to it and it belongs near the end of the bar.
    std::vector<MenuItem> popups = {std::move(file), ModelsMenu(), std::move(edit), std::move(view)};
    // A model's popup named as a menu of the bar (without its accelerator) adds to it; its
    // "Options" come first, as the model's settings do.
    for (const MenuItem& m : ModelPopups(model)) {
        if (m.text == QLatin1String("Options")) {
            // Inserted at the very front, ahead of the settings AddModelItems put there, and
            // closed with a separator. Should a model have two such popups, the later one would
            // come first.
            auto at = options.items.insert(options.items.begin(), m.items.begin(), m.items.end());
            options.items.insert(at + std::ssize(m.items), Separator());
            continue;
        }
        // "&" is removed from the bar's text but not from the model's, so a popup called "View"
        // joins "&View", while one called "&View" would become a second menu. The text is copied
        // first because remove() changes the string it is called on.
        auto same = std::find_if(popups.begin(), popups.end(),
                                 [&m](const MenuItem& p) { return QString(p.text).remove(u'&') == m.text; });
        // An unmatched popup joins the bar after View, and a later popup with the same plain name
        // is then merged into it. Merged items are appended without a separator, so a model that
        // wants one has to supply it.
        if (same == popups.end())
            popups.push_back(m);
        else
            same->items.insert(same->items.end(), m.items.begin(), m.items.end());
    }
    for (MenuItem& m : AddInMenus())
        popups.push_back(std::move(m));
    // The finished bar reads File, Model, Edit, View, the model's own popups, Annotation, Images,
    // Tutorial, Options, Help.
    popups.push_back(std::move(options));
    popups.push_back(HelpMenu());
    return MenuDef{GetModelInfo(model).menuResourceId, std::move(popups)};
}
} // namespace

const MenuDef& ModelMenu(int model)
{
    // Built once, on the first call, and never changed afterwards, so callers may keep the
    // returned reference.
    static const std::vector<MenuDef> menus = [] {
        std::vector<MenuDef> all;
        // Filled in model order, so that the position in the list is the model number.
        for (int m = 0; m < kModelCount; ++m)
            all.push_back(BuildModelMenu(m));
        return all;
    }();
    // There is no range check: model must lie between 0 and kModelCount - 1.
    return menus[size_t(model)];
}

const MenuItem& CopyPopupMenu()
{
    // Made on the first call and kept until the program ends, so the reference stays valid.
    static const MenuItem menu = Popup("Copy", {
                                                   Item(ID_COPY_IMAGE, "Copy image"),
                                                   Item(ID_COPY_TEXT, "Copy text"),
                                                   Item(ID_SAVE_IMAGE, "Save image"),
                                                   Item(ID_SAVE_TEXT, "Save text"),
                                               });
    return menu;
}
