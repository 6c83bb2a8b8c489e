// The Membrane patch model's setup view.
#pragma once

#include "views/PlaceholderSetup.h"

class CPatchSetup : public CPlaceholderSetup {
    Q_OBJECT
public:
    explicit CPatchSetup(QWidget* parent = nullptr);
};
