// The measurement window of a results view: a modeless window over the view that lists
// the view's measurement headings and rows, and tells the view which measurement cursor
// the Left and Right keys move. The graphs' measurement grid takes this place through the
// application's services; without it the view gets a plain table.
#pragma once

#include "controls/FixMinSizeDlg.h"

#include <cstdint>
#include <memory>

class CBaseResults;
class QTableWidget;

class CMeasureWindow : public CFixMinSizeDlg {
    Q_OBJECT
public:
    enum { IDD = 529 };
    explicit CMeasureWindow(CBaseResults* owner);

    // Reads the headings and rows from the owner view again.
    virtual void Refresh();

    CBaseResults* m_pOwnerView; // not owned; the view owns this window
    // While set, m_nSelected is the measurement cursor the Left and Right keys move;
    // otherwise the first one moves.
    std::int32_t m_bSelection = 0;
    std::int32_t m_nSelected = 0;
    // Only the red-minus-blue rows are wanted.
    std::int32_t m_bDifferencesOnly = 0;

protected:
    // A window that lays out its own controls instead of the plain table.
    struct OwnControls {};
    CMeasureWindow(CBaseResults* owner, OwnControls);

    // Closing the window, Close, Enter and Escape ask the view to close it.
    void closeEvent(QCloseEvent* event) override;
    void OnOK() override;
    void OnCancel() override;
    void AskViewToClose();

private:
    QTableWidget* m_pTable = nullptr;
};

// The services' window (or the plain one), initialised.
std::unique_ptr<CMeasureWindow> CreateMeasureWindow(CBaseResults* owner);
