// The small windows of the results view's displays: the critical period of Hebbian
// learning, the neurons and markers of "Spike vs Time" and the style of "Voltage vs
// Neuron". The view fills their fields and takes them back after OK.
#pragma once

#include "controls/ExTooltipDialog.h"

#include <QString>
#include <functional>
#include <vector>

class CNetworkCriticalPeriod : public CExTooltipDialog {
    Q_OBJECT
public:
    enum { IDD = 553, IDC_START = 1851, IDC_END = 1852 };
    explicit CNetworkCriticalPeriod(QWidget* parent = nullptr);
    // The period (ms) edited in place; true when OK stored it.
    static bool Edit(QWidget* parent, double& startMs, double& endMs);
    void DoDataExchange(CDataExchange* pDX) override;

    double m_dStart = 0; // s
    double m_dEnd = 1;
};

class CNetworkSpikeVsTimeTraces : public CExTooltipDialog {
    Q_OBJECT
public:
    enum {
        IDD = 554,
        IDC_LIST = 1861,
        IDC_BARS = 1862,
        IDC_DOTS = 1863,
        IDC_DOT_SIZE = 1864,
        IDC_BLACK = 1865,
        IDC_FROM_SETUP = 1866,
        IDC_CLEAR_LABEL = 1867,
        IDC_CLEAR_NOW = 1868,
    };
    explicit CNetworkSpikeVsTimeTraces(QWidget* parent = nullptr);
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    // Clears the results screen ("Clear now"); set by the view.
    std::function<void()> m_clearScreen;
    int m_bCanEdit = 1;
    QString m_strList;
    std::vector<int> m_list; // 0-based, after OK
    int m_nNeurons = 1;
    int m_nStyle = 0;   // 0 bars, 1 dots
    int m_nDotSize = 1; // 1-9
    int m_nColour = 0;  // 0 black, 1 as the setup view

private:
    void OnClearNow();
};

class CNetworkVoltVsNeurTraces : public CExTooltipDialog {
    Q_OBJECT
public:
    enum {
        IDD = 555,
        IDC_GRAPH_MARKERS = 1871,
        IDC_GRAPH = 1872,
        IDC_BARS = 1873,
        IDC_COLOUR_GROUP = 1874,
        IDC_FROM_SETUP = 1875,
        IDC_BLACK = 1876,
    };
    explicit CNetworkVoltVsNeurTraces(QWidget* parent = nullptr);
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    int m_nStyle = 0;  // 0 graph and markers, 1 graph, 2 bars
    int m_nColour = 0; // 0 as the setup view, 1 black
};
