// The Goldman model's setup view.
#pragma once

#include "scope/PlaceholderSetup.h"

class CGoldmanSetup : public CPlaceholderSetup {
    Q_OBJECT
public:
    explicit CGoldmanSetup(QWidget* parent = nullptr);
};
