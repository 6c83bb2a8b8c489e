// The base of every model's setup and results view: a widget that reaches the model
// data through its document and receives commands and private messages.
#pragma once

#include "platform/Commands.h"
#include "platform/Messages.h"

#include <QWidget>

class CDocumentBase;
class CAxonettaData;

class CBaseView : public QWidget, public CCmdTarget, public CMessageTarget {
    Q_OBJECT
public:
    explicit CBaseView(QWidget* parent = nullptr);

    CDocumentBase* GetDocument() const { return m_pDocument; }
    void SetDocument(CDocumentBase* doc) { m_pDocument = doc; }
    CAxonettaData* GetData() const;

    // The first update after creation (the framework's initial-update message).
    virtual void OnInitialUpdate() {}
    // An update of all views with a hint (1 after a file was read).
    virtual void OnUpdate(int /*hint*/) {}

    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Whether a control of the view takes the Edit commands as a text field.
    virtual bool IsEditableControl(int /*id*/) const { return false; }
    // Copies the view's picture to the clipboard.
    virtual void CopyViewImage();

private:
    CDocumentBase* m_pDocument = nullptr; // not owned
};

// The view in the main area that holds the model's parameters.
class CBaseSetup : public CBaseView {
    Q_OBJECT
public:
    using CBaseView::CBaseView;
};

// The view in the Results pane; the application's idle handler runs its step.
class CBaseResults : public CBaseView {
    Q_OBJECT
public:
    using CBaseView::CBaseView;
    // One step of the running model: true while more idle time is wanted. At the end of
    // a run the step sets the run state to stopped and returns false.
    virtual int IdleStep();
};

// Views are made by class name, as the table of models names them, so that the shell
// needs no model header. A model's view registers itself with IMPLEMENT_VIEW(CClass) in
// its .cpp file.
using ViewFactory = CBaseView* (*)();
void RegisterViewClass(const char* name, ViewFactory factory);
// Null for a name no view registered.
CBaseView* CreateViewByName(const char* name);

struct CViewRegistrar {
    CViewRegistrar(const char* name, ViewFactory factory) { RegisterViewClass(name, factory); }
};

#define IMPLEMENT_VIEW(cls)                                                                                            \
    static const CViewRegistrar s_viewRegistrar##cls(#cls, []() -> CBaseView* { return new cls; });
