// The Goldman model's setup view.
#pragma once

#include "scope/BaseView.h"

class CGoldmanSetup : public CBaseSetup {
    Q_OBJECT
public:
    explicit CGoldmanSetup(QWidget* parent = nullptr) : CBaseSetup(parent) {}
    void OnInitialUpdate() override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
