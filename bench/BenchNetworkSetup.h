// The network setup view shown on a document of its own at a given size, initialised and
// painted once, for the benchmarks of the circuit editor.
#pragma once

#include "BenchDocument.h"

#include "membrane/Stim.h"
#include "models/network/core/CxMatrix.h"
#include "models/network/core/NetworkData.h"
#include "models/network/editor/NetworkSetup.h"
#include "platform/Messages.h"

#include <QCoreApplication>
#include <QSize>
#include <QString>
#include <algorithm>
#include <memory>
#include <numeric>

struct ShownSetup {
    ShownSetup(std::unique_ptr<CNetworkData> data, QSize size) : doc(std::move(data))
    {
        view.SetDocument(&doc);
        view.resize(size);
        view.show();
        SendMessage(&view, WM_INITIALUPDATE);
        QCoreApplication::processEvents();
    }
    CNetworkData& Data() { return *static_cast<CNetworkData*>(doc.m_pData.get()); }
    BenchDocument doc;
    CNetworkSetup view;
};

// The first n neurons stimulated: a 1 nA pulse of 10 ms from 5 ms on, every 100 ms.
inline void StimulateFirst(CNetworkData& data, int n)
{
    const QString equation = CStim().equation;
    for (int i = 0; i < n; ++i)
        data.m_editing.AddStimulus(
            i, std::make_unique<CStim>(1.0, 10.0, 0, 5.0, 100.0, 10.0, 0, 50.0, 100.0, 0.0, equation, QString()), 0,
            -3);
}

// Neurons on a grid 50 px apart, each connected to the next cxPerNeuron, the first 100
// stimulated: the circuit both network view benchmarks draw and run.
inline void BuildGridCircuit(CNetworkData& data, int neurons, int cxPerNeuron)
{
    constexpr int kSpacing = 50;
    constexpr int kStimulated = 100;
    const int columns = neurons <= 1000 ? 40 : 100;
    data.m_nLayoutWidth = columns * kSpacing + 100;
    data.m_nLayoutHeight = (neurons / columns) * kSpacing + 100;
    data.m_layout.m_bSnapToGrid = 0;
    for (int i = 0; i < neurons; ++i)
        data.m_editing.AddNeuron(0, 0)->MoveCentreTo(60 + kSpacing * (i % columns), 60 + kSpacing * (i / columns));
    for (int i = 0; i < neurons; ++i)
        for (int k = 1; k <= cxPerNeuron; ++k)
            data.m_editing.AddConnexion(i, (i + k) % neurons);
    StimulateFirst(data, std::min(kStimulated, neurons));
}

// Neuron > Matrix of side x side neurons on the default layout, as the menu makes it.
inline std::unique_ptr<CNetworkData> NeuronSheet(int side)
{
    auto net = std::make_unique<CNetworkData>();
    net->CreateDefaultNetwork();
    NetworkMatrixShape shape;
    shape.rows = side;
    shape.columns = side;
    const int m = net->m_layout.m_nLayoutOrigin;
    net->m_editing.BuildMatrix(shape, CRect(m, m, net->m_nLayoutWidth - m, net->m_nLayoutHeight - m), false);
    return net;
}

// Connections > Matrix > Define connections from every neuron to every other at percent %.
inline CCxMatrix EveryToEvery(int neurons, int percent)
{
    CCxMatrix m;
    m.m_pre.resize(size_t(neurons));
    std::iota(m.m_pre.begin(), m.m_pre.end(), 0);
    m.m_post = m.m_pre;
    m.m_nProbability = percent;
    return m;
}
