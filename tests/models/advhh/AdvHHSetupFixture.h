// The advanced HH setup view on a document of its own, beside a results view that counts
// the runs it was asked to start.
#pragma once

#include "AdvHHTestSupport.h"
#include "views/ViewTestSupport.h"

#include "controls/ColorListBox.h"
#include "modelbase/AppState.h"
#include "models/advhh/AdvHHResults.h"
#include "models/advhh/AdvHHSetup.h"
#include "platform/Controls.h"
#include "platform/Messages.h"
#include "platform/ScriptedServices.h"
#include "scope/ScopeView.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QStringList>
#include <gtest/gtest.h>

namespace advhhtest {

// Refuses every run, so that only the asking is seen.
class AdvCountingResults : public CScopeView {
public:
    bool PrepareSweep() override
    {
        ++runs;
        return false;
    }
    int runs = 0;
};

class AdvHHSetupTest : public AdvHHTest {
protected:
    AdvHHSetupTest() : doc(std::make_unique<CAdvHHData>())
    {
        results.SetDocument(&doc);
        SendMessage(&results, WM_INITIALUPDATE);
        view.SetDocument(&doc);
        view.resize(DluToPixelsX(CAdvHHSetup::kFormWidth), DluToPixelsY(CAdvHHSetup::kFormHeight));
        view.show();
        SendMessage(&view, WM_INITIALUPDATE);
        QCoreApplication::processEvents();
        doc.hints.clear();
    }

    CAdvHHData& Data() { return static_cast<CAdvHHData&>(*doc.m_pData); }
    QWidget* Item(int id) { return GetDlgItem(&view, id); }
    template <class T> T* ItemAs(int id) { return dynamic_cast<T*>(Item(id)); }
    bool Shown(int id) { return Item(id) && Item(id)->isVisibleTo(&view); }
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

    ScriptedServices services;
    viewtest::TestDocument doc;
    AdvCountingResults results;
    CAdvHHSetup view;
};

} // namespace advhhtest
