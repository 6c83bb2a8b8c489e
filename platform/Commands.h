// Commands: every menu item and toolbar button is a command id. A class declares its
// commands in one table (id -> handler, optional update handler); the frame offers a
// command to its targets in turn until one handles it.
#pragma once

#include "platform/Types.h"

#include <QString>
#include <functional>
#include <unordered_map>
#include <vector>

// The state an update handler sets for one command.
class CCmdUI {
public:
    explicit CCmdUI(UINT id) : m_nID(id) {}
    UINT m_nID;
    bool m_bEnabled = true;
    int m_nCheck = 0; // 0 clear, 1 checked
    bool m_bVisible = true;
    bool m_bTextSet = false;
    QString m_strText;
    // Set by the target that answered: whether it has a handler to run, not only an update
    // rule (a command nobody runs would look enabled).
    bool m_bHasHandler = false;
    void Enable(bool on = true) { m_bEnabled = on; }
    void SetCheck(int check = 1) { m_nCheck = check; }
    void Show(bool on = true) { m_bVisible = on; }
    void SetText(const QString& text)
    {
        m_strText = text;
        m_bTextSet = true;
    }
};

class CCmdTarget {
public:
    virtual ~CCmdTarget() = default;

    // With pCmdUI null, runs the command's handler; otherwise its update handler (a
    // command with a handler but no update handler is simply enabled). True when this
    // target knows the command.
    virtual bool OnCmdMsg(UINT id, CCmdUI* pCmdUI);

    bool HasCommand(UINT id) const { return m_commands.count(id) != 0; }

protected:
    using Handler = std::function<void()>;
    using Updater = std::function<void(CCmdUI*)>;
    void AddCommand(UINT id, Handler handler, Updater update = {});
    void AddCommandRange(UINT first, UINT last, std::function<void(UINT)> handler,
                         std::function<void(CCmdUI*)> update = {});

    template <class T> void AddCommand(UINT id, void (T::*handler)(), void (T::*update)(CCmdUI*) = nullptr)
    {
        T* self = static_cast<T*>(this);
        AddCommand(
            id, [self, handler] { (self->*handler)(); },
            update ? Updater([self, update](CCmdUI* ui) { (self->*update)(ui); }) : Updater());
    }

private:
    struct Entry {
        Handler handler;
        Updater update;
    };
    std::unordered_map<UINT, Entry> m_commands;
};

// Offers a command to each target in order until one knows it.
bool RouteCommand(const std::vector<CCmdTarget*>& targets, UINT id, CCmdUI* pCmdUI);
