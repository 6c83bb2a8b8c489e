// What the setup views drawn over a form template share (Hodgkin-Huxley, advanced HH): the
// form's static texts as labels, scroll bars and the wheel over a form larger than the
// view, the tooltips of the drawing's regions that move with the scroll, and the rules of
// "Configure view..." and "Set puzzle".
#pragma once

#include "modelbase/AppState.h"
#include "tooltip/RichToolTip.h"
#include "views/BaseView.h"
#include "views/FlagsDialog.h"

#include <QString>
#include <initializer_list>
#include <span>
#include <utility>

class CFormScrollBars;

class CFormSetup : public CBaseSetup {
    Q_OBJECT
public:
    const CRichToolTip& GetToolTip() const { return m_toolTip; }

protected:
    // The form's size in dialog units.
    CFormSetup(QWidget* parent, int formWidth, int formHeight);

    // Once the form is built: the bars, whose scrolling puts the tooltips where they show.
    void CreateScrollBars();
    virtual void AddTooltips() = 0;
    // The form's static texts as labels, the titles bold italic of 14 pixels.
    void SubclassFormLabels(std::span<const int> titles, std::span<const int> plain);
    // Tips of the drawing's regions, given in form pixels, where the user sees them.
    void AddRegionTooltips(std::initializer_list<std::pair<const CRect*, QString>> regions);

    // "Configure view...": only while no run goes on, on a setup that is not locked (the
    // menu offers it only then; a command from elsewhere is held to the same rule).
    template <class Dialog, class Data> void RunConfigureDialog(Data* data)
    {
        if (!data || data->m_bLockSetup || !(RunState == RUN_NONE || RunState == RUN_STOPPED))
            return;
        Dialog dlg(*data, this);
        RunFlagsDialog(dlg, GetDocument());
    }
    // "Set puzzle", once the password warning is passed.
    template <class Dialog, class Data> void RunPuzzleDialog(Data* data)
    {
        if (!data || !WarnNoPuzzlePassword())
            return;
        Dialog dlg(*data, this);
        RunFlagsDialog(dlg, GetDocument());
    }

    // The rectangle of a frame of the template, which marks a place of the drawing and
    // goes once read; empty when the form has none.
    CRect TakeFrame(int id);
    // The document's run: Start / Pause / Continue, and a new run after a parameter
    // change when "Run on change" is set and no run is going on or paused.
    void StartRun();
    void RunOnChange();

    // A view smaller than the form scrolls over it with its scroll bars and the wheel.
    void UpdateScrollBars();

    CRichToolTip m_toolTip;
    CFormScrollBars* m_pScrollBars = nullptr; // a child of the view

private:
    int m_nFormWidth;
    int m_nFormHeight;
};
