// The Hodgkin-Huxley model's setup view: a drawing of the experiment (a squid axon in
// cross-section in its bath, a recording and a stimulating electrode) with the model's
// parameters on it. Every control edits a field of the document's CHHData in place; the
// view keeps no model values. Runs are started through the active results view.
#pragma once

#include "scope/VoltCurrClampSetup.h"
#include "views/FormSetup.h"
#include "views/ParamEdits.h"

#include <array>
#include <cstdint>

class CBitmapCheckButton;
class CHHData;
class CLabel;
class CNumericEditWithSpin;
class QCheckBox;
class QPushButton;
class QRadioButton;
class CFormScrollBars;

class CHHSetup : public CFormSetup, public CVoltCurrClampSetup {
    Q_OBJECT
public:
    enum { IDD = 335 };
    enum Control {
        IDC_START = 1003,
        IDC_TTX_BUTTON = 1004,
        IDC_TEA_BUTTON = 1005,
        IDC_SCORP_BUTTON = 1006,
        IDC_KINETICS = 1009,
        IDC_TTX_CHECK = 1033,
        IDC_TEA_CHECK = 1034,
        IDC_SCORP_CHECK = 1035,
        IDC_CURRENT_CLAMP = 1083,
        IDC_VOLTAGE_CLAMP = 1084,
        IDC_PLUS_TTX = 1105,
        IDC_PLUS_TEA = 1106,
        IDC_PLUS_SCORP = 1107,
        IDC_THERMOMETER = 1104,
    };
    // The template's size in dialog units.
    static constexpr int kFormWidth = 360;
    static constexpr int kFormHeight = 346;
    static constexpr int kDrugCount = 3;

    explicit CHHSetup(QWidget* parent = nullptr);
    ~CHHSetup() override;

    void OnInitialUpdate() override;
    void OnUpdate(int hint) override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool IsEditableControl(int id) const override;

    // The control handlers, as the buttons call them.
    void OnStart();
    // Opens the kinetics window on the model.
    void OnKinetics();
    void OnToggleTTX();
    void OnToggleTEA();
    void OnToggleScorpionToxin();
    void OnCurrentClamp();
    void OnVoltageClamp();
    // A numeric edit changed its value.
    LRESULT OnValueChanged();
    // "&Configure view..." and "&Set puzzle".
    void OnConfigureView();
    void OnSetPuzzle();

    // Sets each drug's check box, bitmap button and plus label from the data.
    void ShowDrugState();
    void ApplyViewConfiguration();
    void ApplyPuzzle();
    // Shows the present values in the temperature, count, clamp, membrane and
    // concentration edits.
    void RefreshValues();

    // The drawing's geometry, in client pixels, captured from the template's frames.
    struct Layout {
        CRect axon, bath, recording, recordingNoCount, stimTop, stimBelow, concentrations, temperature, drugs, membrane,
            callout, recordingElectrode, stimElectrode, recordingLead, stimLead;
    };
    const Layout& GetLayout() const { return m_layout; }
    // The six corners of the "Stimulating" panel when both modes' parameters show.
    std::array<CPoint, 6> StimulatingOutline() const;
    // Whether the voltage-clamp rows sit moved up into the current-clamp rows' place.
    bool RowsShifted() const { return m_bRowsShifted; }

protected:
    void OnDraw(CDC& dc) override;

private:
    CHHData* Data() const;
    void CreateForm();
    void SetupLabels();
    void BindEdits();
    void CaptureLayout();
    void ColourLabels();
    void AddTooltips() override;
    void ConnectControls();
    void ToggleDrug(std::int32_t CHHData::*flag);
    void ChangeClampMode(int mode);
    // Puts the drug check boxes and the clamp-mode radios at the data's values.
    void ExchangeControls();
    void SetStartText();
    void ShowClampRows(bool bothModes, int mode);
    void DrawPreparation(CDC& dc);

    CHHData* m_pData = nullptr; // the document's; not owned
    CParamEdits m_edits;
    CurrentEdits m_currentEdits{};
    VoltageEdits m_voltageEdits{};
    std::array<CBitmapCheckButton*, kDrugCount> m_drugButtons{};
    std::array<QCheckBox*, kDrugCount> m_drugChecks{};
    std::array<CLabel*, kDrugCount> m_plusLabels{};
    QPushButton* m_pStart = nullptr;
    QRadioButton* m_pCurrentRadio = nullptr;
    QRadioButton* m_pVoltageRadio = nullptr;
    Layout m_layout;
    bool m_bRowsShifted = false;
};
