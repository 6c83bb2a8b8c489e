// The Network model's setup view.
#pragma once

#include "views/PlaceholderSetup.h"

class CNetworkSetup : public CPlaceholderSetup {
    Q_OBJECT
public:
    explicit CNetworkSetup(QWidget* parent = nullptr);
    void OnInitialUpdate() override;
};
