// A push button drawn in its own colours; owners set the face colour to show a choice.
#pragma once

#include "platform/Types.h"

#include <QPushButton>

class CClrButton : public QPushButton {
    Q_OBJECT
public:
    explicit CClrButton(QWidget* parent = nullptr);

    void SetFaceColour(COLORREF face)
    {
        m_face = face;
        update();
    }
    COLORREF GetFaceColour() const { return m_face; }

    COLORREF m_text, m_face, m_disabledFace, m_light, m_highlight, m_shadow, m_darkShadow;

protected:
    void paintEvent(QPaintEvent*) override;
};

// Opens the colour dialog on colour; a different choice is stored and becomes the face.
// True when the colour changed.
bool PickButtonColour(CClrButton* button, COLORREF& colour);
