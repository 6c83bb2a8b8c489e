// A Hodgkin-Huxley results view on a document of its own, shown and initialised.
#pragma once

#include "HHTestSupport.h"
#include "scope/ScopeTestSupport.h"
#include "views/ViewTestSupport.h"

#include "models/hh/HHResults.h"
#include "platform/Controls.h"

#include <QAbstractButton>

namespace hhtest {

using viewtest::TestDocument;

// The idle calls that step n samples at the default slow-down, which lets a batch of
// samples through in each.
constexpr int IdleCallsFor(int samples)
{
    return (samples + CRunController::kStepsPerIdle - 1) / CRunController::kStepsPerIdle;
}

// A results view on a document of its own holding the model's defaults.
struct ResultsView {
    ResultsView() : doc(std::make_unique<CHHData>())
    {
        view.SetDocument(&doc);
        view.resize(800, 600);
        view.show();
        SendMessage(&view, WM_INITIALUPDATE);
        doc.hints.clear();
    }
    CHHData& Data() { return static_cast<CHHData&>(*doc.m_pData); }
    QWidget* Item(int id) { return GetDlgItem(&view, id); }
    QString StartText() { return static_cast<QAbstractButton*>(Item(CScopeView::IDC_START))->text(); }
    // Steps from the idle loop until the sweep ends; the number of idle calls taken.
    int StepToEnd()
    {
        int steps = 1;
        while (doc.Run().IdleStep())
            ++steps;
        return steps;
    }

    TestDocument doc;
    CHHResults view;
};

} // namespace hhtest
