// What the two neuron editors share (the advanced HH setup view and the network's neuron
// window) over the neuron they edit: the list of its voltage-dependent channels with the
// selection and the Block button, the channel set's changes, channel files and the
// clipboard, and the child windows the list opens (the channel editor, the calcium and the
// sodium windows). The window keeps its controls and its commands' surroundings: what
// follows a change of the channel set, and its own refusals where the two differ.
#pragma once

#include "membrane/IonDialogForm.h"
#include "platform/Ui.h"

#include <QString>
#include <functional>
#include <memory>

class CAdvHHIntraCa;
class CAdvHHIntraNa;
class CBaseNeuron;
class CColorListBox;
class CVoltDepChan;
class CVoltDepChanProps;
class QWidget;

class CNeuronChannelPanel {
public:
    // The window's controls: the list and the ids of its buttons (0: none).
    struct Controls {
        QWidget* window = nullptr; // finds the buttons and parents the child windows
        CColorListBox* list = nullptr;
        int blockId = 0;
        int editorId = 0;
        int calciumId = 0;
        int sodiumId = 0;
        // A note shown while a listed channel needs activation (marked " *"); 0: no marks.
        int activationNoteId = 0;
    };
    // The window's side.
    struct Owner {
        std::function<CBaseNeuron*()> neuron;          // the neuron edited now; null: none
        std::function<CIonDialogNeurons()> ionNeurons; // the ion windows' neurons; empty: the neuron alone
        bool network = false;                          // the channel editor's network mode
        std::function<bool(bool tell)> canChange;      // the channel set may change now; tell: say why not
        std::function<void()> edited;                  // a committed change (the re-run rule)
        std::function<void()> gatesChanged;            // the editor deleted a channel's gates
    };

    CNeuronChannelPanel(Controls controls, Owner owner);
    CNeuronChannelPanel(const CNeuronChannelPanel&) = delete;
    CNeuronChannelPanel& operator=(const CNeuronChannelPanel&) = delete;

    CBaseNeuron* Neuron() const { return m_owner.neuron(); }

    // ---- The list ----
    // The selected channel's row, -1 when none.
    int SelectedChannel() const;
    // One row a channel: number, "[blocked]", description, and the activation mark.
    void FillList();
    // Selects a row quietly (-1: none) and sets the Block button to its channel.
    void SelectRow(int row);
    void UpdateBlockCheck();
    // Refills the list and keeps the selected row.
    void RefreshList();
    // The user selected a row: the Block button and an open editor follow.
    void OnSelectionChanged();
    // Added, loaded or pasted: the new last channel is the selected one, in the editor too.
    void SelectLastChannel();

    // ---- The channel set ----
    // The selected channel blocked or unblocked as the Block button says.
    void Block();
    // Each false when refused or given up; the window then refreshes as it does.
    bool DeleteSelected();
    bool DeleteAll();
    bool Load();
    bool Paste();
    void Save() const;
    // refusal is the window's text when no channel is selected.
    void Copy(const QString& refusal, UINT icon) const;

    // ---- The child windows ----
    // Opens the editor on the selected channel (the first when none), or closes it.
    void ToggleEditor();
    void OpenEditor(int row);
    void CloseEditor();
    // Open the calcium or sodium window (returned, null when closed or none), or close it.
    CAdvHHIntraCa* ToggleCalcium();
    CAdvHHIntraNa* ToggleSodium();
    void CloseCalcium();
    void CloseSodium();
    // An open editor shows again a channel that calcium or sodium carries.
    void RefreshEditorIons();
    CVoltDepChanProps* Editor() const { return m_pEditor; }
    CAdvHHIntraCa* Calcium() const { return m_pCalcium; }
    CAdvHHIntraNa* Sodium() const { return m_pSodium; }

private:
    bool Append(std::unique_ptr<CVoltDepChan> channel);
    CIonDialogNeurons IonNeurons() const;
    void SetChecked(int id, bool checked) const;

    Controls m_controls;
    Owner m_owner;
    // Child windows of the window while open; deleted later when closed.
    CVoltDepChanProps* m_pEditor = nullptr;
    CAdvHHIntraCa* m_pCalcium = nullptr;
    CAdvHHIntraNa* m_pSodium = nullptr;
};
