// "Connection Matrix": every neuron of a source list connected to every neuron of a target
// list through one synapse type, each connexion made with a probability. The dialog edits
// one of the network's matrix records at a time, a new one or a stored one picked by its
// matrix ID, and applies it on OK. Modal. The network changes on OK, on "Delete", and when
// the user saves an edited record on switching to another (which Cancel does not undo).
#pragma once

#include "controls/ExTooltipDialog.h"
#include "controls/NumericSpinProps.h"
#include "models/network/core/CxMatrix.h"

#include <cstdint>
#include <functional>

class CEditID;
class CNetworkData;
class CNumericEditWithSpin;

class CNetworkCxMatrixDlg : public CExTooltipDialog {
    Q_OBJECT
public:
    enum Control {
        IDD = 58170,
        IDC_SOURCE = 3130,
        IDC_TARGET = 3131,
        IDC_SELF = 3132,
        IDC_PROBABILITY = 3133,
        IDC_PROBABILITY_SPIN = 3134,
        IDC_SPIKING = 3135, // the three kinds, in order
        IDC_NONSPIKING = 3136,
        IDC_ELECTRICAL = 3137,
        IDC_TYPE = 3138,
        IDC_DELAY = 3139,
        IDC_DELAY_LABEL = 3140,
        IDC_DELETE = 3141,
        IDC_MATRIX_ID = 3142,
        IDC_MATRIX_ID_SPIN = 3143,
        IDC_MATRIX_COUNT = 3144,
    };
    static constexpr double kMaxDelay = 250;
    // Up to so many source-target pairs are made without a progress window.
    static constexpr std::int64_t kQuietPairs = 1'000'000;

    explicit CNetworkCxMatrixDlg(CNetworkData& network, QWidget* parent = nullptr);
    ~CNetworkCxMatrixDlg() override;

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    // What follows the making of a matrix before it counts, in the same progress window
    // (the view laying the connexions out): told as done of total, false when the user
    // cancelled there, and the making is taken back. Its cost for each connexion of the
    // circuit, in source-target pairs of the making, sizes its share of the bar.
    struct AfterMaking {
        std::function<bool(const CCxMatrix::Progress&)> work;
        std::int64_t pairsPerConnexion = 0;
    };
    void SetAfterMaking(AfterMaking after) { m_afterMaking = std::move(after); }
    // Whether the network changed (OK, "Delete", a switch that saved a matrix).
    bool ChangedNetwork() const { return m_bChanged; }

    // The stored matrix edited (0-based), -1 for a new one.
    int Current() const { return m_nCurrent; }
    // The Matrix ID edit took another value: the switch, with its questions.
    void OnMatrixIdChanged(int id);

    QString m_strSource = QStringLiteral("1");
    QString m_strTarget = QStringLiteral("1");
    int m_bAllowSelf = 0;
    int m_nProbability = 100;
    double m_dDelay = 0.0;
    int m_nKind = 0;
    int m_nType = 0;

private:
    void LoadRecord(int index);
    // The record the controls describe; false (the parser has said why) when a list is not
    // one of neurons of the network.
    bool ReadRecord(CCxMatrix& record);
    // A list edit was left: its text in canonical form, or the last good one back.
    void OnListLeft(int id);
    void OnKindClicked();
    void OnDelete();
    void FillTypeList();
    void EnableControls();
    // The record is applied, then joins the stored ones (at the end) or takes the place of
    // stored record i; false, and nothing changed, when the user cancelled the making.
    bool Store(const CCxMatrix& record, int i);

    CNetworkData& m_network; // the document's; not owned
    CNumericSpinPropsInt m_probabilityProps{10, 100, 0, "%d"};
    CNumericEditWithSpin* m_pProbability = nullptr; // children of the dialog
    CEditID* m_pMatrixID = nullptr;
    int m_nCurrent = -1;
    AfterMaking m_afterMaking;
    bool m_bChanged = false;
};
