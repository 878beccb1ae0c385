#pragma once
// Small value types of the GUI kit: rectangles in the Win32 manner (right and bottom exclusive),
// sizes and colours {red, green, blue, kind}.

#include "kit/ui/Events.h"

#include <algorithm>
#include <cstdint>

namespace kit::gui {

using kit::Point;

struct Size {
    int width = 0;
    int height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool isEmpty() const { return right <= left || bottom <= top; }
    bool contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    bool intersects(const Rect& o) const
    {
        return std::max(left, o.left) < std::min(right, o.right) && std::max(top, o.top) < std::min(bottom, o.bottom);
    }
    static Rect fromSize(int x, int y, int w, int h) { return Rect{x, y, x + w, y + h}; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// A colour: kind 0 plain RGB, 1 a palette index, 2 palette-relative (kept for the domain code's
// conversions; drawing uses red, green and blue).
struct Color {
    std::uint8_t red = 0, green = 0, blue = 0, kind = 0;
    static constexpr Color rgb(int r, int g, int b)
    {
        return Color{static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b), 0};
    }
    // From a Win32 colour value 0x00BBGGRR.
    static constexpr Color fromColorRef(std::uint32_t v)
    {
        return rgb(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
    }
    constexpr std::uint32_t colorRef() const { return red | (green << 8) | (blue << 16); }
    friend bool operator==(const Color&, const Color&) = default;
};

namespace colors {
inline constexpr Color Black = Color::rgb(0, 0, 0);
inline constexpr Color White = Color::rgb(255, 255, 255);
inline constexpr Color Grey = Color::rgb(128, 128, 128);
inline constexpr Color LightGrey = Color::rgb(192, 192, 192);
inline constexpr Color ButtonFace = Color::rgb(240, 240, 240);
inline constexpr Color Window = Color::rgb(255, 255, 255);
inline constexpr Color InfoBackground = Color::rgb(255, 255, 225);
} // namespace colors

// Mouse buttons of onMouseDown / onMouseUp.
enum MouseButton { LeftButton = 1, RightButton = 2, MiddleButton = 4 };
// Modifier bits of key events.
enum KeyModifier : unsigned { ShiftKey = 1, ControlKey = 2, AltKey = 4 };

// Win32 virtual-key codes of the keys the program handles.
namespace vk {
inline constexpr int Back = 8, Tab = 9, Return = 13, Shift = 16, Control = 17, Menu = 18, Escape = 27, Space = 32,
                     Prior = 33, Next = 34, End = 35, Home = 36, Left = 37, Up = 38, Right = 39, Down = 40,
                     Insert = 45, Delete = 46, F1 = 112;
// A typed character that has no key code of its own (punctuation, letters outside A to Z): it is
// never taken for one of the keys above nor for an edit command code.
inline constexpr int Packet = 0xE7;
}

} // namespace kit::gui
