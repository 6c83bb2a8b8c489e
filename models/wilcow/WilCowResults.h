// The Wilson-Cowan model's results view.
#pragma once

#include "views/BaseResults.h"

class CWilCowResults : public CBaseResults {
    Q_OBJECT
public:
    explicit CWilCowResults(QWidget* parent = nullptr) : CBaseResults(parent) {}
};
