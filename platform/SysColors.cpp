#include "platform/SysColors.h"

#include <QGuiApplication>
#include <QPalette>

COLORREF GetSysColor(int index)
{
    struct Role {
        QPalette::ColorGroup group;
        QPalette::ColorRole role;
    };
    constexpr QPalette::ColorGroup A = QPalette::Active;
    constexpr QPalette::ColorGroup D = QPalette::Disabled;
    static constexpr Role kRoles[] = {
        {A, QPalette::Button},          // scroll bar
        {A, QPalette::Dark},            // desktop
        {A, QPalette::Highlight},       // active caption
        {A, QPalette::Mid},             // inactive caption
        {A, QPalette::Window},          // menu
        {A, QPalette::Base},            // window
        {A, QPalette::Shadow},          // window frame
        {A, QPalette::WindowText},      // menu text
        {A, QPalette::Text},            // window text
        {A, QPalette::HighlightedText}, // caption text
        {A, QPalette::Window},          // active border
        {A, QPalette::Window},          // inactive border
        {A, QPalette::Mid},             // application workspace
        {A, QPalette::Highlight},       // highlight
        {A, QPalette::HighlightedText}, // highlighted text
        {A, QPalette::Button},          // button face
        {A, QPalette::Mid},             // button shadow
        {D, QPalette::Text},            // grey text
        {A, QPalette::ButtonText},      // button text
        {D, QPalette::WindowText},      // inactive caption text
        {A, QPalette::Light},           // button highlight
        {A, QPalette::Shadow},          // dark 3-D shadow
        {A, QPalette::Midlight},        // light 3-D edge
        {A, QPalette::ToolTipText},     // tooltip text
        {A, QPalette::ToolTipBase},     // tooltip background
    };
    if (index < 0 || index >= int(std::size(kRoles)))
        return RGB(0, 0, 0);
    const Role& r = kRoles[index];
    return FromQColor(QGuiApplication::palette().color(r.group, r.role));
}
