// The advanced HH results view on a document of its own, for the tests of its dialogs.
#pragma once

#include "AdvHHTestSupport.h"
#include "views/ViewTestSupport.h"

#include "models/advhh/AdvHHResults.h"
#include "platform/Controls.h"

#include <QAbstractButton>
#include <QLineEdit>

namespace advhhtest {

struct AdvHHResultsView {
    AdvHHResultsView() : doc(std::make_unique<CAdvHHData>())
    {
        view.SetDocument(&doc);
        view.resize(900, 600);
        view.show();
        SendMessage(&view, WM_INITIALUPDATE);
        doc.hints.clear();
    }
    CAdvHHData& Data() { return static_cast<CAdvHHData&>(*doc.m_pData); }
    void RunToEnd()
    {
        view.OnStart();
        while (doc.Run().IdleStep()) {
        }
    }

    viewtest::TestDocument doc;
    CAdvHHResults view;
};

// A dialog's edit given a text as the user types it.
inline void TypeInto(CDialog& dlg, int id, const QString& text)
{
    auto* edit = static_cast<QLineEdit*>(dlg.GetDlgItem(id));
    edit->setText(text);
    edit->setModified(true);
}

inline bool IsEnabled(CDialog& dlg, int id)
{
    return dlg.GetDlgItem(id)->isEnabled();
}

} // namespace advhhtest
