// The Goldman model's setup view: numeric edits for temperature, the six ion concentrations
// and the three relative permeabilities placed on a drawing of a cell in its bath, the
// chloride choice, the logarithmic Na:K permeability-ratio slider and a membrane-potential
// scale that marks the equilibrium potentials and the membrane potential. Every edit
// recalculates the model at once.
#pragma once

#include "models/goldman/GoldmanData.h"
#include "tooltip/RichToolTip.h"
#include "views/BaseView.h"
#include "views/ParamEdits.h"

class CNumericEditWithSpin;
class QLineEdit;
class QSlider;

class CGoldmanSetup : public CBaseSetup {
    Q_OBJECT
public:
    enum {
        IDD = 488,
        // Hidden frames that give the drawing its places.
        IDC_FRAME_ELECTRODE_SHAFT = 1036,
        IDC_FRAME_ELECTRODE_TIP = 1037,
        IDC_FRAME_BATH = 1038,
        IDC_FRAME_TEMPERATURE = 1039,
        IDC_FRAME_PERMEABILITIES = 1021,
        IDC_FRAME_CONCENTRATIONS = 1043,
        IDC_FRAME_CELL = 1053,
        IDC_FRAME_PORE = 1054,
        IDC_FRAME_SCALE_AREA = 1133,
        IDC_FRAME_SCALE = 1137,
        // Labels.
        IDC_LABEL_TEMP_TITLE = 1040,
        IDC_LABEL_TEMP = 1041,
        IDC_LABEL_CONC_TITLE = 1044,
        IDC_LABEL_K = 1045,
        IDC_LABEL_NA = 1047,
        IDC_LABEL_CL = 1064,
        IDC_LABEL_PERM_TITLE = 1127,
        IDC_LABEL_PERCENT = 1128,
        IDC_LABEL_CL_DISTRIBUTION = 1129,
        IDC_LABEL_PERM_K = 1130,
        IDC_LABEL_PERM_NA = 1131,
        IDC_LABEL_PERM_CL = 1132,
        IDC_LABEL_RATIO = 1187,
        IDC_LABEL_VM = 1713,
        IDC_THERMOMETER = 1104,
        // Edits and their spins.
        IDC_TEMPERATURE = 1042,
        IDC_K_OUT = 1049,
        IDC_NA_OUT = 1050,
        IDC_K_IN = 1051,
        IDC_NA_IN = 1052,
        IDC_CL_OUT = 1066,
        IDC_CL_IN = 1067,
        IDC_PK = 1119,
        IDC_PNA = 1120,
        IDC_PCL = 1121,
        IDC_REGULATED = 1125,
        IDC_PASSIVE = 1126,
        IDC_RATIO_SLIDER = 1185,
        IDC_FOCUS_HOLDER = 1186,
        IDC_RATIO = 1188,
    };
    static constexpr int kEditCount = CGoldmanData::SpinCount;

    explicit CGoldmanSetup(QWidget* parent = nullptr);

    void OnInitialUpdate() override;
    void OnUpdate(int hint) override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool IsEditableControl(int id) const override;

    // A numeric edit changed: the model follows all ten edits.
    void OnValueEdited();
    void OnChlorideChoice(bool passive);
    void OnRatioSlider(int position);
    void OnRatioEditLeft();
    void OnConfigureView();
    void OnSetPuzzle();
    // Which controls the configuration, the puzzle and "only potassium" leave in sight.
    void ShowHideControls();
    // The chart's automatic range from the potentials; every view hears of it.
    void RecalcAutoRange();

    // The numeric edit of a spin record (CGoldmanData::SpinRecord).
    CNumericEditWithSpin* Edit(int record) const;
    QSlider* RatioSlider() const { return m_pSlider; }
    double m_ratio = 0.0;

    // The drawing's places, from the hidden frames.
    CRect m_rcBath, m_rcCell, m_rcConcentrations, m_rcTemperature, m_rcPore, m_rcPermeabilities;
    CRect m_rcElectrodeTip, m_rcElectrodeShaft, m_rcScaleArea, m_rcScale;

protected:
    void OnDraw(CDC& dc) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CGoldmanData* Data() const;
    void CreateControls();
    void RecordFrames();
    // Every edit shows its value of the data again (hidden ones stay blank).
    void ShowAllValues();
    void ShowRatio();
    void ApplyPuzzleVisibility();
    void EnableClIn();
    void DrawScale(CDC& dc) const;
    void ColourLabels();

    CParamEdits m_edits;
    QSlider* m_pSlider = nullptr;
    CRichToolTip m_toolTip;
    bool m_bNotesStreamed = false;
    bool m_bReady = false;
};
