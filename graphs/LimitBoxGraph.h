// The base of the graph controls: a window with four boxes for the axis limits, whose ids
// it keeps as a dialog would. The graph passes its own focus on to them, and a box the
// user leaves is handed to OnBoxLeft to be checked and read. Tab, Shift+Tab and Enter
// either move round the boxes (Y maximum, Y minimum, X minimum, X maximum), or leave the
// graph for the window's next or previous control, Shift+Tab from Y minimum excepted.
#pragma once

#include "platform/Messages.h"
#include "platform/Types.h"

#include <QString>
#include <QWidget>
#include <functional>

class CDoubleEdit;

// The boxes' ids.
struct LimitBoxIds {
    int yMax = 1010, yMin = 1011, xMin = 1012, xMax = 1013;
};
enum class LimitBoxTabOrder { RoundTheBoxes, OutOfTheGraph };

class CLimitBoxGraph : public QWidget, public CMessageTarget {
    Q_OBJECT
public:
    enum { IDC_YMAX = 1010, IDC_YMIN = 1011, IDC_XMIN = 1012, IDC_XMAX = 1013 };

    CDoubleEdit* LimitBox(int id) const;

    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    // A limit as its box shows it: 4 decimals below 1, 3 below 10, 2 below 100, 1 below
    // 1000, none above.
    static QString LimitText(double shown);

protected:
    // Boxes of the given size, red text on white, in a small font.
    CLimitBoxGraph(QWidget* parent, QSize boxSize, LimitBoxIds ids = {},
                   LimitBoxTabOrder order = LimitBoxTabOrder::RoundTheBoxes);

    // The user left box id, which is to be read: not while a refusal's message shows, not
    // when the user came back to it, and not for an untouched box left because the focus
    // went back to another box (the one a refusal returned it to).
    virtual void OnBoxLeft(int id) = 0;

    // Fills the box and remembers the text, so that an untouched box reads back exactly.
    void LoadBox(int id, double shown);
    void LoadBoxText(int id, const QString& text);
    // Reads box id into value, checked against [low, high]: the present limit while the box
    // shows what was loaded, else the typed number, through fromShown when given (a box may
    // show logarithms). A refusal says why and returns false, leaving value as it was.
    bool ReadBox(int id, double current, double low, double high, double& value,
                 const std::function<double(double)>& fromShown = {});

    bool eventFilter(QObject* watched, QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    bool ShouldCheckLeftBox(CDoubleEdit* box) const;
    int CycleIndex(int id) const;
    int BoxId(int cycleIndex) const;
    // Tab or Enter in box `at` of the cycle.
    void MoveFromBox(int at, bool backwards);

    CDoubleEdit* m_boxes[4] = {}; // children, in the order of the focus cycle
    LimitBoxIds m_ids;
    LimitBoxTabOrder m_order;
};
