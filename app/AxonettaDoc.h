// The single document: owns the active model's data, the password hash, the tutorial
// link and the notes, and reads and writes parameter files.
#pragma once

#include "modelbase/ArchiveState.h"
#include "modelbase/DocumentBase.h"
#include "platform/Commands.h"

#include <QByteArray>
#include <QObject>
#include <QStringList>
#include <memory>

class CArchive;
class CAxonettaData;
class QTextDocument;
class CBaseView;

class CAxonettaDoc : public QObject, public CCmdTarget, public CDocumentBase {
    Q_OBJECT
public:
    CAxonettaDoc();
    ~CAxonettaDoc() override;

    static const char* const kBanner; // "Axonetta v 5.7.1"
    static constexpr int kFileVersion = kCurrentFileVersion;
    static constexpr int kHashLength = 32;

    // Replaces the data object with the defaults of a model (0 to 6); title "Default",
    // no path.
    // With data given, the document adopts it instead (a file read ahead of the switch).
    void CreateModelData(int model, std::unique_ptr<CAxonettaData> data = nullptr);
    // A new data object of a model, owned by the caller.
    static std::unique_ptr<CAxonettaData> NewModelData(int model);

    // Whole-file operations; false (after telling the user) when refused or failed, and
    // then the document is as it was.
    bool OnOpenDocument(const QString& path);
    bool DoSave(const QString& path, bool replace = true);
    bool OnNewDocument();
    // Offers to save a changed document; false when the user cancels or the save fails,
    // and then the document must stay.
    bool SaveModified();
    // The notes' own changes count with the rest; clearing the mark clears theirs too.
    void SetModifiedFlag(bool modified = true) override;
    bool IsModified() const override;
    // Empties the notes.
    void DeleteContents();

    // The archive of the whole document, as files and restore points hold it.
    QByteArray StoreToBytes();
    // Reads a whole archive; on success the document holds it (the application has
    // switched to its model). folder resolves bare tutorial-link names. Throws
    // CArchiveException with a message for the user when the file is refused or bad.
    void LoadFromBytes(const QByteArray& bytes, const QString& folder);

    // Password (returns 2 no password set, 1 correct, 0 wrong, -1 cancelled).
    int CheckPassword() override;
    void OnSetPassword() override;

    const QString& GetTitle() const override { return m_strTitle; }
    void SetTitle(const QString& title);
    const QString& GetPathName() const override { return m_strPathName; }
    void SetPathName(const QString& path);
    void ClearPathName() { m_strPathName.clear(); }

    // The notes as RTF text.
    QByteArray GetNotesRtf() const;
    void SetNotesRtf(const QByteArray& rtf) override;
    // The notes themselves, shown and edited by the notes view.
    QTextDocument* NotesDocument() const { return m_pNotes; }

    // Views attached to the document, updated together.

    void DeleteAllRestorePoints();

    QByteArray m_hash;
    QByteArray m_noPasswordHash;
    QString m_strSpare1;
    QString m_strSpare2;
    QString m_strTutorialLink;
    std::int32_t m_nReserved = 0;
    QString m_strBanner;
    QStringList m_restorePoints;

signals:
    void NotesChanged();

private:
    void Serialize(CArchive& ar);
    void StoreLink(CArchive& ar) const;
    QString ReadLink(CArchive& ar, const QString& folder);
    void OpenTutorialLink() const;
    bool ReadFileNotes(const QByteArray& rtf);
    void OfferCutNotes();
    QByteArray StoreToBytesFor(const QString& path);
    QString AskSavePath(const QString& initial, bool forceKvtm);

    void OnFileSave();
    void OnFileSaveAs();
    void OnReset();
    void OnLoadNotes();
    void OnSaveNotes();

    QString m_strTitle;
    QString m_strPathName;
    QTextDocument* m_pNotes; // owned as a child
    QString m_strLoadFolder; // folder of the file being written or read
};
