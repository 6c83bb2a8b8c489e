// The Wilson-Cowan model's setup view.
#pragma once

#include "scope/BaseView.h"

class CWilCowSetup : public CBaseSetup {
    Q_OBJECT
public:
    explicit CWilCowSetup(QWidget* parent = nullptr) : CBaseSetup(parent) {}
    void OnInitialUpdate() override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
