// What views, dialogs and model data need of the document, which lives in the shell
// above them: the model data it owns, the update of every view, the teacher's password
// check and the notes.
#pragma once

#include "modelbase/RunController.h"

#include <memory>
#include <vector>

class CAxonettaData;
class QByteArray;
class QString;

// What the document tells each view that shows it.
class IDocumentView {
public:
    virtual void OnUpdate(int hint) = 0;

protected:
    ~IDocumentView() = default;
};

class CDocumentBase {
public:
    CDocumentBase();
    virtual ~CDocumentBase();

    // Updates every view of the document with a hint (1 after a file was read).
    virtual void UpdateAllViews(int hint);
    // A view joins the document when it is given it, and leaves when it goes (not owned).
    void AddView(IDocumentView* view);
    void RemoveView(IDocumentView* view);
    // 2 no password set, 1 correct, 0 wrong, -1 cancelled.
    virtual int CheckPassword() = 0;
    virtual const QString& GetTitle() const = 0;
    virtual const QString& GetPathName() const = 0;
    // Replaces the notes with a block of RTF text.
    virtual void SetNotesRtf(const QByteArray& rtf) = 0;
    // The teacher's set-password dialog.
    virtual void OnSetPassword() = 0;
    // Parameter edits are not tracked: closing drops them, as the program always did.
    virtual void SetModifiedFlag(bool /*modified*/ = true) {}

    // The run of the active model.
    CRunController& Run() { return m_run; }

    // The active model's data.
    std::unique_ptr<CAxonettaData> m_pData;

private:
    std::vector<IDocumentView*> m_views; // not owned
    CRunController m_run{*this};
};
