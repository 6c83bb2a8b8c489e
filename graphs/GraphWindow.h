// What the graph windows share: the graph on the left taking the room the window gains, a
// column of controls on the right, the X and Y read-outs of the mouse position, and the
// Copy and Close buttons at the foot of the column.
#pragma once

#include "platform/Types.h"

#include <functional>
#include <initializer_list>

class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class QWidget;

class CGraphWindowBase {
public:
    CGraphWindowBase(const CGraphWindowBase&) = delete;
    CGraphWindowBase& operator=(const CGraphWindowBase&) = delete;

protected:
    CGraphWindowBase() = default;
    ~CGraphWindowBase() = default;

    // Lays window out as a row ending in the column of controls, returned.
    QVBoxLayout* LayOutGraphWindow(QWidget* window);
    QVBoxLayout* Column() const { return m_pColumn; }
    // Puts graphArea left of the column, taking the room the window gains.
    void PlaceGraph(QWidget* graphArea);

    // A frame with control id frameId; the graph made on it and added to its layout fills
    // it, margin pixels in from its edge.
    static QFrame* NewGraphFrame(QWidget* window, int frameId, int margin);
    // A read-only box showing a value; it takes focus only when clicked, so Tab passes it.
    static QLineEdit* NewReadout(QWidget* window, int id);
    // The "X" and "Y" rows of the two read-outs in grid, from row on.
    static void AddReadoutRows(QGridLayout* grid, int row, QWidget* x, QWidget* y);
    // The "Copy" split button: its menu's commands go to onCommand; with clickCopies a click
    // on the button copies the image (else the window routes the click by the button's id).
    static QToolButton* NewCopyButton(QWidget* window, int id, std::function<void(UINT)> onCommand, bool clickCopies,
                                      QMenu** menu = nullptr);
    // The "Close" button; onClose, when given, is what a click does (else the window routes
    // IDOK).
    static QPushButton* NewCloseButton(QWidget* window, std::function<void()> onClose = {});
    // A row of buttons at the foot of the column; with spread the first keeps to the left
    // and the others to the right.
    void AddButtonRow(std::initializer_list<QWidget*> buttons, bool spread);

private:
    QHBoxLayout* m_pRow = nullptr;    // the window's layout
    QVBoxLayout* m_pColumn = nullptr; // owned by the row
};
