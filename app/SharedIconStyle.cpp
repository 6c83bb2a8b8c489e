/*
 * Wraps the platform's own style and keeps each standard icon it hands out, so that repeated
 * requests share one.
 */
#include "app/SharedIconStyle.h"

#include <QApplication>
#include <QIcon>
#include <QProxyStyle>
#include <QStyleOption>
#include <QWidget>
#include <map>
#include <utility>

namespace {

class CSharedIconStyle : public QProxyStyle {
public:
    QIcon standardIcon(StandardPixmap picture, const QStyleOption* option, const QWidget* widget) const override
    {
        // Some pictures are mirrored for right-to-left layouts.
        const Qt::LayoutDirection direction = option   ? option->direction
                                              : widget ? widget->layoutDirection()
                                                       : QGuiApplication::layoutDirection();
        // Apart from the direction, the option and widget are not in the key: the icon made for
        // the first caller serves the later ones.
        const std::pair<int, int> key{int(picture), int(direction)};
        auto found = m_icons.find(key);
        if (found == m_icons.end())
            found = m_icons.emplace(key, QProxyStyle::standardIcon(picture, option, widget)).first;
        return found->second;
    }

private:
    // Mutable because standardIcon is const. Entries stay as long as the style, at most one for
    // each picture and direction.
    mutable std::map<std::pair<int, int>, QIcon> m_icons;
};

} // namespace

void UseSharedStandardIcons()
{
    // A repeated call finds the style in place and keeps it, with its icons.
    if (!dynamic_cast<CSharedIconStyle*>(QApplication::style()))
        QApplication::setStyle(new CSharedIconStyle); // the application owns it
}
