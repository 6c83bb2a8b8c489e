#include "app/AxonettaDoc.h"

#include "app/AxonettaApp.h"
#include "app/ModelFactory.h"
#include "app/Password.h"
#include "app/ProgramState.h"
#include "app/RestorePoints.h"
#include "app/RtfReader.h"
#include "app/RtfWriter.h"
#include "controls/FileHelpers.h"
#include "controls/InterruptProg.h"
#include "controls/NotifyNoShowAgain.h"
#include "modelbase/AppState.h"
#include "modelbase/ArchiveState.h"
#include "modelbase/AxonettaData.h"
#include "platform/AppServices.h"
#include "platform/Archive.h"
#include "platform/CFormat.h"
#include "platform/CompoundFile.h"
#include "platform/SafeLink.h"
#include "platform/Ui.h"
#include "resources/CommandIds.h"
#include "views/BaseView.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextDocument>
#include <QUrl>
#include <algorithm>
#include <optional>

const char* const CAxonettaDoc::kBanner = "Axonetta v 5.7.1";

namespace {
constexpr std::int32_t kMarker = 1234;
// Files up to this size are read without a progress window.
constexpr qsizetype kQuietFileBytes = 8 << 20;

QString Extension(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot);
}

// The current format's extension in any case: a name in capitals from another system is
// still the file the user opened, and is saved in place.
bool IsCurrentFormatName(const QString& path)
{
    return Extension(path).compare(QLatin1String(".kvtm"), Qt::CaseInsensitive) == 0;
}

QString WithExtension(const QString& path, const QString& ext)
{
    const QString ownExt = Extension(path);
    return path.left(path.size() - ownExt.size()) + ext;
}

// A foreign file's banner is shown only when it reads as a banner: a random file's
// first bytes would fill the message with garbage.
QString UnrecognizedBannerMessage(const QString& banner)
{
    constexpr qsizetype kLongestShown = 64;
    const bool shown = !banner.isEmpty() && banner.size() <= kLongestShown &&
                       std::all_of(banner.begin(), banner.end(), [](QChar c) { return c.isPrint(); });
    if (!shown)
        return QStringLiteral("Parameter file not recognized.");
    return FormatC("Parameter file not recognized. Version reports: %s", banner.toUtf8().constData());
}

bool ReadWholeFile(const QString& path, QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        AfxMessageBox(QStringLiteral("Unable to open the file \"%1\":\n%2").arg(path, file.errorString()),
                      MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    bytes = file.readAll();
    return true;
}

// What the notes reader takes: RTF (a block that begins with a group) or plain text. A
// picture or a program chosen by mistake would replace the notes with its bytes.
bool IsRtfOrText(const QByteArray& bytes)
{
    if (bytes.trimmed().startsWith('{'))
        return true;
    return std::none_of(bytes.begin(), bytes.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r' && byte != '\f';
    });
}

CAxonettaApp* App()
{
    return AfxGetApp();
}

// Whether a file may switch full edit of spin controls on: asked, because it is meant
// for development only.
std::int32_t AskSpinPermissionToStore()
{
    if (!m_bAllowEditAllSpin)
        return 0;
    CNotifyNoShowAgain notice(QStringLiteral("Do you want to allow full edit of spin button controls in re-loaded "
                                             "file?\n(Suggest for development only.)"),
                              0, QStringLiteral("Information"), 1);
    const int answer =
        notice.AskUnlessSuppressed(QStringLiteral("CAxonettaData::Serialize save m_bAllowEditAllSpin"), 0);
    return answer == 1 ? m_bAllowEditAllSpin : 0;
}

// A model whose own data cannot be read yet reads back only the common block it wrote
// itself, followed by the closing string. A file of the model holds the model's own
// block there instead, which must be refused plainly: misread, its first marker would
// pass for a newer version of the common block.
void ReadCommonBlockOnly(CAxonettaData& data, CArchive& ar, int model, bool legacy)
{
    try {
        data.Serialize(ar);
        QString endCheck;
        ar >> endCheck;
        // The older layout's closing string has no fixed text.
        if (legacy || endCheck == QLatin1String("endCheck"))
            return;
    } catch (const CArchiveException&) {
    }
    const QString name = QString::fromLatin1(GetModelInfo(model).titleText).remove(QStringLiteral(" - ")).trimmed();
    throw CArchiveException(CArchiveException::badValue,
                            QStringLiteral("This file holds the parameters of the %1, which this version of Axonetta "
                                           "cannot read yet.")
                                .arg(name));
}

// The program-wide values a load may touch before the file is known to be whole: the
// model index names the model being read, model data being built sets its object count
// and the ion values its neurons share, and reading its gates sets their lookup switch.
// A refused file puts every one back. A load that completes keeps the model's index and
// the object count it read, whatever the switch to its views does meanwhile.
class LoadStateGuard {
public:
    ~LoadStateGuard()
    {
        if (!m_bCommitted) {
            m_before.Restore();
            return;
        }
        ModelIndex = m_nModel;
        ActiveObjectCount = m_nObjects;
    }
    void Commit(std::int32_t model)
    {
        m_bCommitted = true;
        m_nModel = model;
        m_nObjects = ActiveObjectCount;
    }

private:
    ProgramState m_before = ProgramState::Current();
    bool m_bCommitted = false;
    std::int32_t m_nModel = 0;
    std::int32_t m_nObjects = 0;
};
} // namespace

CAxonettaDoc::CAxonettaDoc()
    : m_strBanner(QString::fromLatin1(kBanner)), m_strTitle(QStringLiteral("Default")),
      m_pNotes(new QTextDocument(this))
{
    m_pNotes->setDefaultFont(QFont(QStringLiteral("Arial"), 10));
    m_hash = PasswordHash(QString());
    m_noPasswordHash = m_hash;

    AddCommand(ID_FILE_SAVE, [this] { OnFileSave(); });
    AddCommand(ID_FILE_SAVE_AS, [this] { OnFileSaveAs(); });
    AddCommand(ID_RESET, [this] { OnReset(); });
    AddCommand(ID_LOAD_NOTES, [this] { OnLoadNotes(); });
    AddCommand(ID_SAVE_NOTES, [this] { OnSaveNotes(); });
    AddCommand(ID_SET_PASSWORD, [this] { OnSetPassword(); });
    AddCommand(ID_FILE_NEW, [this] {
        if (SaveModified())
            OnNewDocument();
    });
    AddCommand(ID_RESTORE_POINT_SAVE, [this] { SaveRestorePoint(*this); });
    AddCommand(
        ID_RESTORE_POINT_VIEW, [this] { ViewRestorePoints(*this); },
        [this](CCmdUI* ui) { ui->Enable(!m_restorePoints.isEmpty()); });
    AddCommand(
        ID_RESTORE_POINT_CLEAR, [this] { DeleteAllRestorePoints(); },
        [this](CCmdUI* ui) { ui->Enable(!m_restorePoints.isEmpty()); });
}

CAxonettaDoc::~CAxonettaDoc()
{
    DeleteAllRestorePoints();
}

std::unique_ptr<CAxonettaData> CAxonettaDoc::NewModelData(int model)
{
    return CreateModelDataObject(model);
}

void CAxonettaDoc::CreateModelData(int model, std::unique_ptr<CAxonettaData> data)
{
    // The new model starts with no run; its results view takes the run on.
    Run().SetRunnable(nullptr);
    RunState = RUN_NONE;
    m_pData.reset();
    m_pData = data ? std::move(data) : NewModelData(model);
    m_pData->m_pDoc = this;
    SetTitle(QStringLiteral("Default"));
    ClearPathName();
    IAppServices::Get().ShowSlowDownLevel(m_pData->m_nSlowDown);
}

void CAxonettaDoc::SetTitle(const QString& title)
{
    m_strTitle = title;
}

void CAxonettaDoc::SetPathName(const QString& path)
{
    m_strPathName = QFileInfo(path).absoluteFilePath();
    m_strTitle = QFileInfo(path).fileName();
}

QByteArray CAxonettaDoc::GetNotesRtf() const
{
    return CRtfWriter().Write(*m_pNotes);
}

void CAxonettaDoc::SetNotesRtf(const QByteArray& rtf)
{
    CRtfReader(m_pNotes).Read(rtf);
    emit NotesChanged();
}

void CAxonettaDoc::DeleteContents()
{
    SetNotesRtf(QByteArray());
}

// A file's notes are its last item and run to its end, so a file cut short loses them
// first and nothing else shows it: notes that are missing or never close their group
// were cut. False then.
bool CAxonettaDoc::ReadFileNotes(const QByteArray& rtf)
{
    CRtfReader reader(m_pNotes);
    reader.Read(rtf);
    emit NotesChanged();
    return !rtf.trimmed().isEmpty() && !reader.EndedInsideGroup();
}

// The values before the notes are whole; the user decides about what is left of the
// notes, and the document stays marked changed either way, so that the cut file is not
// taken for a saved one.
void CAxonettaDoc::OfferCutNotes()
{
    const int answer =
        AfxMessageBox(QStringLiteral("The notes of this file are cut short: the file ends before they do.\nThe "
                                     "model's values are whole and have been opened.\n\nDo you want to keep what is "
                                     "left of the notes? Choose No to discard them."),
                      MB_YESNO | MB_ICONEXCLAMATION);
    if (answer != IDYES)
        DeleteContents();
    SetModifiedFlag(true);
}

void CAxonettaDoc::SetModifiedFlag(bool modified)
{
    CDocumentBase::SetModifiedFlag(modified);
    if (!modified)
        m_pNotes->setModified(false);
}

bool CAxonettaDoc::IsModified() const
{
    return CDocumentBase::IsModified() || m_pNotes->isModified();
}

// A new document is the active model as the program starts it: its defaults and its own
// notes, no path, no password, no tutorial link, no spin-edit permission from a file.
bool CAxonettaDoc::OnNewDocument()
{
    m_hash = m_noPasswordHash;
    m_strTutorialLink.clear();
    m_nReserved = 0;
    m_bAllowEditAllSpin = 0;
    AddInClickMode = 0;
    if (App()) {
        App()->SwitchModel(ModelIndex, QStringLiteral("default"));
        return true;
    }
    DeleteContents();
    ClearPathName();
    SetTitle(QStringLiteral("Default"));
    SetModifiedFlag(false);
    return true;
}

void CAxonettaDoc::DeleteAllRestorePoints()
{
    for (const QString& path : std::as_const(m_restorePoints))
        QFile::remove(path);
    m_restorePoints.clear();
}

// ---- The file envelope ----

QByteArray CAxonettaDoc::StoreToBytes()
{
    CArchive ar;
    Serialize(ar);
    return ar.Buffer();
}

void CAxonettaDoc::Serialize(CArchive& ar)
{
    ar << m_strBanner;
    ar << std::int32_t(kFileVersion);
    ar << std::int32_t(ModelIndex);
    ar << m_nReserved;
    ar << std::int32_t(m_hash.size());
    ar.Write(m_hash.constData(), m_hash.size());
    ar << kMarker;
    StoreLink(ar);
    ar << kMarker;
    m_pData->m_nSpinPermissionToStore = AskSpinPermissionToStore();
    m_pData->ShowStoreNotices();
    m_pData->Serialize(ar);
    ar << QStringLiteral("endCheck");
    const QByteArray notes = GetNotesRtf();
    ar.Write(notes.constData(), notes.size());
}

void CAxonettaDoc::StoreLink(CArchive& ar) const
{
    const QString& link = m_strTutorialLink;
    if (link.isEmpty()) {
        ar << std::int32_t(0);
        return;
    }
    if (!link.startsWith(QLatin1String("file://"))) {
        ar << std::int32_t(2) << link;
        return;
    }
    // A file beside the parameter file is stored by its bare name, so the two can move
    // together.
    ar << std::int32_t(1);
    const QString local = QUrl(link).toLocalFile();
    const QFileInfo info(local);
    if (!local.isEmpty() && !m_strLoadFolder.isEmpty() && info.absolutePath() == m_strLoadFolder)
        ar << info.fileName();
    else
        ar << link;
}

QString CAxonettaDoc::ReadLink(CArchive& ar, const QString& folder)
{
    const std::int32_t kind = ar.ReadInt();
    if (kind == 0)
        return {};
    if (kind != 1 && kind != 2)
        throw CArchiveException::OutOfRange("kind of tutorial link", kind, 0, 2);
    QString link;
    ar >> link;
    if (kind == 1 && !link.startsWith(QLatin1String("file://")) && !link.isEmpty())
        link = QUrl::fromLocalFile(QDir(folder).absoluteFilePath(link)).toString();
    return link;
}

void CAxonettaDoc::LoadFromBytes(const QByteArray& bytes, const QString& folder)
{
    CArchive ar(bytes);
    // A large file shows how far its reading has got; Cancel ends it as a refused file
    // does, with the model as it was.
    std::optional<CWorkProgress> progress(std::in_place, bytes.size(), kQuietFileBytes);
    ar.SetProgress([&progress](qsizetype at) { return progress->Reached(at); });
    QString banner;
    try {
        ar >> banner;
    } catch (const CArchiveException& e) {
        // A file too short for the banner it seems to begin with is no parameter file at
        // all (a note or a list saved with the wrong name), not a cut one.
        if (e.m_cause != CArchiveException::endOfFile)
            throw;
        throw CArchiveException(CArchiveException::badValue, UnrecognizedBannerMessage(QString()));
    }
    const QString lower = banner.toLower();
    const bool v4 = lower.startsWith(QLatin1String("axonetta v 4."));
    if (!v4 && !lower.startsWith(QLatin1String("axonetta v 5.")))
        throw CArchiveException(CArchiveException::badValue, UnrecognizedBannerMessage(banner));
    const std::int32_t version = ar.ReadInt();
    const bool legacy = version == 1 || v4;
    if (!legacy && version > kFileVersion)
        throw CArchiveException(
            CArchiveException::badValue,
            FormatC("Read file version reports as %d, the highest number this version of Axonetta can read is "
                    "%d.\nCheck to see if there is an update available.",
                    version, kFileVersion));
    if (version < 1)
        throw CArchiveException(CArchiveException::badValue, UnrecognizedBannerMessage(banner));

    CArchiveVersionGuard versionGuard(version, v4);
    LoadStateGuard stateGuard;

    const std::int32_t model = ar.ReadInt();
    QByteArray hash = m_noPasswordHash;
    std::int32_t reserved = 0;
    if (legacy) {
        ar.ReadInt(); // unused
        reserved = ar.ReadInt();
    } else {
        reserved = ar.ReadInt();
        const std::int32_t hashLength = ar.ReadInt();
        if (hashLength < 0 || hashLength > 4096)
            throw CArchiveException::OutOfRange("length of the password hash", hashLength, 0, 4096);
        hash = ar.ReadBytes(hashLength);
    }
    if (model < 0 || model >= kModelCount)
        throw CArchiveException(
            CArchiveException::badValue,
            FormatC("The file is for model number %d, which this version of Axonetta does not have.", model));
    ar.ReadInt();
    const QString link = ReadLink(ar, folder);
    ar.ReadInt();

    // Read into a new data object, so that a bad file leaves the active model as it was.
    ModelIndex = model;
    std::unique_ptr<CAxonettaData> data = NewModelData(model);
    data->m_pDoc = this;
    if (data->ReadsModelData()) {
        data->Serialize(ar);
        QString endCheck;
        ar >> endCheck;
    } else {
        ReadCommonBlockOnly(*data, ar, model, legacy);
    }
    const QByteArray notes = ar.ReadToEnd();
    progress.reset();
    data->KeepUnstoredFrom(m_pData.get());
    versionGuard.Commit();
    stateGuard.Commit(model);

    if (App())
        App()->SwitchModel(model, m_strTitle, std::move(data));
    else {
        DeleteContents();
        ModelIndex = model;
        CreateModelData(model, std::move(data));
    }
    m_hash = hash;
    m_nReserved = reserved;
    m_strTutorialLink = link;
    const bool notesWhole = ReadFileNotes(notes);
    SetModifiedFlag(false);
    if (m_pData)
        m_pData->ShowLoadNotices();
    if (!notesWhole)
        OfferCutNotes();
}

bool CAxonettaDoc::OnOpenDocument(const QString& path)
{
    const QString ext = Extension(path).toLower();
    if (ext != QLatin1String(".kvtm") && ext != QLatin1String(".kvt")) {
        AfxMessageBox(QStringLiteral("The file you are trying to open is not recognized as a Axonetta file (.kvtm or "
                                     ".kvt). Abandoning file open."),
                      MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    QByteArray bytes;
    if (!ReadWholeFile(path, bytes))
        return false;
    try {
        // Written by the desktop framework, the archive may stand as the stream
        // "Contents" of a compound file.
        if (IsCompoundFile(bytes))
            bytes = ReadCompoundStream(bytes, "Contents");
        LoadFromBytes(bytes, QFileInfo(path).absolutePath());
    } catch (const CArchiveException& e) {
        if (e.m_cause != CArchiveException::cancelled)
            AfxMessageBox(e.UserMessage(),
                          MB_OK | (e.m_cause == CArchiveException::tooNewVersion ? MB_ICONSTOP : MB_ICONEXCLAMATION));
        return false;
    }
    DeleteAllRestorePoints();
    SetPathName(path);
    OpenTutorialLink();
    return true;
}

void CAxonettaDoc::OpenTutorialLink() const
{
    if (!m_strTutorialLink.isEmpty() && IsSafeToOpen(m_strTutorialLink))
        Ui::Get().ShellOpen(m_strTutorialLink);
}

// ---- Saving ----

QString CAxonettaDoc::AskSavePath(const QString& initial, bool forceKvtm)
{
    QString path =
        AskSaveFileName({}, QStringLiteral("kvtm"), QStringLiteral("Axonetta files (*.kvtm)|*.kvtm||"), initial);
    if (!path.isEmpty() && forceKvtm && !IsCurrentFormatName(path))
        path = WithExtension(path, QStringLiteral(".kvtm"));
    return path;
}

bool CAxonettaDoc::DoSave(const QString& pathIn, bool /*replace*/)
{
    QString path = pathIn;
    const bool asked = path.isEmpty();
    bool derived = false;
    if (asked) {
        if (m_strPathName.isEmpty())
            path = AskSavePath(m_strTitle + QStringLiteral(".kvtm"), true);
        else if (!IsCurrentFormatName(m_strPathName))
            path = AskSavePath(WithExtension(m_strPathName, QStringLiteral(".kvtm")), true);
        else
            path = AskSavePath(m_strPathName, true);
        if (path.isEmpty())
            return false;
    } else if (!IsCurrentFormatName(path)) {
        // A file read from the older format is saved in the current format beside it.
        path = WithExtension(path, QStringLiteral(".kvtm"));
        derived = true;
    }
    QByteArray bytes;
    try {
        bytes = StoreToBytesFor(path);
    } catch (const CArchiveException& e) {
        // Only the user's Cancel stops a store.
        if (e.m_cause != CArchiveException::cancelled)
            throw;
        return false;
    }
    if (derived && QFileInfo::exists(path)) {
        // A different file of that name is not replaced without asking.
        QFile existing(path);
        const bool same = existing.open(QIODevice::ReadOnly) && existing.readAll() == bytes;
        if (!same && AfxMessageBox(QStringLiteral("The file \"%1\" already exists.\nDo you want to replace it?")
                                       .arg(QFileInfo(path).fileName()),
                                   MB_YESNO | MB_ICONQUESTION) != IDYES)
            return false;
    }
    if (!SaveBytesSafely(path, bytes))
        return false;
    SetPathName(path);
    if (App())
        App()->AddToRecentFileList(m_strPathName);
    SetModifiedFlag(false);
    if (asked)
        DeleteAllRestorePoints();
    return true;
}

bool CAxonettaDoc::SaveModified()
{
    if (!IsModified())
        return true;
    switch (AfxMessageBox(QStringLiteral("Save changes to %1?").arg(m_strTitle), MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
    case IDNO:
        return true;
    case IDYES:
        return DoSave(m_strPathName);
    default:
        return false;
    }
}

QByteArray CAxonettaDoc::StoreToBytesFor(const QString& path)
{
    m_strLoadFolder = QFileInfo(path).absolutePath();
    CArchive ar;
    // A large model shows that it is being stored once that takes a while; Cancel stops
    // it (a cancelled exception) before a byte reaches the disk.
    CWorkProgress progress(-1, 0);
    ar.SetProgress([&progress](qsizetype at) { return progress.Reached(at); });
    try {
        Serialize(ar);
    } catch (...) {
        m_strLoadFolder.clear();
        throw;
    }
    m_strLoadFolder.clear();
    return ar.Buffer();
}

void CAxonettaDoc::OnFileSave()
{
    DoSave(m_strPathName);
    if (App())
        App()->UpdateTitle();
}

void CAxonettaDoc::OnFileSaveAs()
{
    DoSave(QString());
    if (App())
        App()->UpdateTitle();
}

void CAxonettaDoc::OnReset()
{
    if (!SaveModified())
        return;
    SetTitle(QStringLiteral("Default"));
    ClearPathName();
    if (App())
        App()->SwitchModel(ModelIndex, QStringLiteral("default"));
}

// ---- Notes files ----

void CAxonettaDoc::OnLoadNotes()
{
    const QString path = AskOpenFileName({}, QStringLiteral("notes (*.rtf)|*.rtf||"));
    QByteArray bytes;
    if (path.isEmpty() || !ReadWholeFile(path, bytes))
        return;
    if (!IsRtfOrText(bytes)) {
        AfxMessageBox(QStringLiteral("The file \"%1\" holds neither RTF nor text. The notes are left as they were.")
                          .arg(QFileInfo(path).fileName()),
                      MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    SetNotesRtf(bytes);
    SetModifiedFlag(true);
}

void CAxonettaDoc::OnSaveNotes()
{
    const QString path = AskSaveFileName({}, QStringLiteral("rtf"), {}, QStringLiteral("Axonetta notes"));
    if (!path.isEmpty())
        SaveBytesSafely(path, GetNotesRtf());
}

// ---- Password ----

int CAxonettaDoc::CheckPassword()
{
    if (m_hash == m_noPasswordHash)
        return 2;
    CGetPassword dlg;
    if (dlg.DoModal() != IDOK)
        return -1;
    if (PasswordHash(dlg.m_strPassword) == m_hash)
        return 1;
    AfxMessageBox(QStringLiteral("The password is incorrect."), MB_OK | MB_ICONSTOP);
    return 0;
}

void CAxonettaDoc::OnSetPassword()
{
    const int check = CheckPassword();
    if (check != 1 && check != 2)
        return;
    CNewPassword dlg;
    if (dlg.DoModal() == IDOK) {
        m_hash = PasswordHash(dlg.m_strPassword1);
        SetModifiedFlag(true);
    }
}
