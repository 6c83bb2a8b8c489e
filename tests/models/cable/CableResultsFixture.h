// The cable results view on a document of its own, run as the idle loop runs it.
#pragma once

#include "CableTestSupport.h"

#include "scope/ScopeTestSupport.h"
#include "views/ViewTestSupport.h"

#include "models/cable/CableResults.h"
#include "platform/Controls.h"
#include "scope/DatumLine.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <functional>
#include <memory>

namespace cabletest {

// Updates its views as the program's document does, and tells the test of each hint.
class CableTestDocument : public viewtest::TestDocument {
public:
    using TestDocument::TestDocument;
    void UpdateAllViews(int hint) override
    {
        if (onHint)
            onHint(hint);
        TestDocument::UpdateAllViews(hint);
    }
    std::function<void(int)> onHint;
};

class CableResultsTest : public CableTest {
protected:
    CableResultsTest() : doc(std::make_unique<CCableData>())
    {
        view.SetDocument(&doc);
        view.resize(900, 520);
        view.show();
        SendMessage(&view, WM_INITIALUPDATE);
        QCoreApplication::processEvents();
    }

    CCableData& Data() { return static_cast<CCableData&>(*doc.m_pData); }
    QString Text(int id) { return GetDlgItemText(&view, id); }

    // Steps as the idle loop does while the run state is running; the number of calls.
    int StepUntilStopped(int limit = 10000000)
    {
        int calls = 0;
        while (RunState == RUN_RUNNING && calls < limit) {
            ++calls;
            if (!doc.Run().IdleStep())
                break;
        }
        return calls;
    }

    // A completed progressive sweep.
    void RunSweep()
    {
        view.OnStart();
        StepUntilStopped();
    }

    void SetMode(int mode)
    {
        Data().m_nDisplayMode = mode;
        view.WriteCableControls();
        view.ApplyDisplayMode();
    }

    // A measurement cursor whose line lies at client x.
    void AddCursor(int lineX)
    {
        auto cursor = std::make_unique<CMeasureCursor>();
        cursor->x = lineX - 3;
        view.m_measureCursors.Add(std::move(cursor));
    }

    ScriptedServices services;
    CableTestDocument doc;
    CCableResults view;
};

} // namespace cabletest
