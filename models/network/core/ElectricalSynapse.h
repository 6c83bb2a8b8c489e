// An electrical synapse type: the coupling of a gap junction, fixed or rectifying with the
// junctional potential. Couplings are held in µS and shown in nS.
#pragma once

#include "controls/NumericSpinProps.h"
#include "modelbase/ParamTable.h"
#include "models/network/core/NetworkSynapse.h"

#include <span>

struct ElectricalSynapseParams {
    std::int32_t m_bRectifying = 0;
    double m_dLowCoupling = 0.001;                                             // µS
    double m_dNormalCoupling = 0.01;                                           // µS
    double m_dTurnOnThreshold = 0;                                             // mV
    double m_dTurnOnSaturation = 30;                                           // mV
    std::int32_t m_nTransferFunction = 0;                                      // 0 linear, 1 sigmoid, 2 user equation
    QString m_strEquation = QStringLiteral("1 + 9 / (1 + exp((15 - v) / 4))"); // nS
    double m_dMidPoint = 15;                                                   // mV
    double m_dSlope = 4;                                                       // mV
};

class CNetworkElectricalSynapse : public CNetworkSynapse, public ElectricalSynapseParams {
    DECLARE_SERIAL(CNetworkElectricalSynapse)
public:
    static constexpr std::int32_t kVersion = 2;
    static constexpr const char* kClipboardFormat = "AxonettaElecSynClipboard";
    enum Spin { SpinLow, SpinNormal, SpinThreshold, SpinSaturation, SpinMidPoint, SpinSlope, SpinCount };

    CNetworkElectricalSynapse();
    CNetworkElectricalSynapse(const CNetworkElectricalSynapse& other);
    CNetworkElectricalSynapse& operator=(const CNetworkElectricalSynapse& other);

    void Serialize(CArchive& ar) override;
    void SerializeLegacy(CArchive& ar);
    void CompileEquation();

    // The coupling (µS) at the junctional potential v (mV).
    double GetCoupling(double v);
    // Makes the parser of a user equation the run will evaluate.
    void PrepareEquation();

    void ToText(QString& text) const;

    static std::span<const ParamRow<CNetworkElectricalSynapse>> ParamTable();

    CNumericSpinProps m_spin[SpinCount];
    double m_dDrugFactor = 1; // run-time, neither stored nor copied

private:
    void ReadFields(CArchive& ar, std::int32_t version);

    double m_dVarV = 0;
    double m_dVarG = 0;
    CSynapseParser m_parser{m_strEquation, {{"v", &m_dVarV}, {"g", &m_dVarG}}};
};
