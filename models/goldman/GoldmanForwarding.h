// The main menu reaches the view that holds the focus; the Goldman views pass each other's
// commands on, so that every item works wherever the focus is.
#pragma once

#include "platform/AppServices.h"
#include "views/BaseView.h"

namespace goldman {

enum class OtherView { Setup, Results };

inline CBaseView* ViewOf(OtherView other)
{
    IAppServices& app = IAppServices::Get();
    return dynamic_cast<CBaseView*>(other == OtherView::Setup ? app.ActiveSetupView() : app.ActiveResultsView());
}

// The command, run by the other view.
inline auto Forwarded(OtherView other, UINT id)
{
    return [other, id] {
        if (CBaseView* view = ViewOf(other))
            view->OnCmdMsg(id, nullptr);
    };
}

// Its update, as the other view gives it; disabled without that view.
inline auto ForwardedUpdate(OtherView other, UINT id)
{
    return [other, id](CCmdUI* ui) {
        CBaseView* view = ViewOf(other);
        if (!view || !view->OnCmdMsg(id, ui))
            ui->Enable(false);
    };
}

} // namespace goldman
