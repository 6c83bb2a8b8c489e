/*
 * Holds the part of a model's data that is common to the models: the lists of movable items, the
 * lock switches, the slow-down level and the tutorial address. Serialize writes the newest record
 * and reads older ones too, bounding the level that SlowDown later uses at each step.
 */
#include "modelbase/AxonettaData.h"

#include "modelbase/AppState.h"
#include "modelbase/ArchiveState.h"
#include "platform/Archive.h"
#include "platform/ArchiveChecks.h"
#include "platform/Ui.h"

#include <algorithm>

IMPLEMENT_SERIAL(CAxonettaData, CObject, 1)

namespace {
const char* const kAnnotationsLocked = "annotations locked switch";
const char* const kDefaultTutorialURL = "https://axonetta.org/tutorials/tutorial-base.html";
} // namespace

// Records below version 2 hold no address, so reading one leaves this default in a new object.
CAxonettaData::CAxonettaData() : m_strTutorialURL(QString::fromLatin1(kDefaultTutorialURL)) {}

CAxonettaData::~CAxonettaData() = default;

void CAxonettaData::ClearAddIns()
{
    m_addIns.RemoveAll();
    m_annotations.RemoveAll();
}

// Levels above 6 sleep n - 6 on every call; levels 1 to 6 sleep 1 on some calls only. At level 3,
// for example, the shared counter returns to 0, and the sleep comes, on every 20th call.
void CAxonettaData::SlowDown()
{
    const int n = m_nSlowDown;
    if (n <= 0)
        return;
    ++SlowDownCounter;
    if (n > 6) {
        Ui::Get().Sleep(n - 6);
        return;
    }
    // Entry 0 is never used as a divisor, because levels of 0 or less have returned above.
    static constexpr int kEvery[7] = {0, 100, 50, 20, 10, 5, 2};
    SlowDownCounter %= kEvery[n];
    if (SlowDownCounter == 0)
        Ui::Get().Sleep(1);
}

void CAxonettaData::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << std::int32_t(2);
        ar.WriteSwitch(m_bAutoRun);
        ar.WriteSwitch(m_bSlowDownEnabled);
        ar.WriteSwitch(m_bLockAnnotations);
        ar.WriteSwitch(m_bLockImages);
        ar << m_nSlowDown << m_nLayoutWidth << m_nLayoutHeight;
        ar.WriteSwitch(m_bLockSetup);
        ar << (m_bAllowEditAllSpin ? m_nSpinPermissionToStore : std::int32_t(0));
        ar << m_strTutorialURL;
        // The four lists have no labels in the archive, so the order here and in the reading below
        // must stay the same.
        m_annotations.Serialize(ar);
        m_addInsExtra.Serialize(ar);
        m_images.Serialize(ar);
        m_addIns.Serialize(ar);
        ar << std::int32_t(1234);
        return;
    }

    // The old layout holds one switch, the level and a single list. Images come out locked, and
    // the other members keep their values.
    if (IsOldLayout()) {
        ReadSwitch(ar, m_bLockAnnotations, kAnnotationsLocked);
        m_bLockImages = 1;
        ar >> m_nSlowDown;
        m_nSlowDown = std::clamp(m_nSlowDown, 0, kMaxSlowDown);
        m_addIns.Serialize(ar);
        ar.ReadInt();
        return;
    }

    const int version = ar.ReadInt();
    CArchive::CheckVersion(version, 2, "CAxonettaData::Serialize");
    ReadSwitch(ar, m_bAutoRun, "run when a parameter changes switch");
    ReadSwitch(ar, m_bSlowDownEnabled, "slow down box enabled switch");
    ReadSwitch(ar, m_bLockAnnotations, kAnnotationsLocked);
    ReadSwitch(ar, m_bLockImages, "images locked switch");
    ar >> m_nSlowDown >> m_nLayoutWidth >> m_nLayoutHeight;
    ReadSwitch(ar, m_bLockSetup, "setup locked switch");
    // A level from a file beyond what the dialog allows would sleep for days per step.
    // The frame's box shows the level when the data is put in place.
    m_nSlowDown = std::clamp(m_nSlowDown, 0, kMaxSlowDown);
    // This goes straight into the program-wide value; CArchiveVersionGuard takes it back if the
    // read fails later.
    if (version >= 1)
        ar >> m_bAllowEditAllSpin;
    if (version >= 2)
        ar >> m_strTutorialURL;
    m_annotations.Serialize(ar);
    m_addInsExtra.Serialize(ar);
    m_images.Serialize(ar);
    m_addIns.Serialize(ar);
    // Takes the closing word, so that the archive stands at whatever follows this record.
    ar.ReadInt();
}
