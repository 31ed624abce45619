/*
 * Keeps a count of nested deactivations and passes activation on to the windows in LWindow's list.
 * Only the outermost Deactivate and its matching Activate touch the windows and run the hooks, so
 * calls must pair up.
 */
#include "UDesktop.h"

#include <utility>

#include "LWindow.h"

int UDesktop::sDeactivateCount = 0;

namespace {

struct DesktopHooks {
    std::function<void()> deactivated;
    std::function<void()> activated;
};

// Built on first use, so hooks can be set before this file's own statics are initialised.
DesktopHooks& Hooks() {
    static DesktopHooks hooks;
    return hooks;
}

}  // namespace

void UDesktop::SelectDeskWindow(LWindow* inWindow) {
    if (inWindow != nullptr) inWindow->Select();
}

LWindow* UDesktop::FetchTopRegular() { return LWindow::FetchTopRegular(); }

bool UDesktop::FrontWindowIsModal() {
    for (LWindow* window : LWindow::GetWindowList()) {
        // The first visible window decides alone; with none visible the answer is false.
        if (window->IsVisible()) return window->HasAttribute(windAttr_Modal);
    }
    return false;
}

void UDesktop::Deactivate() {
    if (sDeactivateCount++ > 0) return;
    for (LWindow* window : LWindow::GetWindowList()) {
        if (window->IsVisible()) window->Deactivate();
    }
    if (Hooks().deactivated) Hooks().deactivated();
}

void UDesktop::Activate() {
    // After two Deactivate calls the first Activate goes 2 to 1 and stops; the second reaches 0
    // and goes on. A surplus call leaves the count at 0.
    if (sDeactivateCount == 0 || --sDeactivateCount > 0) return;
    if (Hooks().activated) Hooks().activated();
    // The front visible window becomes active again; the others stay inactive.
    for (LWindow* window : LWindow::GetWindowList()) {
        if (window->IsVisible()) {
            window->Activate();
            break;
        }
    }
}

void UDesktop::SetDesktopHooks(std::function<void()> inDeactivated, std::function<void()> inActivated) {
    Hooks().deactivated = std::move(inDeactivated);
    Hooks().activated = std::move(inActivated);
}
