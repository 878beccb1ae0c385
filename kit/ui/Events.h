#pragma once
// Event records exchanged between the kit and the domain code, without Qt: command events, window
// messages for handleMessage hooks, and zEvH, the base of everything that receives kit events.

#include <cstdint>

namespace kit {

// A kit window's handle: process id × 2^20 + serial; 0 is no window. Reachable from other
// processes of the family.
using WindowId = std::uint64_t;

struct Point {
    int x = 0;
    int y = 0;
};

// Base of kit events.
struct Event {
    virtual ~Event() = default;
};

// A command: menu and control commands, and queries a handler answers in valueA or result.
struct CommandEvent : Event {
    CommandEvent() = default;
    CommandEvent(std::uint16_t id, std::uint16_t code = 0, int valueA = 0, int valueB = 0)
        : valueA(valueA), id(id), code(code), valueB(valueB) {}

    int valueA = 0;
    std::uint16_t id = 0;
    std::uint16_t code = 0;
    int valueB = 0;
    int result = 0;
};

// A window message for handleMessage hooks.
struct Message : Event {
    Message() = default;
    Message(unsigned msg, std::uintptr_t wParam = 0, std::intptr_t lParam = 0)
        : msg(msg), wParam(wParam), lParam(lParam) {}

    unsigned msg = 0;
    std::uintptr_t wParam = 0;
    std::intptr_t lParam = 0;
    std::intptr_t result = 0;
};

// Message numbers the kit produces (their Win32 values).
namespace msg {
inline constexpr unsigned Close = 16;
inline constexpr unsigned EraseBackground = 20;
inline constexpr unsigned EndSession = 22;
inline constexpr unsigned SettingChange = 26;
inline constexpr unsigned CopyData = 74;
inline constexpr unsigned SysCommand = 274;
inline constexpr unsigned VScroll = 277;
inline constexpr unsigned MButtonDown = 519;
inline constexpr unsigned MButtonUp = 520;
inline constexpr unsigned MButtonDoubleClick = 521;
inline constexpr unsigned MouseWheel = 522;
// First id of registered message names.
inline constexpr unsigned FirstRegistered = 0xC000;
// wParam of SysCommand: close.
inline constexpr std::uintptr_t ScClose = 0xF060;
// wParam of VScroll from list-box spinners.
inline constexpr std::uintptr_t ScrollUp = 0;
inline constexpr std::uintptr_t ScrollDown = 1;
} // namespace msg

} // namespace kit

// Base of everything that receives kit events.
class zEvH {
public:
    virtual ~zEvH() = default;
    virtual int handleEvent(kit::Event&) { return 0; }
};
