// The neuron window opened on a network of its own by a stand-in for the editor, which
// records what the window tells it.
#pragma once

#include "SynapseDlgFixture.h"

#include "models/network/dialogs/NetworkNeuronProps.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <memory>

namespace dlgtest {

class NeuronEditor : public FakeEditor {
public:
    void Other(const EditorEdit& edit) override
    {
        if (edit.what == EditorEdit::kNeurons)
            ++neuronEdits;
        CNetworkEditorHost::Edited(edit);
    }
    std::unique_ptr<CNetworkNeuron> LoadNeuronFile() override
    {
        return toLoad ? std::move(toLoad) : CNetworkEditorHost::LoadNeuronFile();
    }

    int neuronEdits = 0;
    std::unique_ptr<CNetworkNeuron> toLoad; // what "Load props" reads; none: the file the Ui answers
};

class NeuronDlgTest : public basetest::BaseTest {
protected:
    using ND = CNetworkNeuronProps;

    NeuronDlgTest()
    {
        CNetworkNeuronProps::s_bCompartmentOptions = 0;
        editor.network.CreateDefaultNetwork();
        editor.network.m_editing.AddNeuron(400, 300);
    }
    ~NeuronDlgTest() override { CNetworkNeuronProps::s_bCompartmentOptions = 0; }

    void Open(int neuron)
    {
        dlg.reset();
        dlg = std::make_unique<ND>(editor, neuron);
        dlg->InitDialog();
        ShowActive(dlg.get());
    }
    CNetworkNeuron& Neuron(int i) { return *editor.network.m_circuit.Neuron(i); }
    QWidget* Item(int id) { return dlg->GetDlgItem(id); }
    QAbstractButton* Button(int id) { return GetDlgItemAs<QAbstractButton>(dlg.get(), id); }
    QLineEdit* Line(int id) { return GetDlgItemAs<QLineEdit>(dlg.get(), id); }
    QString Text(int id) { return dlg->GetDlgItemText(id); }
    void Click(int id) { Button(id)->click(); }
    void Enter(int id, const QString& text)
    {
        TypeAndLeave(Line(id), text);
        QCoreApplication::processEvents(); // the ID edit posts its change
    }
    QAbstractButton* Permission(NeuronPermission p) { return Button(ND::PermissionId(p)); }

    NeuronEditor editor;
    std::unique_ptr<ND> dlg;
};

} // namespace dlgtest
