// "Group Properties": the description (the group's tooltip and title) and the layout
// colour of the network's groups, edited one group at a time and applied to the groups
// of an ID list; and whether the group view is to be shown. Modal; "Apply" changes the
// listed groups at once (Cancel does not undo it), OK applies and closes.
#pragma once

#include "controls/ExTooltipDialog.h"
#include "platform/Types.h"

#include <functional>

class CClrButton;
class CEditID;
class CNetworkData;

class CNetworkGroupProps : public CExTooltipDialog {
    Q_OBJECT
public:
    enum Control {
        IDD = 58135,
        IDC_DESCRIPTION = 2201,
        IDC_GROUP = 2202,
        IDC_GROUP_SPIN = 2203,
        IDC_MAX = 2204,
        IDC_COLOUR = 2205,
        IDC_APPLY_LIST = 2206,
        IDC_APPLY = 2207,
        IDC_VIEW_CIRCUIT = 2208,
    };

    // group: the 0-based index of the group edited first.
    CNetworkGroupProps(CNetworkData& network, int group, QWidget* parent = nullptr);
    ~CNetworkGroupProps() override;

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    // What runs after groups were changed (the setup view repaints).
    void SetOnApplied(std::function<void()> applied) { m_onApplied = std::move(applied); }
    // The edited group is now group (0-based), unless the user keeps unapplied changes.
    void OnGroupChanged(int group);
    // Gives the listed groups the description and the colour.
    void ApplyToGroups();
    // The colour button's choice (as its colour dialog gives it).
    void SetColour(COLORREF colour);
    int EditedGroup() const { return m_nGroup; }
    bool HasUnappliedChanges() const { return m_bChanged; }

    int m_bViewGroupCircuit = 0;
    QString m_strDescription;
    QString m_strApplyList;
    COLORREF m_colour = 0;

private:
    void LoadGroup();

    CNetworkData& m_network; // the document's; not owned
    CEditID* m_pGroup = nullptr;
    CClrButton* m_pColour = nullptr;
    std::function<void()> m_onApplied;
    int m_nGroup = 0;
    bool m_bChanged = false;
};
