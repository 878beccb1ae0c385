#pragma once
// The test fixture's environment (offscreen application, temporary folders, fixed clock, Swedish
// number settings, a scripted answerer) held by a benchmark, which has no test to run it.

#include "kit/gui/testing/GuiTest.h"
#include "kit/ui/testing/ScriptedAnswerer.h"

namespace apptest {

class GuiHost : public kit::gui::testing::GuiTest {
public:
    void TestBody() override {}
    using GuiTest::settle;
    kit::testing::ScriptedAnswerer& answers() { return answerer; }
};

} // namespace apptest
