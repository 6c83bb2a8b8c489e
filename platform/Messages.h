// Private window messages between controls, views and dialogs. A window that receives
// them derives from CMessageTarget. SendMessage calls at once; PostMessage queues the
// call and drops it when the target is gone by then.
#pragma once

#include "platform/Types.h"

class QObject;
class QWidget;

constexpr UINT WM_USER = 0x0400;
constexpr UINT WM_INITIALUPDATE = 0x0364;
constexpr UINT WM_PANECLOSED = 0x0411; // wParam: the id of a pane closed by its close button

class CMessageTarget {
public:
    virtual ~CMessageTarget() = default;
    virtual LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;
};

// target is a QObject that also derives from CMessageTarget; others ignore the message.
LRESULT SendMessage(QObject* target, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
void PostMessage(QObject* target, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
