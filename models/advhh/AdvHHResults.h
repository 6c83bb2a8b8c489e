// The Advanced HH model's results view.
#pragma once

#include "views/BaseResults.h"

class CAdvHHResults : public CBaseResults {
    Q_OBJECT
public:
    explicit CAdvHHResults(QWidget* parent = nullptr) : CBaseResults(parent) {}
};
