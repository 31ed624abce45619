// The desktop's windows as one front-to-back list: selecting, the front
// regular window, modality, and deactivating every window around a system
// dialog or while the application is in the background.
#pragma once

#include <functional>

class LWindow;

class UDesktop {
public:
    static void SelectDeskWindow(LWindow* inWindow);
    static LWindow* FetchTopRegular();
    static bool FrontWindowIsModal();

    // Deactivate the visible windows (nesting is counted) and bring them back.
    static void Deactivate();
    static void Activate();
    static bool IsDeactivated() { return sDeactivateCount > 0; }

    // Called after every window was deactivated or before they are activated again
    // (the application's own desktop hooks).
    static void SetDesktopHooks(std::function<void()> inDeactivated, std::function<void()> inActivated);

private:
    static int sDeactivateCount;
};

// Deactivates the desktop while it lives.
class StDesktopDeactivator {
public:
    StDesktopDeactivator() { UDesktop::Deactivate(); }
    ~StDesktopDeactivator() { UDesktop::Activate(); }
    StDesktopDeactivator(const StDesktopDeactivator&) = delete;
    StDesktopDeactivator& operator=(const StDesktopDeactivator&) = delete;
};
