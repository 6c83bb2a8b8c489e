#include "platform/Messages.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>

LRESULT SendMessage(QObject* target, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (auto* receiver = dynamic_cast<CMessageTarget*>(target))
        return receiver->OnMessage(message, wParam, lParam);
    return 0;
}

void PostMessage(QObject* target, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!target)
        return;
    // With the target as context, the call is dropped if the target is destroyed first.
    QMetaObject::invokeMethod(
        target, [target, message, wParam, lParam] { SendMessage(target, message, wParam, lParam); },
        Qt::QueuedConnection);
}
