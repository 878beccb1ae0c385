// vtctrlh: writes the control-id header of one design page.
//   vtctrlh <design page> <header file>
// Text is measured on the kit's scratch display, so without a display Qt runs offscreen.

#include "tools/vtctrlh/DesignPage.h"

#include <cstdlib>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: vtctrlh <design page> <header file>\n";
        return 2;
    }
    if (!std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    return vtctrlh::run(argv[1], argv[2], std::cerr);
}
