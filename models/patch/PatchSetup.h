// The Membrane patch model's setup view.
#pragma once

#include "scope/BaseView.h"

class CPatchSetup : public CBaseSetup {
    Q_OBJECT
public:
    explicit CPatchSetup(QWidget* parent = nullptr) : CBaseSetup(parent) {}
    void OnInitialUpdate() override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
