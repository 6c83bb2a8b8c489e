// A non-spiking (graded) chemical synapse type: the post-synaptic conductance follows the
// pre-synaptic potential or [Ca] continuously, directly or through transmitter release
// and clearance, with an optional post-synaptic voltage-dependent block.
#pragma once

#include "controls/NumericSpinProps.h"
#include "modelbase/ParamTable.h"
#include "models/network/core/NetworkSynapse.h"

#include <span>

struct NonSpikingSynapseParams {
    double m_dEquilibrium = -10; // mV
    double m_dMaxG = 0.5;        // mS/cm²
    double m_dPreThreshold = -65;
    double m_dPreSaturation = -20;
    std::int32_t m_nTransferFunction = 0; // 0 linear, 1 sigmoid, 2 user equation
    QString m_strTransferEqn = QStringLiteral("g / (1 + exp((-40 - v) / 5))");
    std::int32_t m_bVoltDep = 0;
    std::int32_t m_nModelType = 0; // 0 direct, 1 multi-stage
    double m_dClearance = 5;       // ms
    double m_dMaxRelease = 1;      // /ms
    double m_dPreMid = -40;
    double m_dPreInvSlope = 5;
    std::int32_t m_nPostFunction = 0; // 0 linear, 1 sigmoid, 2 user equation
    double m_dPostThreshold = -65;
    double m_dPostSaturation = -20;
    double m_dPostMid = -40;
    double m_dPostInvSlope = 5;
    QString m_strVoltDepEqn = QStringLiteral("1/(1 + 0.05 * exp(-0.08 * v))");
    double m_dFracNa = 0;
    double m_dFracCa = 0;
    std::int32_t m_nDependency = 0; // 0 pre-synaptic potential, 1 pre-synaptic [Ca]
    double m_dCaThreshold = 100;
    double m_dCaSaturation = 150;
    double m_dCaMid = 100;
    double m_dCaInvSlope = 5;
    double m_dBindingSlope = 0.25;
};

class CNetworkNonSpikingSynapse : public CNetworkSynapse, public NonSpikingSynapseParams {
    DECLARE_SERIAL(CNetworkNonSpikingSynapse)
public:
    static constexpr std::int32_t kVersion = 4;
    static constexpr const char* kClipboardFormat = "AxonettaNonSpikingSynClipboard";
    // The spin records in the order the archive holds them.
    enum Spin {
        SpinEquilibrium,
        SpinMaxG,
        SpinPreSaturation,
        SpinPreThreshold,
        SpinClearance,
        SpinMaxRelease,
        SpinPreMid,
        SpinPreInvSlope,
        SpinPostThreshold,
        SpinPostSaturation,
        SpinPostMid,
        SpinPostInvSlope,
        SpinFracNa,
        SpinFracCa,
        SpinCaThreshold,
        SpinCaSaturation,
        SpinCaMid,
        SpinCaInvSlope,
        SpinBindingSlope,
        SpinCount
    };

    CNetworkNonSpikingSynapse();
    CNetworkNonSpikingSynapse(const CNetworkNonSpikingSynapse& other);
    CNetworkNonSpikingSynapse& operator=(const CNetworkNonSpikingSynapse& other);
    void CopyFrom(const CNetworkNonSpikingSynapse& other);

    void Serialize(CArchive& ar) override;
    void SerializeLegacy(CArchive& ar);
    void CompileTransferEquation();
    void CompileVoltDepEquation();

    // The conductance the pre-synaptic potential v or [Ca] sets, for maximum conductance g.
    double PreSynapticFactor(double v, double ca, double g);
    // Makes the parsers of the user equations the run will evaluate.
    void PrepareEquations();
    // The relief of the block at the post-synaptic potential v.
    double PostSynapticFactor(double v);

    void DescribeAsText(QString& text) const;
    void WriteTableRow(QString& row) const;

    static std::span<const ParamRow<CNetworkNonSpikingSynapse>> ParamTable();

    CNumericSpinProps m_spin[SpinCount];
    double m_dDrugFactor = 1; // run-time, neither stored nor copied

private:
    void ReadFields(CArchive& ar, std::int32_t version);
    void WriteFields(CArchive& ar);
    void AppendTransferLines(QString& text) const;

    double m_dVarV = 0;
    double m_dVarCa = 0;
    double m_dVarG = 0;
    CSynapseParser m_transferParser{m_strTransferEqn, {{"v", &m_dVarV}, {"Ca", &m_dVarCa}, {"g", &m_dVarG}}};
    CSynapseParser m_voltDepParser{m_strVoltDepEqn, {{"v", &m_dVarV}}};
};
