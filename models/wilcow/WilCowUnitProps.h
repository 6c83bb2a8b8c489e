// "Wilson Cowan Unit Properties": the modeless window in which one unit of the circuit is
// read and edited: its description, colours, the five parameters of each part and the
// weight types of its own four connexions. Edits act on the unit at once; "Apply" takes
// a snapshot (and copies the ticked parameters to the units of the Extended Apply list),
// "Revert" and "Cancel" go back to it. Expanded, it plots the response function of the
// unit's parts.
#pragma once

#include "controls/ShrinkingDlg.h"
#include "graphs/GraphReadout.h"
#include "models/wilcow/WilCowUnit.h"

#include <QPointer>
#include <QString>
#include <vector>

class CDocumentBase;
class CWilCowData;
class CWilCowSetup;
class CXYGraph;

// The response of a part with maximum slope a and location theta to an input x: a
// sigmoid shifted so that no input gives no response.
double WilCowResponse(double slope, double theta, double x);

class CWilCowUnitPropsDlg : public CShrinkingDlg {
    Q_OBJECT
public:
    static constexpr int kRows = 5;         // per part
    static constexpr int kPermissions = 19; // besides "Select all params"
    static constexpr int kPoints = 100;
    enum {
        IDD = 547,
        IDC_UNIT_ID = 1100,
        IDC_UNIT_SPIN = 1101,
        IDC_MAX_ID = 1102,
        IDC_PRIMARY = 1103,
        IDC_DESCRIPTION = 1104,
        IDC_LOAD_PROPS = 1105,
        IDC_TYPE = 1106,
        IDC_VALUE = 1110,      // E rows, then I rows
        IDC_VALUE_SPIN = 1120, // likewise
        IDC_WEIGHT = 1130,     // EE, EI, IE, II
        IDC_WEIGHT_SPIN = 1134,
        IDC_WEIGHT_VALUE = 1138,
        IDC_E_LAYOUT = 1142,
        IDC_I_LAYOUT = 1143,
        IDC_E_TRACE = 1144,
        IDC_I_TRACE = 1145,
        IDC_PERMIT = 1150, // in the order of Permission
        IDC_SELECT_ALL = 1169,
        IDC_EXT_LIST = 1170,
        IDC_APPLY = 1171,
        IDC_REVERT = 1172,
        IDC_GRAPH = 1180,
        IDC_COPY = 1181,
        IDC_AUTOSCALE_Y = 1182,
        IDC_X = 1183,
        IDC_Y = 1184,
    };
    // What Extended Apply may copy, one permission box each.
    enum Permission {
        P_DESCRIPTION,
        P_E_LAYOUT,
        P_E_TRACE,
        P_I_LAYOUT,
        P_I_TRACE,
        P_E_VALUES, // five, in row order
        P_I_VALUES = P_E_VALUES + kRows,
        P_WEIGHTS = P_I_VALUES + kRows, // four, EE EI IE II
    };

    // The view (not owned) gives the document and is repainted; unit is 0-based.
    CWilCowUnitPropsDlg(CWilCowSetup* view, CDocumentBase* doc, int unit, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    void SetUnitCount(int count);
    // While a run is going on or paused the unit cannot change: everything but the graph
    // is disabled, and closing keeps the values the run uses.
    void EnableEditing(bool on);
    void SelectUnit(int unit);
    // False when Extended Apply has a list but no ticked permission (the user is told).
    bool Apply();
    void Revert();
    void DrawResponse();
    QString ResponseText() const;
    // The values of the unit's four weight types, shown again after the weight table changed.
    void ShowWeightValues();
    // The source unit's index, 0-based.
    int UnitIndex() const { return m_nUnit; }

    static int PermitId(int permission) { return int(IDC_PERMIT) + permission; }

    // The user's actions.
    void OnUnitChanged(int unit);
    void OnExtendedListLeft();
    void OnDescriptionLeft();
    void OnColour(int id);
    void OnSelectAll();
    void OnGraphCommand(UINT command);

    int m_bPermit[kPermissions] = {};
    int m_bSelectAll = 0;
    int m_bAutoscaleY = 1;
    QString m_strExtList;
    std::vector<int> m_extList; // 0-based, never the source unit
    double m_dInput[kPoints] = {};
    double m_dResponse[2][kPoints] = {};
    CXYGraph* m_pGraph = nullptr;

private:
    void Build();
    CWilCowData* Data() const;
    CWilCowUnit& Unit() const;
    void BindControls();
    void EnableByKind();
    void ShowColours();
    void SetupChanged();
    void AutoRun();
    void Close();
    bool IsEditable() const;
    // Whether the unit differs from the snapshot of the last Apply (or of the opening).
    bool HasUnapplied() const;

    QPointer<CWilCowSetup> m_pView;
    CDocumentBase* m_pDoc; // not owned
    int m_nUnit;
    CWilCowUnit m_snapshot;
    CGraphReadout m_readout{this, IDC_X, IDC_Y};
};
