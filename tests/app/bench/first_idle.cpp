// Built into the start benchmark's copy of the program only: the loop's first idle moment ends the
// process on the spot (the start is timed, not the way out; the bare window ends alike). With VT_FIRST_IDLE_ANSWER_BOXES set (the benchmark's untimed first start, which greets a
// new user) message boxes are answered as their first button without being shown.

#include "kit/gui/Application.h"
#include "kit/gui/QtGateway.h"

#include <cstdlib>

namespace {

class AnsweringGateway : public kit::gui::QtGateway {
public:
    int messageBox(kit::WindowId, const RWCString&, const RWCString&, unsigned style) override
    {
        switch (style & 0xF) {
        case kit::mb::YesNo:
        case kit::mb::YesNoCancel: return kit::mb::IdYes;
        default: return kit::mb::IdOk;
        }
    }
    bool runModal(kit::ModalDialog&) override { return false; }
};

} // namespace

void prepareFirstIdleRun()
{
    if (std::getenv("VT_FIRST_IDLE_ANSWER_BOXES")) {
        static AnsweringGateway answering;
        kit::installGateway(&answering);
    }
    kit::gui::setIdleHandler(kit::Callback<int()>([] {
        std::_Exit(0);
        return 0;
    }));
}
