// The Hodgkin-Huxley setup view on a document of its own, beside a results view that
// counts the runs it was asked to start.
#pragma once

#include "HHTestSupport.h"
#include "scope/ScopeTestSupport.h"
#include "views/ViewTestSupport.h"

#include "controls/NumericEditWithSpin.h"
#include "models/hh/HHSetup.h"
#include "platform/Controls.h"
#include "platform/Messages.h"
#include "platform/ScriptedServices.h"
#include "scope/ScopeView.h"

#include <QCoreApplication>
#include <QImage>

namespace hhsetuptest {

using namespace hhtest;

// Refuses every run, so that only the asking is seen.
class CountingResults : public CScopeView {
public:
    bool PrepareSweep() override
    {
        ++runs;
        return false;
    }
    int runs = 0;
};

class HHSetupTest : public HHTest {
protected:
    HHSetupTest() : doc(std::make_unique<CHHData>())
    {
        results.SetDocument(&doc);
        SendMessage(&results, WM_INITIALUPDATE);
        view.SetDocument(&doc);
        view.resize(DluToPixelsX(CHHSetup::kFormWidth), DluToPixelsY(CHHSetup::kFormHeight));
        view.show();
        SendMessage(&view, WM_INITIALUPDATE);
        QCoreApplication::processEvents();
        doc.hints.clear();
    }

    CHHData& Data() { return static_cast<CHHData&>(*doc.m_pData); }
    QWidget* Item(int id) { return GetDlgItem(&view, id); }
    template <class T> T* ItemAs(int id) { return dynamic_cast<T*>(Item(id)); }
    CNumericEditWithSpin* Edit(int id) { return ItemAs<CNumericEditWithSpin>(id); }
    bool Shown(int id) { return Item(id) && Item(id)->isVisibleTo(&view); }
    QImage Picture() { return view.grab().toImage(); }

    ScriptedServices services;
    viewtest::TestDocument doc;
    CountingResults results;
    CHHSetup view;
};

} // namespace hhsetuptest
