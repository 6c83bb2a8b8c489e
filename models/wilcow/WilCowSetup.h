// The Wilson-Cowan model's setup view.
#pragma once

#include "views/PlaceholderSetup.h"

class CWilCowSetup : public CPlaceholderSetup {
    Q_OBJECT
public:
    explicit CWilCowSetup(QWidget* parent = nullptr);
};
