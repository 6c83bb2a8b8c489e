// The Passive conduction model's setup view: the cable's diameter and specific electrical
// parameters with the constants derived from them, the two current pulses, the five
// recording electrodes and the displayed length, on a drawing of the cable in two panels.
// "Stimulus and Recording" shows the recording cable with the stimulus electrode at 0 mm
// and the recording electrodes, which can be dragged along it; during a run the cable is
// coloured by the running voltage profile. "Dendrite/Axon Structure" shows a cut-away of
// the cable with its membrane equivalent circuit.
//
// The drawing takes its geometry from hidden frames of the form, read at the first update.
#pragma once

#include "platform/Types.h"
#include "resources/CommandIds.h"
#include "tooltip/RichToolTip.h"
#include "views/BaseView.h"
#include "views/ParamEdits.h"

#include <QPolygon>
#include <array>

class CCableData;
class CLabel;
class CNumericEditWithSpin;
class QCheckBox;
class QLineEdit;
class QPushButton;

class CCableSetup : public CBaseSetup {
    Q_OBJECT
public:
    enum {
        IDD = 167,
        // Numeric edits (the spin ids follow in the table of the form).
        IDC_DIAMETER = 1000,
        IDC_RI = 1006,
        IDC_RM = 1009,
        IDC_CM = 1008,
        IDC_CABLE_LENGTH = 1019,
        IDC_AMP1 = 400,
        IDC_AMP2 = 401,
        IDC_DURATION1 = 402,
        IDC_DURATION2 = 403,
        IDC_DELAY2 = 404,
        IDC_DELAY1 = 405,
        IDC_ELECTRODE_POS1 = 1041, // ... 1045
        // Electrode check boxes E1 to E5.
        IDC_ELECTRODE_ON1 = 1106, // ... 1110
        // The derived constants, read-only.
        IDC_TIME_CONST = 1016,
        IDC_LENGTH_CONST = 1017,
        IDC_INPUT_RES = 1018,
        IDC_START = 1025,
        // The space-constant marker labels.
        IDC_SPACE_CONST_LEFT = 1124,
        IDC_SPACE_CONST_BEYOND = 1125,
        IDC_SPACE_CONST_RIGHT = 1138,
        IDC_INJECTED_LABEL = 1123,
        IDC_MM_LABEL = 916,
        // Layout: group boxes and hidden frames.
        IDC_STIMULUS_GROUP = 1139,
        IDC_RECORDING_GROUP = 1147,
        IDC_STRUCTURE_CABLE = 1140,
        IDC_RECORDING_CABLE = 1141,
        IDC_STRUCTURE_AREA = 1142,
        IDC_PANEL = 1004,
    };
    enum Command : UINT { ID_EDIT_COLOUR_MAP = ID_CABLE_EDIT_COLOUR_MAP };
    // The update hints this view answers besides 1 (file read) and 2 (view options).
    enum Hint { HINT_RUN_STATE = 3, HINT_RUN_STEP = 6, HINT_CABLE_LENGTH = 11, HINT_ELECTRODES = 12 };

    // Which label marks the space constant on the drawing.
    enum class MarkerCase {
        Hidden,     // the space constant is hidden or the derived values are not shown
        Beyond,     // longer than the drawn cable: "Space constant >>" and no line
        LeftLabel,  // in the right half: the line starts at label 1124, left of it
        RightLabel, // in the left half: the line starts at label 1138, right of it
    };
    static MarkerCase SpaceConstantCase(const CCableData& data);
    // The colour of a profile value on the strip; a value that is not a number takes the
    // colour of the values below the map.
    static COLORREF StripColour(const CCableData& data, double value);
    // Where an electrode dropped at pixel p lies, in mm: 0 left of the cable, the length
    // right of it.
    static double DropPosition(int p, int left, int right, double length);

    explicit CCableSetup(QWidget* parent = nullptr);
    ~CCableSetup() override;

    void OnInitialUpdate() override;
    void OnUpdate(int hint) override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool IsEditableControl(int id) const override;

    // The recording cable: its pixel span and the electrode x of each electrode.
    int CableLeft() const { return m_nCableLeft; }
    int CableRight() const { return m_nCableRight; }
    int CableTop() const { return m_rcRecordingCable.top; }
    int ElectrodeX(int electrode) const;
    // Where the space constant lies on the cable.
    int SpaceConstantX() const;
    // The shown electrode whose marker holds the point, the lowest-numbered first; -1.
    int ElectrodeAt(CPoint pt) const;
    // The strip over the recording cable, to be repainted while a run goes on.
    CRect RecordingCableRect() const;
    // The profile point's rectangle on the strip.
    CRect StripRect(int point) const;

    // While a distance run goes on, the cable's length cannot be edited.
    void EnableCableEditing(bool enable);
    // The running display needs drawing again after a step of the run.
    void RedrawRunningDisplay();

    // The commands of the view.
    void OnConfigureView();
    void OnSetPuzzle();
    void OnEditColourMap();
    void OnElectrodeCheck(int electrode);
    void OnValueEdited(int id);

    // What the view shows: the derived values, the marker labels, the controls' states.
    void ShowDerivedValues();
    void PlaceSpaceConstantMarker();
    void ShowHideControls();
    void ShowElectrodeEdits();
    void ApplyPuzzleVisibility();
    // Controls from the data: the numeric edits and the electrode check boxes.
    void UpdateControls();

protected:
    void OnDraw(CDC& dc) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    CCableData* Data() const;
    void CreateControls();
    void RecordLayout();
    CNumericEditWithSpin* Edit(int id) const;
    QCheckBox* ElectrodeCheck(int electrode) const;
    CRect ElectrodeArea() const;
    // The document's run: Start / Pause / Continue.
    void StartRun();
    // A run starts on an edit when the data asks for it and none is going on.
    void RunOnChange();
    void InvalidateAll();
    void MoveRecordingGroup();

    void DrawPanel(CDC& dc);
    void DrawStructureCable(CDC& dc);
    void DrawBrokenOutline(CDC& dc, const CRect& cable);
    void DrawColourStrip(CDC& dc);
    void DrawCutEnds(CDC& dc);
    void DrawSpaceConstantMarker(CDC& dc);
    void DrawDiameterArrows(CDC& dc);
    void DrawEquivalentCircuit(CDC& dc);
    void DrawStimulusElectrode(CDC& dc);
    void DrawRecordingElectrodes(CDC& dc);
    void DrawStructureTitle(CDC& dc);

    CRichToolTip m_ToolTip;
    CParamEdits m_edits;
    bool m_bInitialised = false;

    // Layout, from the form's controls.
    CRect m_rcRecordingGroupFull; // with all electrodes shown
    CRect m_rcMmLabelFull;
    CRect m_rcStimulusGroup;
    CRect m_rcStructureCable;
    CRect m_rcRecordingCable;
    CRect m_rcStructureArea;
    CRect m_rcInjectedLabel;
    QPolygon m_panel;             // the outline of "Stimulus and Recording"
    QPolygon m_panelOneElectrode; // the same with only one electrode shown
    std::array<int, 5> m_checkCentreX{};
    int m_nCheckCentreY = 0;
    int m_nCableLeft = 0;
    int m_nCableRight = 0;
    float m_fPointWidth = 0;

    // The space-constant marker: where its line starts, and the area it covers.
    CPoint m_ptMarker;
    bool m_bMarkerLine = false;
    CRect m_rcMarker;

    // The electrode being dragged (-1 none), the grab offset and the feedback rectangle.
    int m_nDragElectrode = -1;
    int m_nGrabOffset = 0;
    CRect m_rcFocus;
};
