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
    // Whether the document holds changes no file has: every edit of parameters, circuit,
    // puzzle, configuration or notes sets the mark, so that leaving the document asks
    // first; saving, opening and starting a model afresh clear it. A run leaves it alone.
    virtual void SetModifiedFlag(bool modified = true) { m_bModified = modified; }
    virtual bool IsModified() const { return m_bModified; }

    // The run of the active model.
    CRunController& Run() { return m_run; }

    // The active model's data.
    std::unique_ptr<CAxonettaData> m_pData;
    // The same as the model's own class, for a caller that holds a document of one model
    // (a test, a benchmark); std::bad_cast for another model's data.
    template <class Data> Data& DataOf() const { return dynamic_cast<Data&>(*m_pData); }

private:
    bool m_bModified = false;
    std::vector<IDocumentView*> m_views; // not owned
    CRunController m_run{*this};
};
