// The patch results view on a document of its own, shown and initialised as the Results
// pane shows it, with the random engine seeded.
#pragma once

#include "modelbase/BaseTestSupport.h"

#include "modelbase/DocumentBase.h"
#include "models/patch/PatchData.h"
#include "models/patch/PatchResults.h"
#include "platform/Messages.h"
#include "platform/Random.h"
#include "platform/ScriptedServices.h"

#include <QSize>
#include <memory>

namespace patchtest {

// Supplies the least a document needs to hold patch data: the base's pure hooks are stubbed out,
// and one string serves as both title and path.
class PatchDocument : public CDocumentBase {
public:
    PatchDocument() { m_pData = std::make_unique<CPatchData>(); }
    int CheckPassword() override { return 1; }
    const QString& GetTitle() const override { return title; }
    const QString& GetPathName() const override { return title; }
    void SetNotesRtf(const QByteArray&) override {}
    void OnSetPassword() override {}
    QString title = QStringLiteral("Default");
};

class PatchResultsTest : public basetest::BaseTest {
protected:
    PatchResultsTest(unsigned seed, QSize size)
    {
        // Seeding comes before the view is built, so draws made during its construction or
        // initialisation already follow the seed.
        RandomEngine().seed(seed);
        results = std::make_unique<CPatchResults>();
        results->SetDocument(&doc);
        results->resize(size);
        results->show();
        // SendMessage returns only after the view has handled the message, so a test body starts
        // with it initialised.
        SendMessage(results.get(), WM_INITIALUPDATE);
    }
    ~PatchResultsTest() override { results.reset(); }

    // The unchecked downcast holds because PatchDocument's constructor fills m_pData with a
    // CPatchData; storing another type there would make it undefined.
    CPatchData& Data() { return static_cast<CPatchData&>(*doc.m_pData); }

    ScriptedServices services;
    PatchDocument doc;
    std::unique_ptr<CPatchResults> results;
};

} // namespace patchtest
