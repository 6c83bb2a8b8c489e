// The results view of the models that record continuously and scroll: the scope view
// with the tidy-up of the live drawing at the end of a run and the elapsed simulated
// time in the status bar.
#pragma once

#include "scope/ScopeView.h"

class CScrollingScopeData;

class CScrollingScopeView : public CScopeView {
    Q_OBJECT
public:
    explicit CScrollingScopeView(QWidget* parent = nullptr);

    void OnInitialUpdate() override;

    // The run ended (Stop, or its length reached): the live drawing ends, an open timing
    // analysis runs again and the position strip is repainted. The model views call it.
    virtual void OnRunEnded();
    // The elapsed simulated time in pane 2 of the status bar: whole ms, or seconds with
    // one decimal when the time unit is the second.
    void DrawRunTime(double elapsedMs);
    // The text DrawRunTime shows.
    QString RunTimeText(double elapsedMs) const;
    // Scroll mode: the live picture inside the frame moves left by n pixels, the strip
    // it uncovers turns white, and every trace's last drawn point moves with it.
    void ScrollFrame(int pixels);

    CScrollingScopeData* m_pScrollData = nullptr; // the document's; not owned
};
