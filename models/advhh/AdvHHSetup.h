// The Advanced HH model's setup view.
#pragma once

#include "scope/BaseView.h"

class CAdvHHSetup : public CBaseSetup {
    Q_OBJECT
public:
    explicit CAdvHHSetup(QWidget* parent = nullptr) : CBaseSetup(parent) {}
    void OnInitialUpdate() override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
