// The Advanced HH model's results view.
#pragma once

#include "scope/BaseResults.h"

class CAdvHHResults : public CBaseResults {
    Q_OBJECT
public:
    explicit CAdvHHResults(QWidget* parent = nullptr) : CBaseResults(parent) {}
};
