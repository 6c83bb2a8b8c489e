// Shared set-up of the membrane tests: the program-wide values back at their start, a
// scripted Ui, a seeded engine, and archive pieces written by hand from the layouts.
#pragma once

#include "TestSupport.h"

#include "controls/NotifyNoShowAgain.h"
#include "membrane/BaseNeuron.h"
#include "membrane/ChanGate.h"
#include "membrane/UserEquations.h"
#include "modelbase/AppState.h"
#include "modelbase/ArchiveState.h"
#include "platform/Random.h"
#include "platform/ScriptedUi.h"

#include <QtEndian>
#include <gtest/gtest.h>

namespace membranetest {

using namespace testsupport;

inline QByteArray F64(double v)
{
    QByteArray b(8, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

inline QByteArray F64s(std::initializer_list<double> values)
{
    QByteArray b;
    for (double v : values)
        b += F64(v);
    return b;
}

inline QByteArray I32s(std::initializer_list<std::int32_t> values)
{
    QByteArray b;
    for (std::int32_t v : values)
        b += I32(v);
    return b;
}

// The double form of a spin record: step, maximum, minimum, format, accelerated step
// and delay (5 and 5).
inline QByteArray SpinRecord(double step, double max, double min, const char* format = "%lf")
{
    return F64s({step, max, min}) + WideString(QString::fromLatin1(format)) + I32s({5, 5});
}

inline QByteArray SpinRecordInt(std::int32_t step, std::int32_t max, std::int32_t min, const char* format = "%d")
{
    return I32s({step, max, min}) + WideString(QString::fromLatin1(format)) + I32s({5, 5});
}

inline void ResetMembraneState()
{
    ModelIndex = 0;
    FileVersion = kCurrentFileVersion;
    OldFile = 0;
    GateLookupTables = 0;
    ECaVariable = 0;
    ENaVariable = 0;
    ExtracellularNa = 450;
    ExtracellularCa = 3;
    NetworkVariationSwitch = nullptr;
    ExtracellularCaSpinProps = CNumericSpinProps();
    ExtracellularCaSpinProps.m_dStep = 0.1;
    ExtracellularCaSpinProps.m_dMax = 1e8;
    ExtracellularCaSpinProps.m_dMin = 1e-5;
    ExtracellularCaSpinProps.m_strFormat = QStringLiteral("%lg");
    SetUniformRange(0.0, 1.0);
    CNotifyNoShowAgain::ClearSuppressed();
}

class MembraneTest : public ::testing::Test {
protected:
    MembraneTest()
    {
        ResetMembraneState();
        RandomEngine().seed(12345);
    }
    ~MembraneTest() override { ResetMembraneState(); }

    // Keyed notices shown (their window title before they open).
    int Notices() const { return int(ui.dialogsShown.count(QStringLiteral("Notification"))); }

    ScriptedUi ui;
};

} // namespace membranetest
