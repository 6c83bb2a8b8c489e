// A label whose text reads upwards, turned a quarter to the left: the caption of a
// vertical axis.
#pragma once

#include <QLabel>

class CRotatedLabel : public QLabel {
public:
    explicit CRotatedLabel(const QString& text, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
