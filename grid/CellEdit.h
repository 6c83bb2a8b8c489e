// The editor laid over a grid cell while its text is edited. It ends on Tab, Enter,
// Escape, on the arrow and page keys when it was opened by typing (or with Ctrl), and on
// losing the focus; it then reports the text and the key that ended it to the grid as an
// LVN_ENDLABELEDITW record, closes and deletes itself.
#pragma once

#include "platform/Types.h"

#include <QLineEdit>
#include <QPointer>

class CSheetCtrl;

class CCellEdit : public QLineEdit {
    Q_OBJECT
public:
    // rect is the cell's inclusive rectangle in the grid's client coordinates. firstChar
    // is EDIT_START_CLICK for a click or F2, a Qt key for a key that moved onto the cell,
    // or the character typed.
    CCellEdit(CSheetCtrl* grid, const CRect& rect, Qt::Alignment alignment, UINT id, int row, int col,
              const QString& initialText, UINT firstChar);

    // Ends the edit once: reports to the grid, then closes.
    void EndEdit();
    // A character typed while the editor is already open.
    void TypeChar(UINT ch);
    // The key (with its modifiers, as a QKeyCombination) that ended the edit; 0 for a focus loss.
    UINT GetExitChar() const { return m_nLastChar; }
    int GetRow() const { return m_nRow; }
    // Tab, the page keys, Home, End and the arrows: the keys that move on to another cell.
    static bool IsMovingKey(int key);
    int GetColumn() const { return m_nColumn; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void Start(UINT firstChar);
    void ExitWith(UINT key);
    void Grow();

    int m_nRow;
    int m_nColumn;
    QString m_sInitText;
    UINT m_nLastChar = 0;
    bool m_bExitOnArrows;
    CRect m_Rect; // exclusive, in the grid's client coordinates
    UINT m_nId;
    QPointer<CSheetCtrl> m_grid;
    bool m_bEnding = false;
};
