// Asks for the neurons (or, for a model of units, the units) to select, as an ID list
// such as "1-5 7 10-12". The caller fills the list, and reads it back after OK.
#pragma once

#include "controls/ExTooltipDialog.h"

#include <QString>

class CNetworkSelectNeurons : public CExTooltipDialog {
    Q_OBJECT
public:
    enum { IDD = 555, IDC_LIST = 1776, IDC_LABEL = 1777 };
    // units: the dialog speaks of units rather than neurons.
    explicit CNetworkSelectNeurons(bool units, QWidget* parent = nullptr);

    void DoDataExchange(CDataExchange* pDX) override;

    QString m_strList;
};
