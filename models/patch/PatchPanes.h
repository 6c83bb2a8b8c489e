// The four panes of the patch setup view, one per kinetic scheme, stacked at one place of
// the form: each shows its scheme's states, the rate and concentration edits bound to the
// model's data, and a cartoon of the channel beside them. The general pane adds the
// open/shut choice of each of its five states.
#pragma once

#include "platform/Messages.h"
#include "tooltip/RichToolTip.h"
#include "views/ParamEdits.h"

#include <QWidget>
#include <array>

class CCartoonWnd;
class CPatchData;
class QButtonGroup;

class CPatchPane : public QWidget, public CMessageTarget {
    Q_OBJECT
public:
    enum {
        IDC_GENERAL_OPEN1 = 1060, // then 1062 ... 1068; the shut radios are each one above
    };
    // A pane of the scheme (PatchParams::ModelType), made with its controls.
    CPatchPane(int modelType, QWidget* parent);

    // Binds the edits and the cartoon to the data, which must outlive the pane.
    void SetData(CPatchData* data);
    // The run state changed (true: running or paused): the parameters cannot be edited.
    void EnableEditing(bool enable);
    // Shows the groups the puzzle leaves and the data's values.
    void UpdatePane();
    // An edit sends its change (WM_NUMERIC_CHANGED).
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The pane's edit with the id, or null.
    CNumericEditWithSpin* Edit(int id) const { return m_edits.Edit(id); }
    bool OwnsEdit(int id) const { return m_edits.Owns(id); }
    int ModelType() const { return m_nModelType; }
    CCartoonWnd* Cartoon() const { return m_pCartoon; }

signals:
    // The user changed a rate or concentration.
    void valueChanged();
    // The user clicked a state's open/shut radio (general pane).
    void openFlagsChanged();

private:
    void ShowOpenFlags();
    void OnOpenRadio(int state, bool open);

    const int m_nModelType;
    CPatchData* m_pData = nullptr; // not owned
    CParamEdits m_edits;
    CRichToolTip m_toolTip;
    CCartoonWnd* m_pCartoon = nullptr;
    std::array<QButtonGroup*, 5> m_openGroups{};
};
