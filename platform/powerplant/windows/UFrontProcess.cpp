/*
 * Answers which program holds the desktop's focus and asks the window manager to raise or restack
 * windows. IsFront relies on the oracle or on Qt's application state; the other functions each
 * open a short-lived X connection through ConnectDesktop and give none, false or 0 when there is
 * none. Windows of this program are told from others by process id.
 */
#include "UFrontProcess.h"

#include <unistd.h>

#include <QGuiApplication>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <vector>

#include "LWindow.h"
#include "QtXConnection.h"
#include "XDisplayLink.h"

namespace {
std::function<bool()>& Oracle() {
    static std::function<bool()> oracle;
    return oracle;
}

// A connection to the desktop's X server for one question, which comes only on the user's action;
// null on a native Wayland session or without a display.
std::unique_ptr<XDisplayLink> ConnectDesktop() {
    // The prefix also matches platform names such as wayland-egl. An X server may run beside a
    // Wayland session, so a successful connection alone would not tell the two apart.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) return nullptr;
    return XDisplayLink::Connect();
}
}  // namespace

bool UFrontProcess::IsFront() {
    if (Oracle()) {
        return Oracle()();
    }
    // Without an application object, or with one that has no GUI, the cast gives null and the
    // program does not count as front.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr &&
           QGuiApplication::applicationState() == Qt::ApplicationActive;
}

void UFrontProcess::SetOracle(std::function<bool()> inOracle) { Oracle() = std::move(inOracle); }

std::optional<UFrontProcess::SFrontWindow> UFrontProcess::OtherFrontWindow() {
    const std::unique_ptr<XDisplayLink> desktop = ConnectDesktop();
    if (!desktop) return std::nullopt;
    const std::optional<std::uint32_t> window = desktop->ActiveWindow();
    if (!window) return std::nullopt;
    const SFrontWindow front{*window, desktop->WindowProcess(*window).value_or(0)};
    // A window that names no process has pid 0, which never equals this program's, so it is
    // returned as another program's.
    if (front.pid == std::uint32_t(getpid())) return std::nullopt;
    return front;
}

bool UFrontProcess::Activate(const SFrontWindow& inWindow) {
    if (inWindow.window == 0) return false;
    const std::unique_ptr<XDisplayLink> desktop = ConnectDesktop();
    if (!desktop) return false;
    desktop->ActivateWindow(inWindow.window);
    desktop->Sync();
    // True means that the link reported no failure once synchronised, not that the window manager
    // did as asked.
    return !desktop->HasFailed();
}

bool UFrontProcess::ActivateOwn(const LWindow& inWindow) {
    return Activate(SFrontWindow{std::uint32_t(inWindow.GetWidget()->winId()), std::uint32_t(getpid())});
}

std::uint32_t UFrontProcess::OtherWindowAbove(const LWindow& inWindow) {
    const std::unique_ptr<XDisplayLink> desktop = ConnectDesktop();
    if (!desktop) return 0;
    const std::vector<std::uint32_t> stacking = desktop->ClientStacking();
    const auto own = std::find(stacking.begin(), stacking.end(), std::uint32_t(inWindow.GetWidget()->winId()));
    if (own == stacking.end()) return 0;
    // The search starts just past the own window and skips others of this program: with the list
    // own, palette (also own), B, C it finds B.
    const auto other = std::find_if(std::next(own), stacking.end(), [&desktop](std::uint32_t inAbove) {
        return desktop->WindowProcess(inAbove).value_or(0) != std::uint32_t(getpid());
    });
    return other != stacking.end() ? *other : 0;
}

bool UFrontProcess::PutBelow(const LWindow& inWindow, std::uint32_t inAbove) {
    if (inAbove == 0) return false;
    const std::unique_ptr<XDisplayLink> desktop = ConnectDesktop();
    if (!desktop) return false;
    // The window shown again is mapped through Qt's own connection: the window manager has it before the request.
    if (xcb_connection_t* qt = QtX::Connection())
        std::free(xcb_get_input_focus_reply(qt, xcb_get_input_focus(qt), nullptr));
    // This request travels on a second connection, and the X server keeps requests in order only
    // within one connection; hence the round trip on Qt's connection before it.
    desktop->RestackBelow(std::uint32_t(inWindow.GetWidget()->winId()), inAbove);
    desktop->Sync();
    return !desktop->HasFailed();
}
