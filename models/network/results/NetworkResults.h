// The Network model's results view.
#pragma once

#include "scope/BaseView.h"

class CNetworkResults : public CBaseResults {
    Q_OBJECT
public:
    explicit CNetworkResults(QWidget* parent = nullptr) : CBaseResults(parent) {}
};
