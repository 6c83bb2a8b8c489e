// Edits in which Enter moves on like Tab, so that Enter never presses a dialog's default
// button from an entry field. The axis and double edits also tell their parent about
// Tab and Enter, and the double edit when it is left.
#pragma once

#include <QLineEdit>

class QBrush;

class CEditEnter : public QLineEdit {
    Q_OBJECT
public:
    explicit CEditEnter(QWidget* parent = nullptr) : QLineEdit(parent) {}

protected:
    // Enter as Tab, both seen by OnTabOrEnter; or Enter posting the move to the next
    // control, as the dialog's next-control message does, with Tab left to the dialog.
    enum class EnterKey { AsTab, PostsMoveOn };
    CEditEnter(EnterKey enterKey, QWidget* parent) : QLineEdit(parent), m_enterKey(enterKey) {}

    bool event(QEvent* event) override;
    // Tab or Enter is about to move the focus on.
    virtual void OnTabOrEnter(bool /*shift*/) {}

private:
    EnterKey m_enterKey = EnterKey::AsTab;
};

class CAxisEdit : public CEditEnter {
    Q_OBJECT
public:
    explicit CAxisEdit(QWidget* parent = nullptr) : CEditEnter(parent) {}

protected:
    void OnTabOrEnter(bool shift) override;
};

class CDoubleEdit : public CAxisEdit {
    Q_OBJECT
public:
    explicit CDoubleEdit(QWidget* parent = nullptr) : CAxisEdit(parent) {}

    // The brush is not owned; null or the default-colours flag keeps the usual colours.
    void SetBackground(const QBrush* brush);
    void SetDefaultColours(int on);

    const QBrush* m_pBkBrush = nullptr;
    int m_bDefaultColours = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void ApplyColours();
};
