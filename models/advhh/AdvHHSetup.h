// The Advanced HH model's setup view.
#pragma once

#include "views/PlaceholderSetup.h"

class CAdvHHSetup : public CPlaceholderSetup {
    Q_OBJECT
public:
    explicit CAdvHHSetup(QWidget* parent = nullptr);
};
