// The Membrane patch model's setup view: the Start button, the choice of kinetic scheme,
// and the four panes of rates and concentrations stacked at one place, of which only the
// current scheme's shows. A changed value goes into the data at once and, when the model
// asks for it, starts a new run.
#pragma once

#include "tooltip/RichToolTip.h"
#include "views/BaseView.h"

#include <array>

class CPatchData;
class CPatchPane;
class QPushButton;

class CPatchSetup : public CBaseSetup {
    Q_OBJECT
public:
    enum {
        IDD = 482,
        IDC_START = 1025,
        IDC_SIMPLE = 1047, // the model radios 1047-1050 in scheme order
        IDC_GENERAL = 1050,
        IDC_MODEL_GROUP = 1055,
    };
    // Every model's "Run on change" command.
    enum : UINT { ID_RUN_ON_CHANGE = 33062 };

    explicit CPatchSetup(QWidget* parent = nullptr);

    void OnInitialUpdate() override;
    void OnUpdate(int hint) override;
    bool IsEditableControl(int id) const override;

    void OnStart();
    // A model radio was clicked: the scheme (0-3) becomes the data's.
    void OnModelChoice(int modelType);
    void OnConfigureView();
    void OnSetPuzzle();

    CPatchPane* Pane(int modelType) const { return m_panes[size_t(modelType)]; }

protected:
    void OnDraw(CDC& dc) override;

private:
    CPatchData* Data() const;
    void CreateControls();
    void ShowModelChoice();
    void OnRunState();
    void OnValueEdited();

    std::array<CPatchPane*, 4> m_panes{};
    CRichToolTip m_toolTip;
    bool m_bInitialised = false;
};
