// Whether this program is the front process (its windows have the desktop's
// focus), and on an X display which other program's window is in front and
// bringing that window back. Injectable for tests.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

class LWindow;

namespace UFrontProcess {

bool IsFront();
// nullptr returns to Qt's application state.
void SetOracle(std::function<bool()> inOracle);

// A window of the desktop and the process that owns it (0 when the window does not say).
struct SFrontWindow {
    std::uint32_t window = 0;
    std::uint32_t pid = 0;
};

// The active window when it belongs to another program; none without an X
// display (a native Wayland session gives no program another's window).
std::optional<SFrontWindow> OtherFrontWindow();
// Asks the window manager to bring the window forward; false without an X display.
bool Activate(const SFrontWindow& inWindow);
// The same for one of this program's windows: the window manager is asked as by a pager, which it honours
// although another program holds the focus.
bool ActivateOwn(const LWindow& inWindow);
// The nearest window of another program that the window manager stacks above one of this program's windows;
// 0 when there is none or no X display.
std::uint32_t OtherWindowAbove(const LWindow& inWindow);
// Asks the window manager, as a pager does, to put one of this program's windows back right below that window;
// false without an X display.
bool PutBelow(const LWindow& inWindow, std::uint32_t inAbove);

}  // namespace UFrontProcess
