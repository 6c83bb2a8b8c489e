// Shared set-up of the tests of the model base: the program-wide values back at their
// start, a scripted Ui, and model data blocks put together by hand.
#pragma once

#include "TestSupport.h"

#include "controls/NotifyNoShowAgain.h"
#include "modelbase/AppState.h"
#include "modelbase/ArchiveState.h"
#include "platform/ScriptedUi.h"

#include <gtest/gtest.h>

namespace basetest {

using namespace testsupport;

// An empty add-in list: version 0, count 0, marker.
constexpr const char* kEmptyListHex = "00 00 00 00  00 00  D2 04 00 00";

// Model data of a given class version with default values, an empty tutorial address
// and empty lists.
inline QByteArray DataBlock(int version = 2, int slowDown = 0)
{
    QByteArray b = I32(version);
    b += I32(0) + I32(1) + I32(0) + I32(0) + I32(slowDown) + I32(200) + I32(200) + I32(0);
    if (version >= 1)
        b += I32(0);
    if (version >= 2)
        b += WideString(QString());
    for (int i = 0; i < 4; ++i)
        b += Hex(kEmptyListHex);
    return b + I32(1234);
}

inline void ResetProgramAndNotices()
{
    ResetProgramState();
    CNotifyNoShowAgain::ClearSuppressed();
}

// The program-wide values at their start before and after each test, and a scripted Ui.
class BaseTest : public ::testing::Test {
protected:
    BaseTest() { ResetProgramAndNotices(); }
    ~BaseTest() override { ResetProgramAndNotices(); }

    ScriptedUi ui;
};

} // namespace basetest
