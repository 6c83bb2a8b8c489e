// The network setup view shown on a document of its own at a given size, initialised and
// painted once, for the benchmarks of the circuit editor.
#pragma once

#include "BenchDocument.h"

#include "models/network/core/NetworkData.h"
#include "models/network/editor/NetworkSetup.h"
#include "platform/Messages.h"

#include <QCoreApplication>
#include <QSize>
#include <memory>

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
