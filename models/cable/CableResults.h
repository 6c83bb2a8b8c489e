// The Passive conduction model's results view.
#pragma once

#include "scope/BaseResults.h"

class CCableResults : public CBaseResults {
    Q_OBJECT
public:
    explicit CCableResults(QWidget* parent = nullptr) : CBaseResults(parent) {}
};
