// The advanced HH setup view on a document of its own, beside a results view that counts
// the runs it was asked to start.
#pragma once

#include "AdvHHTestSupport.h"
#include "scope/SetupViewFixture.h"

#include "controls/ColorListBox.h"
#include "modelbase/AppState.h"
#include "models/advhh/AdvHHResults.h"
#include "models/advhh/AdvHHSetup.h"

#include <QAbstractButton>
#include <QStringList>
#include <gtest/gtest.h>

namespace advhhtest {

class AdvHHSetupTest : public setuptest::SetupViewTest<AdvHHTest, CAdvHHData, CAdvHHSetup> {
protected:
    QStringList Rows(int list)
    {
        QStringList rows;
        auto* box = ItemAs<CColorListBox>(list);
        for (int i = 0; i < box->count(); ++i)
            rows << box->item(i)->text();
        return rows;
    }
    void Click(int id) { ItemAs<QAbstractButton>(id)->click(); }
    bool Enabled(UINT command)
    {
        CCmdUI ui(command);
        EXPECT_TRUE(view.OnCmdMsg(command, &ui));
        return ui.m_bEnabled;
    }
};

} // namespace advhhtest
