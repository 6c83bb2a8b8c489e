// What the lower layers need from the application above them: whether a model is in
// place, the focus back on its results view, the program-wide values the controls
// consult, the frame's slow-down box and status bar, the measurement window, and a
// millisecond clock. The application installs its
// implementation at start-up; tests install ScriptedServices. Without either, the base
// class answers as a running program with no frame and no results view would.
#pragma once

#include <QtGlobal>

class CBaseResults;
class CMeasureWindow;
class QImage;
class QString;

class IAppServices {
public:
    virtual ~IAppServices() = default;

    static IAppServices& Get();
    // Installs services (not owned) and returns the previous ones; null restores the
    // defaults.
    static IAppServices* Install(IAppServices* services);

    // False while the program closes or switches model: entry controls skip their checks.
    virtual bool HasActiveDocument();
    // Escape in a double edit gives the focus back to the active model's results view.
    virtual void FocusResultsView() {}
    // "allow full edit of spin button controls", as the parameter file last set it.
    virtual bool AllowEditAllSpin() { return false; }
    // The number of neurons or units of the active model; ID edits accept 1 to this.
    virtual int ActiveObjectCount() { return 0; }
    // Selects the slow-down box entry of a level.
    virtual void ShowSlowDownLevel(int /*level*/) {}
    // Text of a status-bar pane: 0 the message line, 1 and 2 the readouts.
    virtual void SetStatusText(int /*pane*/, const QString& /*text*/) {}
    // Restarts idle processing (a run started).
    virtual void WakeIdle() {}
    // Goes on with idle processing for a run that rested until its next frame, without
    // the idle work that follows user input.
    virtual void ContinueIdle() { WakeIdle(); }
    // A new measurement window for a results view, owned by the caller; null for the plain
    // table of the view layer (the graphs' measurement grid lies above it).
    virtual CMeasureWindow* NewMeasureWindow(CBaseResults* /*owner*/) { return nullptr; }
    // Milliseconds of a monotonic clock.
    virtual qint64 TickCount();
    // A bitmap and a string of the program's resources by id; null or empty when there is
    // none. Tooltip texts name pictures and strings this way.
    virtual QImage ResourceBitmap(int id);
    virtual QString ResourceString(int id);
};
