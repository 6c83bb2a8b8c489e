// What the synapse type windows share, the advanced HH model's and the network's: the
// chosen type's curve in a graph beside its parameters (the window shrunk to the
// parameters until "Show graph"), the X and Y read-outs of the mouse, "Autoscale Y", the
// Copy button's image and text commands, and the type chosen by letter.
#pragma once

#include "controls/ShrinkingDlg.h"
#include "graphs/GraphReadout.h"
#include "platform/Types.h"

#include <QString>
#include <functional>

class CAlphaEditWithSpin;
class CXYGraph;
class QMenu;

class CTypeGraphDlg : public CShrinkingDlg {
    Q_OBJECT
public:
    enum { kGraphPoints = 100 };
    enum GraphControl {
        IDC_APPLY = 1003,
        IDC_READ_X = 1101,
        IDC_READ_Y = 1102,
        IDC_LETTER_SPIN = 1108,
        IDC_AUTOSCALE_Y = 1164,
        IDC_COPY_GRAPH = 1268,
        IDC_REVERT = 1454,
        IDC_LETTER = 1584,
        IDC_GRAPH_TITLE = 1679,
    };

    void DoDataExchange(CDataExchange* pDX) override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Shows another type, as the list or the letter does.
    virtual void ChooseType(int type) = 0;
    // The current type's curve again.
    virtual void DrawGraph() = 0;
    // The header line, then one x and y a line.
    QString GraphDataAsText() const;
    const CXYGraph& Graph() const { return *m_pGraph; }

    int m_nGraphType = 0; // which of the type's curves the graph shows
    int m_bAutoscaleY = 1;

protected:
    CTypeGraphDlg(int idd, QWidget* parent);

    // The letter edit with its spin, from first for count types.
    void AttachLetter(char16_t first, int count);
    // The Copy button's click and menu and "Autoscale Y", as commands of the window.
    void AddGraphCommands();
    // The curve y(x) at kGraphPoints over the graph's X range, in colour; with
    // "Autoscale Y" the top of the Y axis a nice value above the highest point. A value the
    // law does not have (a user equation's domain) is drawn as 0.
    void DrawCurve(const std::function<double(double)>& y, COLORREF colour);
    // The X range of the graph.
    void SetGraphX(double min, double max);
    // The title over the graph and its axes' titles.
    void SetGraphTitles(const char* title, const char* xTitle, const char* yTitle);

    virtual QString GraphHeader() const = 0;
    // A numeric edit of the window changed.
    virtual void OnNumericChanged(int id) = 0;

    CXYGraph* m_pGraph = nullptr;
    QMenu* m_pCopyMenu = nullptr;
    CAlphaEditWithSpin* m_pLetter = nullptr;

private:
    CGraphReadout m_readout{this, IDC_READ_X, IDC_READ_Y};
    char16_t m_firstLetter = u'a';
    int m_nTypeCount = 1;
    double m_x[kGraphPoints] = {};
    double m_y[kGraphPoints] = {};
};
