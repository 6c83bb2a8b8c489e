// The serialisable base of every model's data: the locks of the view-configuration and
// puzzle dialogs, the automatic re-run switch, the slow-down level, the extent of the
// setup drawing, four add-in lists and the tutorial address.
#pragma once

#include "platform/Object.h"
#include "scope/AddIn.h"

#include <QString>
#include <functional>

class CAxonettaDoc;

// The throttle's step counter.
extern std::int32_t SlowDownCounter;

class CAxonettaData : public CObject {
    DECLARE_SERIAL(CAxonettaData)
public:
    CAxonettaData();
    ~CAxonettaData() override;
    void Serialize(CArchive& ar) override;

    // Deletes the objects of the first two lists.
    virtual void ClearAddIns();

    // Called once per simulation step: sleeps by the slow-down level.
    void SlowDown();

    // Selects the slow-down box entry of a level; the main frame installs it.
    static std::function<void(int level)> ShowSlowDownLevel;

    // The highest level the slow-down dialog accepts; a file may not go beyond it.
    static constexpr int kMaxSlowDown = 1000;

    CAxonettaDoc* m_pDoc = nullptr;   // the owning document
    std::int32_t m_bLockSetup = 0;
    std::int32_t m_bLockAnnotations = 0;
    std::int32_t m_bLockImages = 0;
    std::int32_t m_bSlowDownEnabled = 1;
    std::int32_t m_bAutoRun = 0;
    std::int32_t m_nSlowDown = 0;
    std::int32_t m_nLayoutWidth = 200;
    std::int32_t m_nLayoutHeight = 200;
    CAddInList m_addIns;
    CAddInList m_annotations;
    CAddInList m_addInsExtra;
    CAddInList m_images;
    QString m_strTutorialURL;
};
