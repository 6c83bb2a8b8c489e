/*
 * One lookup in the id table serves both running a command and asking for its state; RouteCommand
 * repeats the call over its targets, so their order decides which one answers.
 */
#include "platform/Commands.h"

bool CCmdTarget::OnCmdMsg(UINT id, CCmdUI* pCmdUI)
{
    const auto it = m_commands.find(id);
    if (it == m_commands.end())
        return false;
    if (!pCmdUI) {
        if (it->second.handler)
            it->second.handler();
        // An entry without a handler still counts as known, so routing stops here with nothing
        // run.
        return true;
    }
    pCmdUI->m_bHasHandler = bool(it->second.handler);
    if (it->second.update) {
        it->second.update(pCmdUI);
    } else {
        pCmdUI->Enable(bool(it->second.handler));
    }
    return true;
}

void CCmdTarget::AddCommand(UINT id, Handler handler, Updater update)
{
    // Registering an id again replaces both its handler and its updater.
    m_commands[id] = Entry{std::move(handler), std::move(update)};
}

void CCmdTarget::AddCommandRange(UINT first, UINT last, std::function<void(UINT)> handler,
                                 std::function<void(CCmdUI*)> update)
{
    for (UINT id = first; id <= last; ++id)
        AddCommand(
            id, [handler, id] { handler(id); }, update);
}

bool RouteCommand(const std::vector<CCmdTarget*>& targets, UINT id, CCmdUI* pCmdUI)
{
    for (CCmdTarget* target : targets)
        if (target && target->OnCmdMsg(id, pCmdUI))
            return true;
    return false;
}
