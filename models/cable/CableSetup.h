// The Passive conduction model's setup view.
#pragma once

#include "scope/PlaceholderSetup.h"

class CCableSetup : public CPlaceholderSetup {
    Q_OBJECT
public:
    explicit CCableSetup(QWidget* parent = nullptr);
};
