#include "platform/Controls.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {
const char* const kIdProperty = "dlgCtrlId";
}

void SetDlgCtrlID(QWidget* control, int id)
{
    control->setProperty(kIdProperty, id);
    if (control->objectName().isEmpty())
        control->setObjectName(QStringLiteral("id%1").arg(id));
}

int GetDlgCtrlID(const QWidget* control)
{
    return control ? control->property(kIdProperty).toInt() : 0;
}

QWidget* GetDlgItem(const QWidget* parent, int id)
{
    if (!parent)
        return nullptr;
    const auto children = parent->findChildren<QWidget*>();
    for (QWidget* child : children)
        if (GetDlgCtrlID(child) == id)
            return child;
    return nullptr;
}

int DluToPixelsX(int dlu)
{
    return dlu * 8 / 4;
}

int DluToPixelsY(int dlu)
{
    return dlu * 16 / 8;
}

bool SetDlgItemText(QWidget* parent, int id, const QString& text)
{
    QWidget* w = GetDlgItem(parent, id);
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(text);
    else if (auto* l = qobject_cast<QLabel*>(w))
        l->setText(text);
    else if (auto* b = qobject_cast<QAbstractButton*>(w))
        b->setText(text);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(w))
        p->setPlainText(text);
    else if (auto* t = qobject_cast<QTextEdit*>(w))
        t->setPlainText(text);
    else if (auto* c = qobject_cast<QComboBox*>(w))
        c->setEditText(text);
    else if (w)
        w->setWindowTitle(text);
    return w != nullptr;
}

QString GetDlgItemText(const QWidget* parent, int id)
{
    QWidget* w = GetDlgItem(parent, id);
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return b->text();
    if (auto* p = qobject_cast<QPlainTextEdit*>(w))
        return p->toPlainText();
    if (auto* t = qobject_cast<QTextEdit*>(w))
        return t->toPlainText();
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->currentText();
    return w ? w->windowTitle() : QString();
}
