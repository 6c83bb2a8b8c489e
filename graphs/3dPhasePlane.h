// The "3-D Phase Plane" dialog: the phase plot's trajectory drawn as a line through a
// rotating cube, its X and Y variables against time as Z, coloured by time or in one
// colour, with editable bounds, autoscale per axis, four view presets, rotation by mouse
// or by timer, a background colour and a copy of the picture. The opener's arrays are
// read, never owned, and must outlive the dialog.
#pragma once

#include "controls/FixMinSizeDlg.h"
#include "graphs/GLScatterGraph.h"
#include "graphs/GraphWindow.h"
#include "platform/Types.h"

#include <QString>
#include <cstdint>
#include <vector>

class C3dPhasePlane : public CFixMinSizeDlg, private CGraphWindowBase {
    Q_OBJECT
public:
    enum { IDD = 57918 };
    enum {
        IDC_MAX_X = 338,
        IDC_MIN_X = 339,
        IDC_MAX_Y = 340,
        IDC_MIN_Y = 341,
        IDC_MIN_Z = 342,
        IDC_MAX_Z = 343,
        IDC_COPY = 1003,
        IDC_FRAME = 1162,
        IDC_AUTO_Y = 1164,
        IDC_AUTO_X = 1179,
        IDC_AUTO_Z = 1181,
        IDC_BACK_COLOUR = 1182,
        IDC_LINE_COLOUR = 1183,
        IDC_Y_CAPTION = 1254,
        IDC_X_CAPTION = 1255,
        IDC_COLOUR_TIME = 1400,
        IDC_PRESET_DEFAULT = 1599,
        IDC_PRESET_SIDE = 1600,
        IDC_PRESET_FRONT = 1601,
        IDC_PRESET_TOP = 1602,
        IDC_ROTATE_NONE = 1694,
        IDC_ROTATE_MOUSE = 1695,
        IDC_ROTATE_AUTO_Y = 1696,
        IDC_ROTATE_AUTO_X = 1697,
        IDC_SPEED = 1834,
        IDC_LINE_COLOUR_LABEL = 1835,
        IDC_BACK_COLOUR_LABEL = 1836,
    };

    explicit C3dPhasePlane(QWidget* parent = nullptr);
    ~C3dPhasePlane() override;

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    CGLSelectableScatterGraph* Graph() const { return m_pGraph; }

    // Filled by the opener.
    const float* m_pX = nullptr;
    const float* m_pY = nullptr;
    const float* m_pZ = nullptr;
    const COLORREF* m_pTimeColours = nullptr;
    std::int32_t m_nCount = 0;
    float m_fMaxX = 1.0f, m_fMaxY = 1.0f, m_fMaxZ = 1.0f;
    float m_fMinX = 0.0f, m_fMinY = 0.0f, m_fMinZ = 0.0f;
    QString m_strYCaption, m_strXCaption;

    COLORREF m_background = RGB(0, 0, 0);
    float m_fSpeed = 1.0f; // degrees per tick, 0.1 to 30
    COLORREF m_lineColour = RGB(255, 255, 0);
    std::int32_t m_bColourTime = 1;
    std::int32_t m_bAutoscaleX = 0, m_bAutoscaleY = 0, m_bAutoscaleZ = 0;
    std::vector<COLORREF> m_singleColours;
    std::int32_t m_nRotationMode = ROTATE_MOUSE;

private:
    // What the three axes share: their boxes, check box and fields here and in the graph.
    struct Axis {
        int minId, maxId, autoId;
        float C3dPhasePlane::*min;
        float C3dPhasePlane::*max;
        std::int32_t C3dPhasePlane::*autoscale;
        float CGLScatterGraph::*graphMin;
        float CGLScatterGraph::*graphMax;
        std::int32_t CGLScatterGraph::*graphAutoscale;
    };
    static const Axis kAxes[3];

    void Build();
    void OnBoundLeft(int id);
    void OnAutoscale(const Axis& axis);
    void OnColourTime();
    void OnLineColour();
    void OnRotationMode(int mode);
    void OnPreset(ViewPreset preset);
    // The graph's bounds of the axis into its fields and boxes; the boxes are read-only
    // while the axis is autoscaled.
    void ShowBounds(const Axis& axis);
    void ShowColours();

    CGLSelectableScatterGraph* m_pGraph = nullptr; // a child of the dialog
};
