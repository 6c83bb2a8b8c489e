// A list box whose items carry their own text colour (0 = the system colours).
#pragma once

#include "platform/Types.h"

#include <QListWidget>

class CColorListBox : public QListWidget {
    Q_OBJECT
public:
    explicit CColorListBox(QWidget* parent = nullptr);
    // The index of the new item.
    int AddString(const QString& text, COLORREF colour = 0);
    COLORREF GetItemColour(int index) const;
};
