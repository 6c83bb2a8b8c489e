// The run of a scope model over its data alone, with no widget: the headless runner and
// the tests run it as it is, and the model's results view runs it under its live drawing.
// A stopped run's time window starts again; the model's run prepares, steps and ends its
// data.
#pragma once

#include "modelbase/RunController.h"

#include <functional>

class CScopeData;

// The time window back at the start of the sweep.
void RestartScopeWindow(CScopeData& data);
// Every recorded sweep emptied, with its sample times, and the window back at the start,
// as Clear does.
void ClearScopeRecording(CScopeData& data);

class CScopeRun : public IRunnable {
public:
    explicit CScopeRun(CScopeData& data) : m_scope(data) {}

    bool PrepareRun() final;
    bool IsProgressive() const override;
    // Readies the data for a new sweep; false refuses the run (the user told why).
    virtual bool PrepareSweep() = 0;
    // What clears the results before a run: the view's Clear, which empties its picture
    // too; with none, the data's recording alone.
    void SetClear(std::function<void()> clear) { m_clear = std::move(clear); }

protected:
    void ClearResults();

private:
    CScopeData& m_scope;
    std::function<void()> m_clear;
};
