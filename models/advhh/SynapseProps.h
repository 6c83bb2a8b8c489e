// The advanced HH model's "Synapse Properties", modeless: the five synapse types edited
// in place, one type's full properties at a time, a row of timing controls per type, the
// effective equilibrium potential, and a graph of the type's conductance profile or
// voltage dependence. A copy of all five types and the shared calcium settings taken at
// opening and on "Apply" is what "Revert" and "Cancel" restore. The dialog knows only
// the model's data: its owner hears of changes, of the chosen type and of the closing
// through the callbacks.
#pragma once

#include "graphs/TypeGraphDlg.h"
#include "models/advhh/Synapse.h"
#include "views/ParamEdits.h"

#include <QByteArray>
#include <array>
#include <functional>

class CAdvHHData;
class CClrButton;

class CSynapseProps : public CTypeGraphDlg {
    Q_OBJECT
public:
    enum { IDD = 444, kTypes = 5 };
    enum Control {
        IDC_TYPE_A = 1559, // to 1563
        IDC_NAME_ROW = 1564,
        IDC_ACTIVE_ROW = 1569,
        IDC_LATENCY_ROW = 1574,
        IDC_INTERVAL_ROW = 1579,
        IDC_DESCRIPTION = 1585,
        IDC_COLOUR = 1586,
        IDC_SQUARE = 1587, // 1 Exp, 2 Exp follow
        IDC_CA_DEPENDENT = 1590,
        IDC_INCREASE = 1592,
        IDC_DECREASE = 1593,
        IDC_REPEAT_ROW = 1594,
        IDC_COUNT_ROW = 2052,
        IDC_LATENCY_SPIN = 1703,
        IDC_INTERVAL_SPIN = 1708,
        IDC_COUNT_SPIN = 2057,
        IDC_REVERSAL = 1299,
        IDC_EFFECTIVE = 2103,
        IDC_CONDUCTANCE = 1229,
        IDC_FRACTION_CA = 1304,
        IDC_FRACTION_NA = 1306,
        IDC_DURATION = 1301,
        IDC_RISE = 1303,
        IDC_CA_CEILING = 1305,
        IDC_VOLT_DEP = 1179,
        IDC_LINEAR = 1681,
        IDC_USER_DEFINED = 1682,
        IDC_UNBLOCK_MULTIPLE = 1448,
        IDC_FULL_UNBLOCK = 1449,
        IDC_THRESHOLD_UNBLOCK = 1450,
        IDC_EQUATION = 1452,
        IDC_FACILITATION = 1231,
        IDC_FACIL_TAU = 1232,
        IDC_QUANTAL = 1410,
        IDC_POOL = 1455,
        IDC_MEAN_CONTENT = 1456,
        IDC_PROFILE_GRAPH = 1677,
        IDC_VOLTAGE_GRAPH = 1678,
        IDC_QUANTAL_GRAPH = 1680,
        IDC_COPY = IDC_COPY_GRAPH,
    };

    CSynapseProps(CAdvHHData& data, int type, QWidget* parent = nullptr);
    ~CSynapseProps() override;

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;
    int OnExpandChanged() override;

    int CurrentType() const { return m_nType; }
    // Shows another type (the owner's list changed).
    void SetType(int type);
    // Every control from the data again.
    void RefreshAll();
    void EnableControls();
    void ShowEffectiveEquilibrium();
    void ChooseType(int type) override;
    void DrawGraph() override;

    void OnApply();
    void OnRevert();
    void OnEquationEdited();

    std::function<void()> m_onChange;          // a value changed: the owner's re-run rule
    std::function<void()> m_onViewChanged;     // names, colours or active flags changed
    std::function<void(int)> m_onTypeSelected; // the dialog shows another type
    std::function<void()> m_onClose;

private:
    CSynapse& Type() const;
    void Build();
    QWidget* BuildRows(QWidget* parent);
    QWidget* BuildProperties(QWidget* parent);
    QWidget* BuildGraphPart();
    void AddTooltips();
    void BindEdits();
    void SaveCopy();
    void RestoreSaved();
    // The five types as a file holds them, calcium settings included.
    QByteArray Stored();
    void OnNumericChanged(int id) override;
    QString GraphHeader() const override;
    void CheckInterval();
    void Notify(const char* text, const char* key);
    void OnSwitch(bool redrawGraph, bool rerunAlways);
    void OnIncreaseDecrease();
    void SetGraphXRange();
    void Changed();

    CAdvHHData& m_data; // the document's; not owned
    int m_nType;
    std::array<CSynapse, kTypes> m_saved;
    SynapseCaSettings m_savedCa;
    QByteArray m_savedStored; // Stored() at the copy: a Cancel without changes takes nothing back
    CParamEdits m_props;
    std::array<CParamEdits, kTypes> m_rows;
    CClrButton* m_pColour = nullptr;
    bool m_bBound = false;
};
