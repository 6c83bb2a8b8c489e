// The setup view's own modeless windows beside the type tables: the neuron window (with
// its tonic input) and the timed drug window; the drug definitions.
#include "models/network/editor/NetworkSetup.h"

#include "controls/RunLock.h"
#include "controls/SizeNorm.h"
#include "modelbase/AppState.h"
#include "modelbase/DocumentBase.h"
#include "models/network/dialogs/NetworkDrugTimeStrength.h"
#include "models/network/dialogs/NetworkDrugs.h"
#include "models/network/dialogs/NetworkNeuronProps.h"
#include "models/network/dialogs/SynapseTypeDlg.h"

namespace {
bool IdleRunState()
{
    return RunState == RUN_NONE || RunState == RUN_STOPPED;
}
} // namespace

void CNetworkSetup::OpenNeuronProps(int neuron)
{
    CNetworkData* data = Data();
    if (!data || neuron < 0 || neuron >= data->NeuronCount())
        return;
    if (m_neuronProps) {
        m_neuronProps->SelectNeuron(neuron);
        m_neuronProps->raise();
        return;
    }
    auto* dlg = new CNetworkNeuronProps(*this, neuron, this);
    m_neuronProps = dlg;
    dlg->InitDialog();
    LockForRun(*dlg, !IdleRunState());
    dlg->show();
}

void CNetworkSetup::ToggleNeuronProps()
{
    if (m_neuronProps)
        DialogClosed(m_neuronProps);
    else
        OpenNeuronProps(0);
}

void CNetworkSetup::OpenTonicInput(int neuron)
{
    if (!m_neuronProps)
        OpenNeuronProps(neuron);
    if (m_neuronProps)
        m_neuronProps->EditTonicInput();
}

void CNetworkSetup::ToggleDrugTiming()
{
    if (m_drugTiming) {
        DialogClosed(m_drugTiming);
        return;
    }
    if (!Data())
        return;
    auto* dlg = new CNetworkDrugTimeStrength(*this, this);
    m_drugTiming = dlg;
    dlg->InitDialog();
    LockForRun(*dlg, !IdleRunState());
    dlg->show();
}

void CNetworkSetup::DefineDrugs()
{
    if (Data() && DefineNetworkDrugs(*this, this))
        SetDocumentModified();
}

void CNetworkSetup::ToggleSurfaceScaling()
{
    constexpr double kSurfaceScalingDiameter = 50.0;
    if (m_pSizeNorm) {
        m_pSizeNorm->OnCancel();
        return;
    }
    m_pSizeNorm = new CSizeNorm(&m_pSizeNorm, this);
    m_pSizeNorm->Open();
    m_pSizeNorm->SetCellValues(kSurfaceScalingDiameter);
}

// The highest neuron ID the ID edits accept.
void CNetworkSetup::ShowMaxId(int count)
{
    ActiveObjectCount = count;
    if (CNetworkNeuronProps* props = NeuronProps())
        props->ShowMaxId(count);
}

CNetworkNeuronProps* CNetworkSetup::NeuronProps() const
{
    return m_neuronProps.data();
}

CNetworkDrugTimeStrength* CNetworkSetup::TimedDrugWindow()
{
    return m_drugTiming.data();
}

// The windows edit the data they were opened on, and only while no run goes on; locked,
// they still close.
void CNetworkSetup::EnableOwnWindows(bool enabled)
{
    for (auto& dlg : m_typeDlgs)
        if (dlg)
            LockForRun(*dlg, !enabled);
    if (m_neuronProps)
        LockForRun(*m_neuronProps, !enabled);
    if (m_drugTiming)
        LockForRun(*m_drugTiming, !enabled);
}

void CNetworkSetup::CloseOwnWindows()
{
    for (auto& dlg : m_typeDlgs)
        if (dlg)
            DialogClosed(dlg);
    if (m_neuronProps)
        DialogClosed(m_neuronProps);
    if (m_drugTiming)
        DialogClosed(m_drugTiming);
}
