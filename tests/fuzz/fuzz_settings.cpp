// The settings as the program reads them at start: the window layout (its state and its
// geometry), the recent files and the layout switch. Even inputs are a stored state and
// geometry (two bytes give the state's length); odd ones are the settings file itself.
// Whatever is read, the window fits its screen, also once the user resets its layout, and the
// program goes on. Each input starts afresh, as the program reads its settings once at start.
#include "FuzzSupport.h"

#include "app/MainFrame.h"
#include "app/RecentFileList.h"
#include "app/WindowLayout.h"
#include "platform/Registry.h"

#include <QFile>
#include <QScreen>

namespace {
constexpr int kLayoutVersion = 1;

void CheckFitsScreen(const CMainFrame& frame)
{
    const QRect available = frame.screen()->availableGeometry();
    fuzz::Check(frame.normalGeometry().width() <= available.width() &&
                    frame.normalGeometry().height() <= available.height(),
                "the window is larger than its screen");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3)
        return 0;
    const QByteArray bytes = fuzz::Bytes(data, size);
    // Each input starts as the program does: no settings but its own, and a new main window
    // (a layout restored over another leaves Qt's dock layout in states no start reaches).
    QFile::remove(CSettingsKey::RootPath());
    if (data[0] & 1) {
        QFile file(CSettingsKey::RootPath());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(bytes.mid(1));
    } else {
        const qsizetype stateBytes = std::min<qsizetype>(data[1] << 8 | data[2], bytes.size() - 3);
        CSettingsKey key;
        key.Open(QString());
        key.SetBytes(QStringLiteral("Workspace/State"), bytes.mid(3, stateBytes));
        key.SetBytes(QStringLiteral("Workspace/Geometry"), bytes.mid(3 + stateBytes));
    }
    CMainFrame frame;
    if (!RestoreWindowLayout(frame, kLayoutVersion))
        frame.OnResetWindowLayout();
    CheckFitsScreen(frame);
    // Whatever was restored, the user may reset the layout later.
    frame.OnResetWindowLayout();
    CheckFitsScreen(frame);
    CRecentFileList recent;
    recent.Load();
    fuzz::Check(recent.GetSize() <= CRecentFileList::kSize, "more recent files than the list holds");
    CSettingsKey settings;
    DWORD saveLayout = 0;
    if (settings.Open(QStringLiteral("Settings")))
        settings.QueryDWORD(QStringLiteral("SaveLayout"), saveLayout);
    return 0;
}
