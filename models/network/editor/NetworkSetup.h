// The Network model's setup view.
#pragma once

#include "scope/BaseView.h"

class CNetworkSetup : public CBaseSetup {
    Q_OBJECT
public:
    explicit CNetworkSetup(QWidget* parent = nullptr) : CBaseSetup(parent) {}
    void OnInitialUpdate() override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
