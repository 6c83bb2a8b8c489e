// Services for tests: every answer is a field the test sets, and what the program
// showed is recorded. Installs itself; the destructor puts the previous services back.
#pragma once

#include "platform/AppServices.h"

#include <QImage>
#include <QString>
#include <QWidget>
#include <functional>
#include <map>
#include <vector>

// Answers come straight from the public fields, which a test may change at any time between calls.
// Instances can be nested if they are destroyed in reverse order, since each one reinstalls what
// it replaced.
class ScriptedServices : public IAppServices {
public:
    // m_previous is declared last, so the other fields are already initialised when Install runs.
    ScriptedServices() : m_previous(Install(this)) {}
    ~ScriptedServices() override { Install(m_previous); }
    // A copy would run Install(m_previous) a second time when destroyed.
    ScriptedServices(const ScriptedServices&) = delete;
    ScriptedServices& operator=(const ScriptedServices&) = delete;

    bool hasActiveDocument = true;
    // A plain pointer that is not cleared when the widget dies; reset it if the widget goes first.
    QWidget* resultsView = nullptr; // takes the focus back from Escape
    std::function<CMeasureWindow*(CBaseResults*)> measureWindow;
    bool allowEditAllSpin = false;
    int activeObjectCount = 0;
    // Time stands still until the test changes this.
    qint64 now = 0;
    std::vector<int> slowDownLevels;
    std::map<int, QString> statusTexts;
    int wakes = 0;
    std::map<int, QImage> bitmaps;
    std::map<int, QString> strings;

    bool HasActiveDocument() override { return hasActiveDocument; }
    void FocusResultsView() override
    {
        if (resultsView)
            resultsView->setFocus(Qt::OtherFocusReason);
    }
    CMeasureWindow* NewMeasureWindow(CBaseResults* owner) override
    {
        // Calling an empty std::function throws, so an unset one yields null.
        return measureWindow ? measureWindow(owner) : nullptr;
    }
    bool AllowEditAllSpin() override { return allowEditAllSpin; }
    int ActiveObjectCount() override { return activeObjectCount; }
    void ShowSlowDownLevel(int level) override { slowDownLevels.push_back(level); }
    void SetStatusText(int pane, const QString& text) override { statusTexts[pane] = text; }
    void WakeIdle() override { ++wakes; }
    qint64 TickCount() override { return now; }
    // Looking up with count first keeps operator[] from inserting an entry for an unknown id.
    QImage ResourceBitmap(int id) override { return bitmaps.count(id) ? bitmaps[id] : QImage(); }
    QString ResourceString(int id) override { return strings.count(id) ? strings[id] : QString(); }

private:
    IAppServices* m_previous;
};
