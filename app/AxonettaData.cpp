/*
 * Stores and reads the settings block common to the models, and slows the simulation down on
 * request. Serialize writes one current layout but reads several: IsOldLayout selects the oldest,
 * and a version number at the head of the block decides which later fields are present. Reading
 * also changes state outside the object, namely the program-wide spin permission and, through a
 * callback, the displayed slow-down level.
 */
#include "app/AxonettaData.h"

#include "app/ArchiveState.h"
#include "controls/NotifyNoShowAgain.h"
#include "platform/Archive.h"
#include "platform/Ui.h"

#include <algorithm>

IMPLEMENT_SERIAL(CAxonettaData, CObject, 1)

std::int32_t SlowDownCounter = 0;
std::function<void(int)> CAxonettaData::ShowSlowDownLevel;

namespace {
const char* const kDefaultTutorialURL = "https://axonetta.org/tutorials/tutorial-base.html";

// Whether a file may switch full edit of spin controls on: asked, because it is meant
// for development only.
std::int32_t SpinPermissionToStore()
{
    if (!m_bAllowEditAllSpin)
        return 0;
    CNotifyNoShowAgain notice(QStringLiteral("Do you want to allow full edit of spin button controls in re-loaded "
                                             "file?\n(Suggest for development only.)"),
                              0, QStringLiteral("Information"), 1);
    const int answer = notice.AskUnlessSuppressed(QStringLiteral("CAxonettaData::Serialize save m_bAllowEditAllSpin"), 0);
    return answer == 1 ? m_bAllowEditAllSpin : 0;
}
}  // namespace

CAxonettaData::CAxonettaData() : m_strTutorialURL(QString::fromLatin1(kDefaultTutorialURL)) {}

CAxonettaData::~CAxonettaData() = default;

void CAxonettaData::ClearAddIns()
{
    m_addIns.RemoveAll();
    m_annotations.RemoveAll();
}

// Levels 1 to 6 call Sleep(1) only on some steps: level 1 on every 100th, level 6 on every 2nd.
// Higher levels sleep on each step, so level 10 calls Sleep(4). The early return for 0 also keeps
// the zero in kEvery from being used as a divisor.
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
    static constexpr int kEvery[7] = {0, 100, 50, 20, 10, 5, 2};
    SlowDownCounter %= kEvery[n];
    if (SlowDownCounter == 0)
        Ui::Get().Sleep(1);
}

// Values carry no names in the archive, so reading must follow the writing order exactly. A new
// field needs a higher version number, a matching limit in CheckVersion and a version test on
// reading.
void CAxonettaData::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << std::int32_t(2);
        ar << m_bAutoRun << m_bSlowDownEnabled << m_bLockAnnotations << m_bLockImages << m_nSlowDown
           << m_nLayoutWidth << m_nLayoutHeight << m_bLockSetup;
        // This may open a question box in the middle of storing; any answer but 1 stores 0.
        ar << SpinPermissionToStore();
        ar << m_strTutorialURL;
        m_annotations.Serialize(ar);
        m_addInsExtra.Serialize(ar);
        m_images.Serialize(ar);
        m_addIns.Serialize(ar);
        ar << std::int32_t(1234);
        return;
    }

    if (IsOldLayout()) {
        ar >> m_bLockAnnotations;
        // The old layout has no image lock, so it is set here; other fields not read in this
        // branch keep their values.
        m_bLockImages = 1;
        ar >> m_nSlowDown;
        m_nSlowDown = std::clamp(m_nSlowDown, 0, kMaxSlowDown);
        m_addIns.Serialize(ar);
        ar.ReadInt();
        return;
    }

    const int version = ar.ReadInt();
    CArchive::CheckVersion(version, 2, "CAxonettaData::Serialize");
    ar >> m_bAutoRun >> m_bSlowDownEnabled >> m_bLockAnnotations >> m_bLockImages >> m_nSlowDown >> m_nLayoutWidth
        >> m_nLayoutHeight >> m_bLockSetup;
    // A level from a file beyond what the dialog allows would sleep for days per step.
    m_nSlowDown = std::clamp(m_nSlowDown, 0, kMaxSlowDown);
    // The callback may not be installed, and calling an empty std::function would throw.
    if (ShowSlowDownLevel)
        ShowSlowDownLevel(m_nSlowDown);
    // A version 0 block has neither of the next two fields, and version 1 lacks the address; what
    // is absent keeps its current value.
    if (version >= 1)
        ar >> m_bAllowEditAllSpin;
    if (version >= 2)
        ar >> m_strTutorialURL;
    m_annotations.Serialize(ar);
    m_addInsExtra.Serialize(ar);
    m_images.Serialize(ar);
    m_addIns.Serialize(ar);
    // Takes up the closing integer, so that whatever follows in the archive is read from the right
    // position.
    ar.ReadInt();
}
