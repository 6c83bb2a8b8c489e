// The Passive conduction model's setup view.
#pragma once

#include "scope/BaseView.h"

class CCableSetup : public CBaseSetup {
    Q_OBJECT
public:
    explicit CCableSetup(QWidget* parent = nullptr) : CBaseSetup(parent) {}
    void OnInitialUpdate() override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
