// A parent window that records what the grid tells it and answers as told, and small
// helpers that drive a grid with the mouse and the keyboard as a user would.
#pragma once

#include "grid/SheetCtrl.h"
#include "platform/Messages.h"

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <vector>

// The colour test images start with, to tell drawn pixels from untouched ones.
constexpr COLORREF kUntouched = RGB(1, 2, 3);

inline COLORREF Pixel(const QImage& image, int x, int y)
{
    return FromQColor(QColor(image.pixel(x, y)));
}

class GridParent : public QWidget, public CMessageTarget {
public:
    struct Note {
        int code;
        int row;
        int col;
    };
    std::vector<Note> notes;
    std::map<int, LRESULT> answers; // by notification code; 0 when not told
    std::function<void(GridDispInfo&)> supplier;
    std::vector<CCellBlock> hints;
    std::vector<CCellID> presses;
    int clicks = 0;

    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_GRID_LBUTTONDOWN) {
            presses.push_back(*reinterpret_cast<const CCellID*>(wParam));
            return 0;
        }
        if (message == WM_COMMAND) {
            ++clicks;
            return 0;
        }
        if (message != WM_NOTIFY)
            return 0;
        const auto* hdr = reinterpret_cast<const GridNMHDR*>(lParam);
        if (hdr->code == LVN_GETDISPINFOW) {
            if (supplier)
                supplier(*reinterpret_cast<GridDispInfo*>(lParam));
            return 0;
        }
        if (hdr->code == LVN_ODCACHEHINT) {
            hints.push_back(reinterpret_cast<const GridCacheHint*>(lParam)->range);
            return 0;
        }
        const auto* notify = reinterpret_cast<const GridNotify*>(lParam);
        notes.push_back({hdr->code, notify->row, notify->col});
        const auto answer = answers.find(hdr->code);
        return answer == answers.end() ? 0 : answer->second;
    }

    int Count(int code) const
    {
        int n = 0;
        for (const Note& note : notes)
            n += note.code == code;
        return n;
    }
};

// A grid of rows x cols with the given headings, every row height and column width fixed
// so that pixel positions can be worked out by hand, shown in a parent of the given size.
struct GridFixture {
    std::unique_ptr<GridParent> parent = std::make_unique<GridParent>();
    CSheetCtrl* grid = nullptr;

    GridFixture(int rows, int cols, int fixedRows, int fixedCols, int width = 60, int height = 20,
                QSize client = QSize(400, 300))
    {
        grid = new CSheetCtrl(rows, cols, fixedRows, fixedCols, parent.get());
        grid->setFrameShape(QFrame::NoFrame);
        grid->setGeometry(0, 0, client.width(), client.height());
        parent->resize(client);
        grid->SetRedraw(FALSE);
        for (int row = 0; row < rows; ++row)
            grid->SetRowHeight(row, height);
        for (int col = 0; col < cols; ++col)
            grid->SetColumnWidth(col, width);
        grid->SetRedraw(TRUE, TRUE);
        // Shown, so that the client area has its size; not yet active.
        parent->show();
        grid->ResetScrollBars();
    }
    // Makes the window the active one with the keyboard focus in the grid.
    void Show()
    {
        parent->activateWindow();
        QApplication::setActiveWindow(parent.get());
        (void)QTest::qWaitForWindowActive(parent.get());
        grid->setFocus();
        grid->ResetScrollBars();
    }
    void FillText()
    {
        for (int row = 0; row < grid->GetRowCount(); ++row)
            for (int col = 0; col < grid->GetColumnCount(); ++col)
                grid->GetCell(row, col)->SetText(QStringLiteral("r%1c%2").arg(row).arg(col));
    }
    QWidget* Viewport() const { return grid->viewport(); }
};

// Mouse events straight to the viewport, with the buttons held stated.
inline void SendMouse(QWidget* target, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons held,
                      Qt::KeyboardModifiers keys = Qt::NoModifier)
{
    QMouseEvent event(type, QPointF(pos), QPointF(target->mapToGlobal(pos)), button, held, keys);
    QApplication::sendEvent(target, &event);
}

inline void Press(QWidget* target, QPoint pos, Qt::KeyboardModifiers keys = Qt::NoModifier)
{
    SendMouse(target, QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton, keys);
}

inline void DragTo(QWidget* target, QPoint pos)
{
    SendMouse(target, QEvent::MouseMove, pos, Qt::NoButton, Qt::LeftButton);
}

inline void Hover(QWidget* target, QPoint pos)
{
    SendMouse(target, QEvent::MouseMove, pos, Qt::NoButton, Qt::NoButton);
}

inline void Release(QWidget* target, QPoint pos, Qt::KeyboardModifiers keys = Qt::NoModifier)
{
    SendMouse(target, QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton, keys);
}

inline void Click(QWidget* target, QPoint pos, Qt::KeyboardModifiers keys = Qt::NoModifier)
{
    Press(target, pos, keys);
    Release(target, pos, keys);
}

// A real double click as Qt delivers it: press, release, press, double click, release.
inline void DoubleClick(QWidget* target, QPoint pos)
{
    Click(target, pos);
    Press(target, pos);
    SendMouse(target, QEvent::MouseButtonDblClick, pos, Qt::LeftButton, Qt::LeftButton);
    Release(target, pos);
}

inline void Key(CSheetCtrl* grid, Qt::Key key, Qt::KeyboardModifiers keys = Qt::NoModifier)
{
    QTest::keyClick(grid, key, keys);
}
