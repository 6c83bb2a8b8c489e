// A synapse-type window opened on a network of its own by a stand-in for the editor, which
// records what the window tells it.
#pragma once

#include "modelbase/BaseTestSupport.h"
#include "tests/WidgetDriving.h"

#include "controls/NumericEditWithSpin.h"
#include "graphs/XYGraph.h"
#include "models/network/core/NetworkData.h"
#include "models/network/dialogs/NetworkEditorHost.h"
#include "models/network/dialogs/SynapseTypeDlg.h"
#include "platform/Controls.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QStringList>
#include <memory>
#include <utility>
#include <vector>

namespace dlgtest {

class FakeEditor : public CNetworkEditorHost {
public:
    CNetworkData& Network() override { return network; }
    void DialogClosed(QWidget* dialog) override
    {
        closed.push_back(dialog);
        dialog->hide();
    }
    // Counts the circuit edits and the type edits (told to no network); the others go on
    // as the host takes them.
    void Edited(const NetworkEdit& edit) override
    {
        if (edit.what == NetworkEdit::kCircuit)
            ++circuitChanges;
        else if (edit.what == NetworkEdit::kType)
            edits.emplace_back(edit.kind, edit.type);
        else
            Other(edit);
    }
    virtual void Other(const NetworkEdit& edit) { CNetworkEditorHost::Edited(edit); }

    CNetworkData network;
    int circuitChanges = 0;
    std::vector<QWidget*> closed;
    std::vector<std::pair<int, int>> edits;
};

template <class Dlg> class SynapseDlgTest : public basetest::BaseTest {
protected:
    SynapseDlgTest() { Reopen(); }
    // A new window on the tables as they are now.
    void Reopen()
    {
        dlg.reset();
        dlg = std::make_unique<Dlg>(editor);
        dlg->InitDialog();
        ShowActive(dlg.get());
    }
    CNumericEditWithSpin* Edit(int id) { return GetDlgItemAs<CNumericEditWithSpin>(dlg.get(), id); }
    QLineEdit* Line(int id) { return GetDlgItemAs<QLineEdit>(dlg.get(), id); }
    QWidget* Item(int id) { return dlg->GetDlgItem(id); }
    void Click(int id) { GetDlgItemAs<QAbstractButton>(dlg.get(), id)->click(); }
    void Enter(int id, const QString& text) { TypeAndLeave(Edit(id), text); }
    // Chooses an entry of a combo box as the user does.
    void Choose(int id, int index)
    {
        auto* combo = GetDlgItemAs<QComboBox>(dlg.get(), id);
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    void Expand()
    {
        if (!dlg->m_bExpanded)
            Click(CShrinkingDlg::IDC_EXPANDED);
    }
    // The graph redrawn over [x0, x1], as when the user types the axis limits.
    void GraphOver(double x0, double x1)
    {
        auto& graph = const_cast<CXYGraph&>(dlg->Graph());
        graph.m_xMin = x0;
        graph.m_xMax = x1;
        dlg->DrawGraph();
    }
    // The graph's points as its text gives them.
    std::vector<std::pair<double, double>> Points()
    {
        std::vector<std::pair<double, double>> points;
        const QStringList lines = dlg->GraphDataAsText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (qsizetype k = 1; k < lines.size(); ++k) {
            const QStringList cells = lines[k].split(QLatin1Char('\t'));
            points.emplace_back(cells[0].toDouble(), cells[1].toDouble());
        }
        return points;
    }
    // Answers the keyed notice the window shows, which must show text.
    void ExpectNotice(const char* text)
    {
        ui.ScriptDialog([text](CDialog& notice) {
            EXPECT_EQ(notice.GetDlgItemText(CNotifyNoShowAgain::IDC_TEXT), QString::fromUtf8(text));
            notice.ClickButton(IDOK);
            return IDOK;
        });
    }

    FakeEditor editor;
    std::unique_ptr<Dlg> dlg;
};

} // namespace dlgtest
