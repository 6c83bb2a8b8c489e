// The results bar's looks: which of its controls show (the configuration's switches and
// the present modes), their colours, the "Copy" button's menu, and the drag of the
// "Voltage vs Neuron" axis by a bar's value.
#include "models/network/results/NetworkResults.h"

#include "models/network/core/NetworkData.h"
#include "models/network/results/NetworkResultsMeasure.h"
#include "platform/Controls.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>

namespace {

// The configuration's switches of the results bar, among its section flags.
constexpr int kBarTriggerModes = NetworkLayoutSettings::kSectionTriggerMode;
constexpr int kBarDisplayModes = NetworkLayoutSettings::kSectionDisplayMode;
constexpr int kBarSpikeFreq = NetworkLayoutSettings::kSectionSpikeFreq;
constexpr int kBarManualStim = NetworkLayoutSettings::kSectionManualStim;

constexpr std::pair<UINT, const char*> kNetCopyItems[] = {
    {CScopeView::ID_COPY_RESULTS_TEXT, "Copy text"},
    {CScopeView::ID_SAVE_RESULTS_TEXT, "Save text"},
    {CScopeView::ID_SAVE_RESULTS_IMAGE, "Save image"},
};

} // namespace

void CNetworkResults::ShowControls()
{
    if (!m_pNetData)
        return;
    const CNetworkData& d = *m_pNetData;
    const bool voltages = DisplayMode() == kVoltageVsNeuron;
    const bool allRunModes = d.m_layout.m_bSections[kBarTriggerModes] != 0;
    const bool allDisplayModes = d.m_layout.m_bSections[kBarDisplayModes] != 0;
    const int run = RunMode();
    const auto show = [this](std::initializer_list<int> ids, bool on) {
        for (int id : ids)
            if (QWidget* w = GetDlgItem(this, id))
                w->setVisible(on);
    };
    // "Voltage vs Neuron" has no time window and no run modes: it shows its neuron range.
    show({IDC_WINDOW_START, IDC_WINDOW_MID, IDC_WINDOW_END, IDC_TRIGGER_GROUP}, !voltages);
    show({IDC_FIRST_N, IDC_LAST_N, IDC_FIRST_N_LABEL, IDC_LAST_N_LABEL}, voltages);
    QRadioButton* runRadios[3] = {m_form.sweepMode, m_form.scrollMode, m_pTriggerMode};
    for (int m = 0; m < 3; ++m)
        runRadios[m]->setVisible(!voltages && (allRunModes || run == m));
    // Max time also bounds a "Voltage vs Neuron" run.
    show({IDC_MAX_TIME, IDC_MAX_TIME_LABEL}, allRunModes || run != kManualSweep || voltages);
    show({IDC_TRIG_NEURON, IDC_TRIG_NEURON_LABEL, IDC_PRE_TRIG, IDC_PRE_TRIG_LABEL},
         !voltages && (allRunModes || run == kTriggered));
    for (int m = 0; m < 3; ++m)
        m_pDisplay[m]->setVisible(allDisplayModes || DisplayMode() == m);
    m_pSpikeFreqCheck->setVisible(d.m_layout.m_bSections[kBarSpikeFreq] != 0);
    show({IDC_STIM, IDC_TARGET, IDC_AMP, IDC_DUR, IDC_TARGET_LABEL, IDC_AMP_LABEL, IDC_DUR_LABEL},
         d.m_layout.m_bSections[kBarManualStim] != 0);
}

// Red values on white for the time window and the neuron range; their labels black on
// white; a range edit that is disabled grey.
void CNetworkResults::ColourBarControls()
{
    const QString edits = QStringLiteral("QLineEdit { color: rgb(255,0,0); background: white; }"
                                         "QLineEdit:disabled { color: rgb(128,128,128); background: white; }");
    m_pFirstN->setStyleSheet(edits);
    m_pLastN->setStyleSheet(edits);
    for (int id : {IDC_FIRST_N_LABEL, IDC_LAST_N_LABEL})
        GetDlgItem(this, id)->setStyleSheet(QStringLiteral("color: black; background: white;"));
}

void CNetworkResults::SetNetworkCopyMenu()
{
    SetCopyMenuItems(kNetCopyItems);
}

CVertAxis* CNetworkResults::DraggableAxisAt(CPoint client) const
{
    if (!m_pNetData || DisplayMode() != kVoltageVsNeuron)
        return CScrollingScopeView::DraggableAxisAt(client);
    if (!m_pVoltageAxis || !m_rcFrame.PtInRect(client))
        return nullptr;
    const CDatTrace& record = m_pNetData->m_auxTrace;
    const int index = NetworkBarIndexAt(m_rcFrame, m_pRun->ShownCount(), client.x);
    return index >= 0 && record.HitTest(index, client.y - m_rcFrame.top) ? m_pVoltageAxis : nullptr;
}
