// The application's menu beside the desktop's clock: the items of menu
// resource 6000 (projector, dashboard, keyboard) as a tray icon's menu.
// A chosen item reaches the application inside a framework step; the
// application keeps the check marks in step with the projector.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ToolboxTypes.h"

class QMenu;
class QSystemTrayIcon;

class CCorvaneTrayMenu {
public:
    using Handler = std::function<OSStatus(CommandT inCommand)>;

    struct SItem {
        std::string text;  // Mac OS Roman
        CommandT command = 0;
        bool marked = false;
    };

    // The menu of the resource with the handler for its commands. Without a
    // system tray (or with inShowIcon false) the menu is kept but not shown.
    // Throws resNotFound for a missing menu resource.
    CCorvaneTrayMenu(ResIDT inMenuID, Handler inHandler, bool inShowIcon);
    ~CCorvaneTrayMenu();
    CCorvaneTrayMenu(const CCorvaneTrayMenu&) = delete;
    CCorvaneTrayMenu& operator=(const CCorvaneTrayMenu&) = delete;

    // Whether the desktop shows the icon (no tray: -2802 in the system's terms).
    bool IsShown() const { return mIcon != nullptr; }
    const std::vector<SItem>& GetItems() const { return mItems; }
    // Check mark 18 or none, by command.
    void SetCommandMark(CommandT inCommand, bool inMarked);
    bool IsMarked(CommandT inCommand) const;
    // The item's choice as the user makes it, already on the framework side.
    OSStatus Choose(CommandT inCommand);

private:
    std::vector<SItem> mItems;
    Handler mHandler;
    std::unique_ptr<QMenu> mMenu;
    QSystemTrayIcon* mIcon = nullptr;
};
