// The program started on Hodgkin-Huxley with its main window shown, for the tests that
// drive the main frame, its menus and its panes.
#pragma once

#include "app/AxonettaApp.h"
#include "app/MainFrame.h"
#include "platform/Commands.h"
#include "platform/Dialog.h"
#include "platform/Registry.h"
#include "platform/ScriptedUi.h"

#include <QTest>
#include <gtest/gtest.h>

inline void ClearLayout()
{
    CSettingsKey key;
    key.Create(QString());
    key.SetBytes(QStringLiteral("Workspace/State"), QByteArray());
    key.SetBytes(QStringLiteral("Workspace/Geometry"), QByteArray());
}

// The program started on Hodgkin-Huxley with its window shown.
struct AppFixture {
    ScriptedUi ui;
    CAxonettaApp app;
    CMainFrame* frame = nullptr;
    explicit AppFixture(bool clearLayout = true)
    {
        if (clearLayout)
            ClearLayout();
        ui.ScriptDialog([](CDialog& d) {
            d.ClickButton(CAboutDlgButton());
            return -1;
        });
        EXPECT_TRUE(app.InitInstance({}));
        frame = app.GetMainFrame();
        frame->activateWindow();
        (void)QTest::qWaitForWindowActive(frame);
    }
    static int CAboutDlgButton() { return 1173; }
    bool Enabled(UINT id)
    {
        CCmdUI ui(id);
        return frame->RouteCmd(id, &ui) && ui.m_bEnabled;
    }
};
