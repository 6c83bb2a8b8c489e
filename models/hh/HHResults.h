// The Hodgkin-Huxley model's results view.
#pragma once

#include "scope/BaseResults.h"

class CHHResults : public CBaseResults {
    Q_OBJECT
public:
    explicit CHHResults(QWidget* parent = nullptr) : CBaseResults(parent) {}
};
