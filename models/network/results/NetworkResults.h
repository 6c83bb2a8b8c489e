// The Network model's results view.
#pragma once

#include "views/BaseResults.h"

class CNetworkResults : public CBaseResults {
    Q_OBJECT
public:
    explicit CNetworkResults(QWidget* parent = nullptr) : CBaseResults(parent) {}
};
