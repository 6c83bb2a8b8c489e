// The Goldman views on a document of their own, shown and initialised as the program
// does it: the setup view first, then the results view.
#pragma once

#include "WidgetDriving.h"
#include "modelbase/BaseTestSupport.h"

#include "controls/NumericEditWithSpin.h"
#include "modelbase/DocumentBase.h"
#include "models/goldman/GoldmanData.h"
#include "models/goldman/GoldmanResults.h"
#include "models/goldman/GoldmanSetup.h"
#include "platform/Controls.h"
#include "platform/Messages.h"
#include "platform/ScriptedServices.h"
#include "scope/ScopeDisplay.h"

#include <QAbstractButton>
#include <QByteArray>
#include <QLineEdit>
#include <QString>
#include <memory>
#include <vector>

namespace goldmantest {

using namespace basetest;

// A document that passes its updates on to its views, as the program's does.
class GoldmanDocument : public CDocumentBase {
public:
    // The data must exist before a view is attached, and must be CGoldmanData for the cast in
    // GoldmanViewTest::Data to hold.
    GoldmanDocument() { m_pData = std::make_unique<CGoldmanData>(); }
    void UpdateAllViews(int hint) override
    {
        // The hint is recorded before it is passed on, so an update that a view sends in reply is
        // listed after the one that caused it.
        hints.push_back(hint);
        CDocumentBase::UpdateAllViews(hint);
    }
    int CheckPassword() override { return passwordAnswer; }
    const QString& GetTitle() const override { return title; }
    const QString& GetPathName() const override { return title; }
    void SetNotesRtf(const QByteArray& rtf) override { notes = rtf; }
    void OnSetPassword() override {}

    std::vector<int> hints;
    // What CheckPassword returns: 1 accepts, and a test sets 0 to play a wrong password.
    int passwordAnswer = 1;
    QByteArray notes;
    QString title = QStringLiteral("Default");
};

class GoldmanViewTest : public BaseTest {
protected:
    GoldmanViewTest()
    {
        setup = std::make_unique<CGoldmanSetup>();
        results = std::make_unique<CGoldmanResults>();
        for (CBaseView* view : {static_cast<CBaseView*>(setup.get()), static_cast<CBaseView*>(results.get())}) {
            // Both views need their document before the initial updates below, which read its
            // data.
            view->SetDocument(&doc);
        }
        results->resize(1000, 380);
        setup->show();
        results->show();
        SendMessage(setup.get(), WM_INITIALUPDATE);
        SendMessage(results.get(), WM_INITIALUPDATE);
    }
    // The views hold the address of doc, so they are destroyed while it is still alive.
    ~GoldmanViewTest() override
    {
        results.reset();
        setup.reset();
    }

    // The cast is unchecked and relies on the data that GoldmanDocument creates.
    CGoldmanData& Data() { return static_cast<CGoldmanData&>(*doc.m_pData); }
    QWidget* SetupItem(int id) { return GetDlgItem(setup.get(), id); }
    QWidget* ResultsItem(int id) { return GetDlgItem(results.get(), id); }
    // Also unchecked: the id has to belong to a line edit.
    QLineEdit* SetupEdit(int id) { return static_cast<QLineEdit*>(SetupItem(id)); }
    // Takes a record number such as CGoldmanData::SpinKOut, where SetupItem takes a control id.
    CNumericEditWithSpin* NumericEdit(int record) { return setup->Edit(record); }
    QAbstractButton* ResultsButton(int id) { return static_cast<QAbstractButton*>(ResultsItem(id)); }

    // Declared first and so destroyed last: the services and the document outlive both views.
    ScriptedServices services;
    GoldmanDocument doc;
    std::unique_ptr<CGoldmanSetup> setup;
    std::unique_ptr<CGoldmanResults> results;
};

} // namespace goldmantest
