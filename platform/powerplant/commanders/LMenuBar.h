// Menus from menu resources ('MBAR' lists 'MENU' ids), shown as a Qt menu bar
// in a window. Choices arrive as commands on the commander chain, inside a
// framework step; command status is asked when a menu opens. Key equivalents
// are found from key events (FindKeyCommand), Shift and function keys from
// the extended menu resource ('xmnu'); items only show "Ctrl+X" as text, so
// that Qt never takes the key from the framework.
#pragma once

#include <QPointer>
#include <QString>
#include <string>
#include <vector>

#include "Events.h"
#include "FrameworkMessages.h"

class LWindow;
class QAction;
class QMenuBar;

struct SMenuItem {
    std::string text;  // Mac OS Roman; "-" a separator
    CommandT command = cmd_Nothing;
    UInt8 key = 0;          // the key equivalent, 0 none
    bool shift = false;     // the key equivalent is with Shift
    UInt8 functionKey = 0;  // the virtual key of a function key that chooses it too, 0 none
    bool enabled = true;
};

struct SMenu {
    ResIDT id = 0;
    std::string title;
    std::vector<SMenuItem> items;
};

class LMenuBar {
public:
    explicit LMenuBar(ResIDT inMBARid);  // throws resNotFound for a missing bar
    virtual ~LMenuBar();
    LMenuBar(const LMenuBar&) = delete;
    LMenuBar& operator=(const LMenuBar&) = delete;

    static LMenuBar* GetCurrentMenuBar() { return sMenuBar; }

    // A key event the menus may take: with the Command key, or a function key.
    static bool IsMenuKey(const EventRecord& inKeyEvent);
    // The command of a Command-key or function-key event by the items' keys alone, cmd_Nothing when no enabled item has
    // that key.
    CommandT FindKeyCommand(const EventRecord& inKeyEvent) const;
    // What the dispatcher asks, so that a subclass's own key rules apply. outMenuChoice: the menu id in the
    // upper half, the item (from 1) in the lower; 0 when nothing was chosen.
    virtual CommandT FindKeyCommand(const EventRecord& inKeyEvent, long& outMenuChoice) const;
    // Asks the target for the status of every item (enabled, mark, text), as before a menu opens.
    void UpdateMenus();
    const std::vector<SMenu>& GetMenus() const { return mMenus; }
    // Shows the bar at the top of a window's widget (the window's content moves below it).
    void InstallIn(LWindow* inWindow);
    // 1-based menu and item, as the menu manager counts.
    void MenuAble(ResIDT inMenuID, SInt16 inItem, bool inEnabled);
    // The titles as the bar shows them, each with a letter underlined for Alt as menus on a Linux desktop have:
    // the first letter of a word not taken by a title before it, else any letter not taken. They read as given.
    static std::vector<QString> WithMnemonics(const std::vector<QString>& inTitles);
    // A new text (Mac OS Roman) for every item of the command, shown at once in every window's bar and in
    // bars installed later; false when no item has it.
    bool SetCommandText(CommandT inCommand, const std::string& inText);

private:
    void ReadExtendedKeys(SMenu& ioMenu);
    void UpdateMenu(std::size_t inIndex);
    void Rebuild();
    // The Qt action of an item in every window's bar that is still there.
    std::vector<QAction*> ActionsOf(std::size_t inMenu, std::size_t inItem) const;
    std::vector<SMenu> mMenus;
    std::vector<bool> mChecked;  // per item, in menu order
    // One bar per window it was installed in; a window that closes takes its bar with it.
    std::vector<QPointer<QMenuBar>> mQtBars;
    static LMenuBar* sMenuBar;
};
