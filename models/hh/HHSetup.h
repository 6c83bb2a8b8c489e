// The Hodgkin-Huxley model's setup view.
#pragma once

#include "scope/PlaceholderSetup.h"

class CHHSetup : public CPlaceholderSetup {
    Q_OBJECT
public:
    explicit CHHSetup(QWidget* parent = nullptr);
};
