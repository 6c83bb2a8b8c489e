// The Hodgkin-Huxley setup view on a document of its own, beside a results view that
// counts the runs it was asked to start.
#pragma once

#include "HHTestSupport.h"
#include "scope/ScopeTestSupport.h"
#include "scope/SetupViewFixture.h"

#include "controls/NumericEditWithSpin.h"
#include "models/hh/HHSetup.h"

namespace hhsetuptest {

using namespace hhtest;

class HHSetupTest : public setuptest::SetupViewTest<HHTest, CHHData, CHHSetup> {
protected:
    CNumericEditWithSpin* Edit(int id) { return ItemAs<CNumericEditWithSpin>(id); }
};

} // namespace hhsetuptest
