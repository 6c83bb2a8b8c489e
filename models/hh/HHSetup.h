// The Hodgkin-Huxley model's setup view.
#pragma once

#include "scope/BaseView.h"

class CHHSetup : public CBaseSetup {
    Q_OBJECT
public:
    explicit CHHSetup(QWidget* parent = nullptr) : CBaseSetup(parent) {}
    void OnInitialUpdate() override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
