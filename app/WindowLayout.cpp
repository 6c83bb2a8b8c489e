/*
 * Stores the main window's state and geometry as two settings values and puts them back at a later
 * start. Before Qt sees a stored state, a reader walks its bytes in the order Qt would, checking
 * markers, counts, names and lengths without touching the window. Only a state that passes lets
 * the geometry be restored; the window is then fitted to its screen, and the panes and toolbars
 * are laid out last, within the final size.
 */
#include "app/WindowLayout.h"

#include "app/MainFrame.h"
#include "platform/Registry.h"
#include "views/ViewPanes.h"

#include <QByteArray>
#include <QDataStream>
#include <QDockWidget>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QStringList>
#include <QToolBar>
#include <algorithm>

namespace {

const char* const kStateValue = "Workspace/State";
const char* const kGeometryValue = "Workspace/Geometry";

// The markers of Qt's main-window state: the version, the dock areas with their nested
// sequences, tab groups and panes, and the toolbar lines.
constexpr qint32 kVersionMarker = 0xff;
constexpr quint8 kDockStateMarker = 0xfd;
constexpr quint8 kToolBarMarker = 0xfe;
// The same value as kSequenceMarker; only the place in the stream tells them apart. This one
// stands at the start of a section, the other inside the dock areas.
constexpr quint8 kToolBarMarkerEx = 0xfc;
constexpr quint8 kSequenceMarker = 0xfc;
constexpr quint8 kTabMarker = 0xfa;
constexpr quint8 kWidgetMarker = 0xfb;
constexpr quint8 kFloatingFlag = 2;
constexpr int kDockAreas = 4;
// Bounds each count read, and so the loops that run on it.
constexpr int kMostItems = 16;
constexpr int kDeepestNesting = 8;
// 128 UTF-16 units. The limit also refuses the length 0xffffffff, with which QDataStream marks a
// null string.
constexpr quint32 kLongestNameBytes = 256;

// Reads a state as Qt would, refusing at the first thing Qt would take on trust.
class StateReader {
public:
    StateReader(const QByteArray& state, const QMainWindow& window) : m_in(state)
    {
        // Fixes the stream's encoding, whatever default the Qt in use has.
        m_in.setVersion(QDataStream::Qt_5_0);
        for (const QDockWidget* pane : window.findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly))
            m_panes << pane->objectName();
        // The panes a model's view makes are the program's own too.
        m_panes << ViewPaneNames();
        for (const QToolBar* bar : window.findChildren<QToolBar*>(Qt::FindDirectChildrenOnly))
            m_toolBars << bar->objectName();
        const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
        const QRect desktop = screen ? screen->virtualGeometry() : QRect(0, 0, 640, 480);
        // The longer side of all screens together: two of 1920 x 1080 side by side give 3840, so
        // lengths may reach 3840 and coordinates run from -15360 to 15360.
        m_longest = std::max(desktop.width(), desktop.height());
    }

    // Takes the marker and version, then the dock and toolbar sections in either order, each at
    // most once. Any other byte where a section should start fails, so nothing may trail. An empty
    // state fails at once, its marker reading as 0.
    bool Read(int version)
    {
        const auto marker = Get<qint32>();
        if (Get<qint32>() != version || marker != kVersionMarker || !Ok())
            return false;
        bool docks = false;
        bool toolBars = false;
        while (!m_in.atEnd()) {
            const auto section = Get<quint8>();
            if (section == kDockStateMarker && !docks) {
                docks = true;
                if (!ReadDocks())
                    return false;
            } else if ((section == kToolBarMarker || section == kToolBarMarkerEx) && !toolBars) {
                toolBars = true;
                if (!ReadToolBars(section == kToolBarMarkerEx))
                    return false;
            } else {
                return false;
            }
        }
        return Ok();
    }

private:
    // Gives 0 when the data runs out. The stream's error status stays set, so callers may read
    // several values before they ask Ok().
    template <class T> T Get()
    {
        T v{};
        m_in >> v;
        return v;
    }
    bool Ok() const { return m_in.status() == QDataStream::Ok; }
    // A width or height Qt lays out (-1: none kept), and a position.
    bool Length(qint32 v) const { return v >= -1 && v <= m_longest; }
    bool Coordinate(qint32 v) const { return v >= -4 * m_longest && v <= 4 * m_longest; }
    // Asks Ok() first, because a count cut off by the end of the data would otherwise pass as 0.
    bool Count(qint32 v) const { return Ok() && v >= 0 && v <= kMostItems; }

    // A name of the list, which then leaves it: each pane and toolbar comes once.
    bool Name(QStringList& names)
    {
        // A string is stored as its length in bytes, then big-endian UTF-16: 00 41 is "A". The
        // length is checked before a buffer of that size is made.
        const auto bytes = Get<quint32>();
        if (!Ok() || bytes > kLongestNameBytes || bytes % 2 != 0)
            return false;
        QByteArray raw(qsizetype(bytes), Qt::Uninitialized);
        if (m_in.readRawData(raw.data(), int(bytes)) != int(bytes))
            return false;
        QString name;
        for (qsizetype i = 0; i < raw.size(); i += 2)
            name += QChar(char16_t(quint8(raw[i]) << 8 | quint8(raw[i + 1])));
        // False for a name not in the list, and for one that has already been taken out.
        return names.removeOne(name);
    }

    bool ReadDocks()
    {
        const auto areas = Get<qint32>();
        if (!Count(areas) || areas > kDockAreas)
            return false;
        // An area given twice is refused as well as one out of range; the range test must come
        // first, as area indexes this array.
        bool seen[kDockAreas] = {};
        for (qint32 i = 0; i < areas; ++i) {
            const auto area = Get<qint32>();
            if (area < 0 || area >= kDockAreas || seen[area])
                return false;
            seen[area] = true;
            const auto width = Get<qint32>();
            const auto height = Get<qint32>();
            if (!Length(width) || !Length(height) || !ReadDockItems(0))
                return false;
        }
        const auto centralWidth = Get<qint32>();
        const auto centralHeight = Get<qint32>();
        if (!Length(centralWidth) || !Length(centralHeight))
            return false;
        // The area each corner belongs to: left, right, top or bottom.
        for (int corner = 0; corner < 4; ++corner) {
            // These are Qt's flag values 1, 2, 4 and 8, unlike the indices 0 to 3 above. A short
            // read gives 0 and is refused.
            const auto area = Get<qint32>();
            if (area != Qt::LeftDockWidgetArea && area != Qt::RightDockWidgetArea && area != Qt::TopDockWidgetArea &&
                area != Qt::BottomDockWidgetArea)
                return false;
        }
        return Ok();
    }

    // A sequence or tab group of panes and nested sequences.
    bool ReadDockItems(int depth)
    {
        // The kind byte is read here and not by the caller, so a nested group starts with its own.
        // Only a tab group has the extra number before the orientation.
        const auto kind = Get<quint8>();
        if (kind == kTabMarker)
            Get<qint32>(); // the tab on top; Qt checks it
        else if (kind != kSequenceMarker)
            return false;
        const auto orientation = Get<quint8>();
        const auto items = Get<qint32>();
        // Checked before any item is read, which ends the recursion: depths 0 to 8 pass, 9 fails.
        if (depth > kDeepestNesting || !Count(items) || (orientation != Qt::Horizontal && orientation != Qt::Vertical))
            return false;
        for (qint32 i = 0; i < items; ++i) {
            const auto item = Get<quint8>();
            if (item == kWidgetMarker) {
                if (!Name(m_panes))
                    return false;
                const auto flags = Get<quint8>();
                // Floating: x, y, width, height. Docked: position, size, and two lengths
                // Qt does not use.
                const auto a = Get<qint32>();
                const auto b = Get<qint32>();
                const auto c = Get<qint32>();
                const auto d = Get<qint32>();
                // The flag decides what the four numbers mean. For a docked pane c and d are read
                // only to keep the place in the stream.
                const bool sound = (flags & kFloatingFlag) ? Coordinate(a) && Coordinate(b) && Length(c) && Length(d)
                                                           : Coordinate(a) && Length(b);
                if (flags > 3 || !sound)
                    return false;
            } else if (item == kSequenceMarker) {
                const auto position = Get<qint32>();
                const auto size = Get<qint32>();
                Get<qint32>();
                Get<qint32>();
                // The lengths are tested first, so the recursion starts only from a sound entry.
                if (!Coordinate(position) || !Length(size) || !ReadDockItems(depth + 1))
                    return false;
            } else {
                return false;
            }
        }
        return Ok();
    }

    bool ReadToolBars(bool withGeometry)
    {
        // Each line gives its area and its toolbars. The newer section marker adds two packed
        // numbers to each toolbar, and missing them would shift everything read after.
        const auto lines = Get<qint32>();
        if (!Count(lines))
            return false;
        for (qint32 line = 0; line < lines; ++line) {
            const auto area = Get<qint32>();
            const auto items = Get<qint32>();
            if (area < 0 || area >= kDockAreas || !Count(items))
                return false;
            for (qint32 i = 0; i < items; ++i) {
                if (!Name(m_toolBars))
                    return false;
                const auto shown = Get<quint8>();
                const auto position = Get<qint32>();
                const auto size = Get<qint32>();
                if (shown > 3 || !Coordinate(position) || !Length(size))
                    return false;
                if (!withGeometry)
                    continue;
                // A floating toolbar's rectangle, packed: bit 0 floating, then 16-bit x
                // and width in the first, y and height in the second.
                const auto first = Get<quint32>();
                const auto second = Get<quint32>();
                // Width is the part of the first number from bit 17 up, height the upper 16 bits
                // of the second. With bit 0 clear the toolbar is docked and both numbers are
                // passed over.
                if ((first & 1) && (int(first >> 17 & 0xffff) > m_longest || int(second >> 16 & 0xffff) > m_longest))
                    return false;
            }
        }
        return Ok();
    }

    QDataStream m_in;
    // The names not met yet. Reading uses them up, so a reader serves for one Read.
    QStringList m_panes;
    QStringList m_toolBars;
    int m_longest = 0;
};

// A stored size larger than the screen would give the window an image that large.
void FitToScreen(QMainWindow& window)
{
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    // The size the window returns to when it is no longer maximised or full screen, which can be
    // too large even if the current one fits.
    const QRect normal = window.normalGeometry();
    const QSize fitted = FitWindowSize(normal.size(), available, QMargins());
    // Both sizes must fit to leave early. On an available area of 1920 x 1040, a window of 3000 x
    // 900 is bounded to 1920 x 900, differs, and is resized.
    if (fitted == normal.size() && window.geometry().size() == window.geometry().size().boundedTo(available.size()))
        return;
    // The geometry is set with the window in its normal state, so that it becomes the normal size;
    // the maximised or other state is put back after it.
    const Qt::WindowStates states = window.windowState();
    window.setWindowState(Qt::WindowNoState);
    window.setGeometry(QRect(available.topLeft(), fitted));
    window.setWindowState(states);
}

} // namespace

bool IsRestorableWindowState(const QByteArray& state, int version, const QMainWindow& window)
{
    return StateReader(state, window).Read(version);
}

bool RestoreWindowLayout(QMainWindow& window, int version)
{
    CSettingsKey key;
    QByteArray state;
    QByteArray geometry;
    // A layout cleaned at exit is stored empty: then the default layout applies.
    if (!key.Open(QString()) || !key.QueryBytes(QString::fromLatin1(kStateValue), state) ||
        !key.QueryBytes(QString::fromLatin1(kGeometryValue), geometry))
        return false;
    // The state is checked before the geometry is applied, so a refused state leaves the window
    // untouched.
    if (!IsRestorableWindowState(state, version, window) || !window.restoreGeometry(geometry))
        return false;
    // Comes before restoreState, so that the panes are laid out in the size the window keeps.
    FitToScreen(window);
    return window.restoreState(state, version);
}

void SaveWindowLayout(const QMainWindow& window, int version)
{
    CSettingsKey key;
    key.Open(QString());
    // The version becomes part of the state, and Read compares it: a layout saved under another
    // number is not restored.
    key.SetBytes(QString::fromLatin1(kStateValue), window.saveState(version));
    key.SetBytes(QString::fromLatin1(kGeometryValue), window.saveGeometry());
}

void ClearWindowLayout()
{
    CSettingsKey key;
    key.Open(QString());
    // Both values are overwritten, as RestoreWindowLayout reads them as a pair.
    key.SetBytes(QString::fromLatin1(kStateValue), QByteArray());
    key.SetBytes(QString::fromLatin1(kGeometryValue), QByteArray());
}
