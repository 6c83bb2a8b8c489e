// A list of rows and columns whose chosen cells are edited in place, and whose chosen
// column headers are renamed through a small dialog.
#pragma once

#include "platform/Types.h"

#include <QLineEdit>
#include <QPointer>
#include <QTableWidget>
#include <vector>

constexpr UINT WM_EDITLIST_CELL_EDITED = 0x0400 + 33;
constexpr int LVN_ENDLABELEDIT = -176;

// What the parent receives (as lParam) when a cell edit ends.
struct LVEditEndInfo {
    QWidget* hwndFrom; // the list
    int idFrom;        // the editor's id
    int code;          // LVN_ENDLABELEDIT
    int iItem;         // row
    int iSubItem;      // column
    QString text;
    int cchTextMax;
};

class CEditListCtrl : public QTableWidget {
    Q_OBJECT
public:
    enum { IDC_EDITOR = 58027 };
    explicit CEditListCtrl(QWidget* parent = nullptr);

    std::vector<int> m_editableColumns;
    std::vector<int> m_editableHeaders;
    int m_nEditRow = -1;
    int m_nEditColumn = 0;

    // Opens the in-place editor over the cell.
    void EditCell(int row, int column);
    QLineEdit* Editor() const { return m_editor; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool IsEditable(const std::vector<int>& columns, int column) const;
    void StoreEditorText();
    void EndEdit();
    void OnHeaderClicked(int column);

    QPointer<QLineEdit> m_editor; // the in-place editor, made on demand
};
