// The Goldman model's results view.
#pragma once

#include "scope/BaseResults.h"

class CGoldmanResults : public CBaseResults {
    Q_OBJECT
public:
    explicit CGoldmanResults(QWidget* parent = nullptr) : CBaseResults(parent) {}
    // Redraws the chart of potentials.
    void RedrawChart() { ++m_nRedraws; }
    long m_nRedraws = 0;
};
