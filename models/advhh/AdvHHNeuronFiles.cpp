// The setup view's commands that move the whole neuron or one channel between the model
// and a file or the clipboard, and the text of the neuron's parameters.
#include "controls/Clipboard.h"
#include "controls/ColorListBox.h"
#include "controls/FileHelpers.h"
#include "controls/NotifyNoShowAgain.h"
#include "graphs/NeuronChannelPanel.h"
#include "membrane/BaseNeuron.h"
#include "modelbase/AppState.h"
#include "modelbase/DocumentBase.h"
#include "models/advhh/AdvHHData.h"
#include "models/advhh/AdvHHResults.h"
#include "models/advhh/AdvHHSetup.h"
#include "platform/CFormat.h"
#include "platform/Ui.h"

// The file is read into a temporary neuron, so a failed read leaves the model's neuron as it was.
// The run state is tested before the user is asked for a file.
void CAdvHHSetup::OnLoadNeuron()
{
    if (RunState != RUN_NONE || !Data())
        return;
    const QString path = AskOpenFileName(QStringLiteral("Load Neuron"), QString::fromLatin1(kNeuronFileFilter));
    if (path.isEmpty())
        return;
    auto neuron = std::make_unique<CBaseNeuron>();
    if (LoadNeuronFromFile(path, *neuron))
        ApplyLoadedNeuron(std::move(neuron));
}

void CAdvHHSetup::OnPasteNeuron()
{
    if (!CanChangeChannels() || !Data())
        return;
    auto neuron = std::make_unique<CBaseNeuron>();
    if (PasteNeuronFromClipboard(this, *neuron))
        ApplyLoadedNeuron(std::move(neuron));
}

// Shared end of loading and pasting. Takes ownership of the temporary neuron and copies it into
// the model's own object, which stays at the same address for whatever refers to it.
void CAdvHHSetup::ApplyLoadedNeuron(std::unique_ptr<CBaseNeuron> loaded)
{
    CAdvHHData* d = Data();
    if (!d || !loaded)
        return;
    // Closed before the copy: an editor left open over the old neuron could write its earlier
    // values back over the loaded ones.
    CloseNeuronDialogs();
    if (loaded->m_bIntegrateAndFire) {
        CNotifyNoShowAgain notice(QStringLiteral("You are loading a neuron with integrate-and-fire specified. This "
                                                 "property will be ignored in the Advanced HH model (it is specific "
                                                 "to the Network model)."),
                                  1, QStringLiteral("Information"), 0, this);
        notice.ShowUnlessSuppressed(QStringLiteral("LoadIaFAdvancedHH"));
    }
    // Only the neuron's own part comes in: the synapse types stay as they are.
    d->m_neuron.CopyFrom(*loaded);
    // Cleared after the copy, so that a flag brought in with the loaded neuron does not stay set
    // in this model.
    d->m_neuron.m_bIntegrateAndFire = 0;
    loaded.reset();
    // With a document, each view refreshes itself, and the results view rebuilds its traces.
    // Without one, only this view's channel list needs filling again.
    if (GetDocument())
        GetDocument()->UpdateAllViews(ADVHH_HINT_GENERAL);
    else
        FillChannelList();
    OnUpdate(7);
}

void CAdvHHSetup::OnLoadChannel()
{
    // The panel reports whether a channel came in; a load that brings none leaves the rest of the
    // view alone.
    if (m_channelPanel->Load())
        AfterChannelSetChange();
}

void CAdvHHSetup::OnSaveChannel()
{
    m_channelPanel->Save();
}

void CAdvHHSetup::OnCopyChannel()
{
    m_channelPanel->Copy(QStringLiteral("Select the channel that you want to Copy by clicking it in the list."),
                         MB_ICONWARNING);
}

void CAdvHHSetup::OnPasteChannel()
{
    if (m_channelPanel->Paste()) {
        AfterChannelSetChange();
        // The pasted channel is taken to be the last: with 4 channels after the paste, index 3 is
        // selected.
        SelectChannel(Data()->m_neuron.ChannelCount() - 1);
    }
}

// Fills the caller's string and returns a reference to it, so the call can stand inside another
// call's arguments. Without data the string comes back empty, not with its former content.
QString& CAdvHHSetup::BuildNeuronParameterText(QString& out)
{
    CAdvHHData* d = Data();
    out.clear();
    if (!d)
        return out;
    // The derived values are made current without touching a run that is paused: its
    // state is the run's, not the text's.
    if (RunState == RUN_NONE || RunState == RUN_STOPPED)
        d->InitRun();
    const CBaseNeuron& n = d->m_neuron;
    out = QStringLiteral("Passive properties\tDiameter\tCapacitance\tLeak equilibrium\tLeak conductance\tInitial "
                         "membrane potential\n");
    // The leading tab leaves the column under "Passive properties" blank, so each value falls
    // below its own heading. The order here must follow the heading line.
    out += FormatC("\t%lf\t%lf\t%lf\t%lf\t%lf\n", n.m_dDiameter, n.m_dMean[BaseNeuronParams::kCapacitance],
                   n.m_dMean[BaseNeuronParams::kLeakE], n.m_dMean[BaseNeuronParams::kLeakG], n.m_dInitialV);
    out += FormatC("Ca: Extracellular concentration\t%lf\n", ExtracellularCa);
    out += n.GetCaParamsText();
    out += n.GetNaParamsText();
    out += n.GetChannelsText();
    return out;
}

void CAdvHHSetup::OnExportTextFile()
{
    QString text;
    SaveTextToFile(BuildNeuronParameterText(text), {}, QStringLiteral("Save whole circuit parameters"));
}

void CAdvHHSetup::OnExportTextClipboard()
{
    QString text;
    BuildNeuronParameterText(text);
    CopyTextToClipboard(this, text);
}
