// A network setup view on a document of its own, 800 x 600 with the grid shown and snap
// off, driven with the mouse and keys as a user drives it.
#pragma once

#include "modelbase/BaseTestSupport.h"
#include "views/ViewTestSupport.h"

#include "controls/NotifyNoShowAgain.h"
#include "modelbase/AppState.h"
#include "models/network/core/NetworkData.h"
#include "models/network/editor/NetworkSetup.h"
#include "platform/Messages.h"

#include <QImage>
#include <memory>

namespace nettest {

inline COLORREF PixelAt(const QImage& image, int x, int y)
{
    return FromQColor(QColor(image.pixel(x, y)));
}

class NetworkSetupTest : public basetest::BaseTest {
protected:
    NetworkSetupTest() : doc(std::make_unique<CNetworkData>())
    {
        CNotifyNoShowAgain::ClearSuppressed();
        Data().m_nLayoutWidth = 800;
        Data().m_nLayoutHeight = 600;
        Data().m_layout.m_bSnapToGrid = 0;
        Data().CreateDefaultNetwork();
        view.SetDocument(&doc);
        view.resize(800, 600);
        view.show();
        SendMessage(&view, WM_INITIALUPDATE);
        Paint();
        doc.hints.clear();
    }
    ~NetworkSetupTest() override { RunState = RUN_NONE; }

    CNetworkData& Data() { return doc.DataOf<CNetworkData>(); }
    QImage Paint() { return view.grab().toImage(); }
    static QPoint Q(CPoint p) { return QPoint(p.x, p.y); }
    void Drag(CPoint from, CPoint to, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        viewtest::Drag(&view, Q(from), Q(to), mods);
        Paint();
    }
    CNetworkNeuron& N(int i) { return *Data().m_circuit.Neuron(i); }
    CNetworkConnexion& Cx(int i) { return *Data().m_circuit.m_cxList.At(i); }
    // A neuron centred on (x, y).
    int AddNeuronAt(int x, int y)
    {
        Data().m_editing.AddNeuron(x, y)->MoveCentreTo(x, y);
        return Data().m_circuit.NeuronCount() - 1;
    }
    // Answers the keyed notice and keeps its text.
    void AnswerNotice(QString& text)
    {
        ui.ScriptDialog([&text](CDialog& dialog) {
            text = static_cast<CNotifyNoShowAgain&>(dialog).m_strText;
            return IDOK;
        });
    }

    viewtest::TestDocument doc;
    CNetworkSetup view;
};

} // namespace nettest
