// A scope view on a document of its own, with a model for the tests: six traces on two
// axes stepped from the real idle loop.
#pragma once

#include "ScopeTestSupport.h"
#include "views/ViewTestSupport.h"

#include "platform/Controls.h"
#include "platform/IdleDriver.h"
#include "scope/ScopeData.h"
#include "scope/ScopeView.h"

#include <QEventLoop>
#include <QTimer>
#include <cmath>

namespace viewtest {

using namespace scopetest;

// A model for the tests: six traces on two axes, each a sine in its own band, stepped
// sample by sample as a model's view steps its data.
class WaveResults : public CScopeView {
public:
    static constexpr int kTraces = 6;

    bool PrepareSweep() override
    {
        CScopeData& d = *m_pScopeData;
        if (!d.ResetRecording())
            return false;
        for (int i = 0; i < kTraces; ++i)
            d.Trace(i)->StartSweep(Wave(i, 0));
        return true;
    }

    bool StepRun() override
    {
        CScopeData& d = *m_pScopeData;
        const int k = ++d.m_nSampleIndex;
        if (k >= d.m_nSamplesPerSweep) {
            liveImage = Picture().copy();
            return false;
        }
        m_display.LiveDrawX = CDatTrace::SampleColumn(k - WindowStartSample(), m_display.PixelsPerSample);
        for (int i = 0; i < kTraces; ++i)
            d.Trace(i)->AddPointAndDraw(Wave(i, k), m_display);
        d.m_dRecordedEnd = k * d.m_dStep;
        return true;
    }

    // Trace i lies between 10 i + 1 and 10 i + 9 on its axis: the bands never meet.
    static double Wave(int trace, int k)
    {
        return 10.0 * (trace / 2) + 5.0 + 4.0 * std::sin(k * (0.01 + 0.003 * trace));
    }

    QImage liveImage;
};

// Two visible axes on the view: a membrane potential's from -80 to 40, one from 0 to 30.
inline void CreateTwoAxes(CScopeData& d, QWidget* view)
{
    CAxisDescriptor desc[2];
    desc[0].bottom = -80;
    desc[0].top = 40;
    desc[1].bottom = 0;
    desc[1].top = 30;
    for (CAxisDescriptor& a : desc)
        a.visible = 1;
    d.CreateAxes(2, view, desc, CRect(0, 0, 80, 100), nullptr);
}

class ScopeViewTest : public ScopeTest {
protected:
    ScopeViewTest() : doc(std::make_unique<CScopeData>())
    {
        CScopeData& d = Data();
        d.m_dStep = 0.01;
        d.m_dSweepDuration = 20.0;
        d.m_dWindowStart = 0.0;
        d.m_dWindowEnd = 20.0;
        d.AllocateTraces(WaveResults::kTraces);
        view.SetDocument(&doc);
        CAxisDescriptor desc[2];
        for (CAxisDescriptor& a : desc) {
            a.bottom = 0;
            a.top = 30;
            a.visible = 1;
        }
        desc[0].caption = QStringLiteral("Vm (mV)");
        desc[1].caption = QStringLiteral("I (nA)");
        d.CreateAxes(2, &view, desc, CRect(0, 0, 80, 100), nullptr);
        const COLORREF colours[WaveResults::kTraces] = {RGB(255, 0, 0),   RGB(0, 128, 0),   RGB(0, 0, 255),
                                                        RGB(128, 0, 128), RGB(0, 128, 128), RGB(160, 80, 0)};
        for (int i = 0; i < WaveResults::kTraces; ++i) {
            d.Trace(i)->m_crColour = colours[i];
            d.Trace(i)->m_pAxis = &d.m_axes[i % 2];
        }
        services.resultsView = &view;
        view.resize(700, 420);
        view.show();
        SendMessage(&view, WM_INITIALUPDATE);
        QCoreApplication::processEvents();
    }

    CScopeData& Data() { return static_cast<CScopeData&>(*doc.m_pData); }
    QWidget* Item(int id) { return GetDlgItem(&view, id); }
    bool Enabled(int id) { return Item(id)->isEnabled(); }

    // Runs sweeps through the idle driver until the run stops.
    void RunSweep()
    {
        CIdleDriver driver([this](long) { return doc.Run().IdleStep(); });
        view.OnStart();
        driver.Wake();
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (RunState != RUN_RUNNING)
                loop.quit();
        });
        poll.start(5);
        QTimer::singleShot(20000, &loop, &QEventLoop::quit);
        loop.exec();
    }

    ScriptedServices services;
    TestDocument doc;
    WaveResults view;
};

} // namespace viewtest
