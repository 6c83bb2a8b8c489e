// A model's setup view on a document of its own, beside a results view that counts the
// runs it was asked to start: the fixture every setup view's tests build on.
#pragma once

#include "views/ViewTestSupport.h"

#include "platform/Controls.h"
#include "platform/Messages.h"
#include "platform/ScriptedServices.h"
#include "scope/ScopeView.h"

#include <QCoreApplication>
#include <QImage>
#include <memory>

namespace setuptest {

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

// Base is the model's own test fixture; the view opens at the size of its form.
template <class Base, class DataType, class View> class SetupViewTest : public Base {
protected:
    SetupViewTest() : doc(std::make_unique<DataType>())
    {
        results.SetDocument(&doc);
        SendMessage(&results, WM_INITIALUPDATE);
        view.SetDocument(&doc);
        view.resize(DluToPixelsX(View::kFormWidth), DluToPixelsY(View::kFormHeight));
        view.show();
        SendMessage(&view, WM_INITIALUPDATE);
        QCoreApplication::processEvents();
        doc.hints.clear();
    }

    DataType& Data() { return static_cast<DataType&>(*doc.m_pData); }
    QWidget* Item(int id) { return GetDlgItem(&view, id); }
    template <class T> T* ItemAs(int id) { return dynamic_cast<T*>(Item(id)); }
    bool Shown(int id) { return Item(id) && Item(id)->isVisibleTo(&view); }
    QImage Picture() { return view.grab().toImage(); }

    ScriptedServices services;
    viewtest::TestDocument doc;
    CountingResults results;
    View view;
};

using viewtest::ScrollBarsOf;

} // namespace setuptest
