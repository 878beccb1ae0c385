#pragma once
// Driving the tax calculation's dialogs through their probes: typing into a control, OK and Avbryt
// clicked with the mouse, and the amount a number control shows.

#include "kit/ui/Gateway.h"

#include <string>

namespace taxtest {

// Replaces the text of the control with what is typed; the focus stays there.
inline void enter(kit::DialogProbe& p, int id, const char* text)
{
    p.focus(id);
    p.key("Ctrl+A");
    p.type(text);
}

// A click on OK (or Avbryt) takes the focus first, as the mouse does.
inline void ok(kit::DialogProbe& p)
{
    p.focus(1);
    p.press(1);
}
inline void cancel(kit::DialogProbe& p)
{
    p.focus(2);
    p.press(2);
}

// The amount a number control shows, without its group separators.
inline double shown(kit::DialogProbe& p, int id)
{
    const RWCString text = p.text(id);
    std::string digits;
    for (char c : text.str())
        if ((c >= '0' && c <= '9') || c == '-')
            digits += c;
    return digits.empty() ? 0 : std::stod(digits);
}

} // namespace taxtest
