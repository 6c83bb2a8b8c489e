// The Membrane patch model's results view.
#pragma once

#include "views/BaseResults.h"

class CPatchResults : public CBaseResults {
    Q_OBJECT
public:
    explicit CPatchResults(QWidget* parent = nullptr) : CBaseResults(parent) {}
};
