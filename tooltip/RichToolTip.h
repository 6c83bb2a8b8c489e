// The tooltip window that a dialog or a view owns: controls registered with their text
// show it when hovered. The text may hold simple HTML; Qt renders it.
#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>
#include <optional>
#include <vector>

class QEvent;

class CRichToolTip : public QObject {
    Q_OBJECT
public:
    CRichToolTip() = default;

    // Creates the window for its parent and forgets every registered tool.
    bool Create(QWidget* parent);
    // Registers a control: hovering it (or only the rectangle of it, in the control's
    // coordinates) shows the text. behaviour 0 is the default.
    void AddTool(QWidget* control, const QString& text, const QRect* rect = nullptr, unsigned behaviour = 0);
    // Lets the tooltip see the parent's events before the parent handles them.
    void RelayEvent(QObject* watched, QEvent* event);

    QWidget* GetParent() const { return m_parent; }
    // The text hovering the control at pos would show; empty when none.
    QString GetToolText(const QWidget* control, QPoint pos = {}) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Tool {
        QPointer<QWidget> control;
        QString text;
        std::optional<QRect> rect;
    };
    const Tool* FindTool(const QWidget* control, QPoint pos) const;

    QPointer<QWidget> m_parent;
    std::vector<Tool> m_tools;
};
