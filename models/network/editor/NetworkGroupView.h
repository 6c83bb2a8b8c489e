// The inside of one group: the circuit of the selected group's neurons with their
// markers, compartment links and every connexion that touches them, drawn where they lie
// on the layout, with the group's title. It follows the selection of groups on the setup
// view (the last selected group in list order) and lives in a dockable pane that the setup
// view opens, owns and closes. It has no mouse editing; a run's spikes flash on it as on
// the setup view, which hands it its marks at each of its refreshes.
#pragma once

#include "models/network/core/NetworkLanes.h"
#include "views/BaseView.h"

#include <QDockWidget>
#include <cstdint>
#include <vector>

class CNetworkConnexion;
class CNetworkData;

class CNetworkGroupView : public CBaseView {
    Q_OBJECT
public:
    enum { IDC_VIEW = 345 };
    // What the view scrolls to, from the group's top-left corner, and where the title
    // sits from it.
    static constexpr int kScrollLeft = 40;
    static constexpr int kScrollAbove = 60;
    static constexpr int kTitleLeft = 20;
    static constexpr int kTitleAbove = 40;

    explicit CNetworkGroupView(QWidget* parent = nullptr);
    ~CNetworkGroupView() override;

    void OnInitialUpdate() override;
    void OnUpdate(int hint) override;
    // Leaves the document: the view shows nothing more of it (its pane is closing).
    void Detach();
    // The shown group becomes the last selected group (none: -1), its members are
    // gathered again and their tooltips made; the view is repainted.
    void RebuildGroupCircuit();
    int ShownGroup() const { return m_nShownGroup; }
    // The shown group's neurons, ascending.
    const std::vector<int>& Members() const { return m_members; }
    // The connexions drawn at the last paint.
    const std::vector<const CNetworkConnexion*>& DrawnConnexions() const { return m_drawn; }

    // A run's activity since the setup view's last refresh: the neurons that spiked (one
    // mark per neuron) and the connexions a spike reached. Members and the connexions that
    // touch them flash until the next refresh.
    void ShowActivity(const std::vector<std::uint8_t>& spiked, const std::vector<const CNetworkConnexion*>& reached);
    void EndActivity();
    const std::vector<int>& LitNeurons() const { return m_litNeurons; }

protected:
    void OnDraw(CDC& dc) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    CNetworkData* Data() const;
    // The shown group when it still exists, else -1.
    int ValidShownGroup(const CNetworkData& data) const;
    bool IsMember(int neuron) const;
    void AddMemberTooltips();
    void DrawMarkers(CDC& dc, CNetworkData& data);
    void DrawMembers(CDC& dc, CNetworkData& data);
    void DrawLinks(CDC& dc, const CNetworkData& data);
    void DrawConnexions(CDC& dc, CNetworkData& data);

    int m_nShownGroup = -1;
    std::vector<int> m_members;
    bool m_bScrollPending = true;
    CPoint m_title;
    ConnexionLanes m_lanes;
    std::vector<const CNetworkConnexion*> m_drawn;
    std::vector<int> m_litNeurons; // ascending
    std::vector<const CNetworkConnexion*> m_litCx;
};

// The dockable pane of the group view. Closing it by its caption button tells the owner,
// which deletes it.
class CNetworkGroupPane : public QDockWidget {
    Q_OBJECT
public:
    enum { IDC_PANE = 344 };
    static constexpr int kFloatSize = 300;

    CNetworkGroupPane(CDocumentBase* doc, QWidget* parent);
    CNetworkGroupView* View() const { return m_pView; }

signals:
    void ClosedByUser();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    CNetworkGroupView* m_pView; // the pane's widget
};
