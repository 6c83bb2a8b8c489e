// The serialisable base of every model's data: the locks of the view-configuration and
// puzzle dialogs, the automatic re-run switch, the slow-down level, the extent of the
// setup drawing, four add-in lists and the tutorial address.
#pragma once

#include "modelbase/AddIn.h"
#include "platform/Object.h"

#include <QString>

class CDocumentBase;

class CAxonettaData : public CObject {
    DECLARE_SERIAL(CAxonettaData)
public:
    CAxonettaData();
    ~CAxonettaData() override;
    void Serialize(CArchive& ar) override;

    // Deletes the objects of the first two lists.
    virtual void ClearAddIns();
    // Called once a file has been read and put in place: tells the user what the read
    // could not keep (data never opens a window from its archive code).
    virtual void ShowLoadNotices() {}
    // Called before the data is stored in a file: tells the user what the file will not
    // keep.
    virtual void ShowStoreNotices() {}
    // Called on data just read from a file, before it takes the place of previous (null
    // when there was none): keeps what the model's files do not store.
    virtual void KeepUnstoredFrom(const CAxonettaData* /*previous*/) {}

    // False while a model's own data cannot be read yet: its data object writes and reads
    // only this common block, and a file of the model holds the model's own block here.
    virtual bool ReadsModelData() const { return true; }

    // Called once per simulation step: sleeps by the slow-down level.
    void SlowDown();

    // The highest level the slow-down dialog accepts; a file may not go beyond it.
    static constexpr int kMaxSlowDown = 1000;

    CDocumentBase* m_pDoc = nullptr; // the owning document
    // The spin permission the next store writes: the caller asks the user whether the
    // permission may go into the file (the data never asks from its archive code).
    std::int32_t m_nSpinPermissionToStore = 0;
    std::int32_t m_bLockSetup = 0;
    // The setup view shows only its annotations and images. Not stored in files.
    std::int32_t m_bBlankSetup = 0;
    std::int32_t m_bLockAnnotations = 0;
    std::int32_t m_bLockImages = 0;
    std::int32_t m_bSlowDownEnabled = 1;
    std::int32_t m_bAutoRun = 0;
    // "Progressive display": 0 runs a whole sweep inside Start, drawn when it is done.
    // Not stored in files.
    std::int32_t m_bProgressive = 1;
    std::int32_t m_nSlowDown = 0;
    std::int32_t m_nLayoutWidth = 200;
    std::int32_t m_nLayoutHeight = 200;
    CAddInList m_addIns;
    CAddInList m_annotations;
    CAddInList m_addInsExtra;
    CAddInList m_images;
    QString m_strTutorialURL;
};
