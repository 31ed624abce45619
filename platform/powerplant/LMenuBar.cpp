/*
 * Builds a menu model from big-endian MBAR and MENU resources, shows it in Qt menu bars, and
 * routes choices to the current target commander. The constructor parses the resources, and
 * InstallIn then builds one Qt bar per window from that model. Afterwards the model and the
 * installed bars are matched purely by position, which is how SetCommandText and UpdateMenu find
 * the Qt actions to change. Command keys are looked up in the model and never reach Qt, so the
 * enabled flags set by UpdateMenu decide which keys work.
 */
#include "LMenuBar.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <algorithm>

#include "BigEndian.h"
#include "EventPump.h"
#include "FrameworkMessages.h"
#include "LCommander.h"
#include "LException.h"
#include "LWindow.h"
#include "LWindowWidget.h"
#include "MacRoman.h"
#include "UReanimator.h"

LMenuBar* LMenuBar::sMenuBar = nullptr;

namespace {

// Reads the compiled resources, checking every count against what is there.
struct Reader {
    const std::string& bytes;
    std::size_t at = 0;
    // The position never passes the end of the bytes, so the subtraction cannot wrap. Comparing
    // against the remainder also avoids an overflow that adding the count to the position could
    // cause. The returned pointer refers into the caller's string, which must outlive the reader.
    const UInt8* Need(std::size_t n) {
        if (n > bytes.size() - at) Throw_(UReanimator::err_BadObjectStream);
        const auto* p = reinterpret_cast<const UInt8*>(bytes.data()) + at;
        at += n;
        return p;
    }
    UInt8 U8() { return *Need(1); }
    SInt16 I16() { return SInt16(BigEndian::Read16(Need(2))); }
    SInt32 I32() { return SInt32(BigEndian::Read32(Need(4))); }
    std::string PString() {
        const UInt8 length = U8();
        const UInt8* p = Need(length);
        return std::string(reinterpret_cast<const char*>(p), length);
    }
};

QString ToQString(const std::string& inBytes) { return QString::fromStdString(MacRoman::ToUtf8(inBytes)); }

// The key shows as text only: a real shortcut would take the key from the framework.
QString ActionText(const std::string& inText, UInt8 inKey) {
    return ToQString(inText) + (inKey != 0 ? QStringLiteral("\tCtrl+") + QChar(inKey).toUpper() : QString());
}

UInt8 LowerCase(UInt8 inKey) { return inKey >= 'A' && inKey <= 'Z' ? UInt8(inKey - 'A' + 'a') : inKey; }

}  // namespace

LMenuBar::LMenuBar(ResIDT inMBARid) {
    std::string bar;
    if (!UViewResources::GetResource(FourCC("MBAR"), inMBARid, bar)) {
        Throw_(resNotFound);
    }
    Reader barReader{bar};
    const SInt16 count = barReader.I16();
    // A zero or negative count gives no menus, while a count larger than the data makes the reader
    // throw.
    for (SInt16 i = 0; i < count; ++i) {
        const ResIDT id = barReader.I16();
        std::string bytes;
        if (!UViewResources::GetResource(FourCC("MENU"), id, bytes)) {
            Throw_(resNotFound);
        }
        Reader menuReader{bytes};
        SMenu menu;
        menu.id = id;
        menu.title = menuReader.PString();
        const SInt16 items = menuReader.I16();
        for (SInt16 j = 0; j < items; ++j) {
            SMenuItem item;
            item.text = menuReader.PString();
            item.command = menuReader.I32();
            item.key = menuReader.U8();
            item.enabled = menuReader.U8() != 0;
            menu.items.push_back(item);
        }
        mMenus.push_back(std::move(menu));
    }
    // Set last, so a constructor that throws on a missing or short resource leaves the previous
    // bar current.
    sMenuBar = this;
}

LMenuBar::~LMenuBar() {
    if (sMenuBar == this) {
        sMenuBar = nullptr;
    }
}

CommandT LMenuBar::FindKeyCommand(const EventRecord& inKeyEvent) const {
    long menuChoice = 0;
    return LMenuBar::FindKeyCommand(inKeyEvent, menuChoice);
}

CommandT LMenuBar::FindKeyCommand(const EventRecord& inKeyEvent, long& outMenuChoice) const {
    outMenuChoice = 0;
    if (!(inKeyEvent.modifiers & cmdKey)) {
        return cmd_Nothing;
    }
    // Both sides are lowered for ASCII letters only, so 'S' and 's' match the same item.
    const UInt8 key = LowerCase(UInt8(inKeyEvent.message & charCodeMask));
    for (const SMenu& menu : mMenus) {
        for (std::size_t i = 0; i < menu.items.size(); ++i) {
            const SMenuItem& item = menu.items[i];
            if (item.key != 0 && LowerCase(item.key) == key && item.enabled && item.command != cmd_Nothing) {
                // The choice packs the menu id in the high word and the one-based item number in
                // the low word: menu 128, item 3 gives 128 * 65536 + 3 = 8388611.
                outMenuChoice = (long(menu.id) << 16) | long(i + 1);
                return item.command;
            }
        }
    }
    return cmd_Nothing;
}

// Items count from 1, and an unknown menu or an item out of range is ignored. This changes the
// flag FindKeyCommand reads; for an item with a command, the next UpdateMenu replaces it with the
// target's answer.
void LMenuBar::MenuAble(ResIDT inMenuID, SInt16 inItem, bool inEnabled) {
    for (SMenu& menu : mMenus) {
        if (menu.id == inMenuID && inItem >= 1 && inItem <= SInt16(menu.items.size())) {
            menu.items[std::size_t(inItem - 1)].enabled = inEnabled;
        }
    }
}

// The same indexes serve the model and Qt because InstallIn adds exactly one action for each menu
// and item, separators included. Skipping an item there would shift every later one here. Bars
// that Qt has already destroyed read as null and are passed over.
std::vector<QAction*> LMenuBar::ActionsOf(std::size_t inMenu, std::size_t inItem) const {
    std::vector<QAction*> actions;
    for (const QPointer<QMenuBar>& bar : mQtBars) {
        if (bar.isNull() || inMenu >= std::size_t(bar->actions().size())) continue;
        const QMenu* qtMenu = bar->actions()[int(inMenu)]->menu();
        if (qtMenu != nullptr && inItem < std::size_t(qtMenu->actions().size())) {
            actions.push_back(qtMenu->actions()[int(inItem)]);
        }
    }
    return actions;
}

bool LMenuBar::SetCommandText(CommandT inCommand, const std::string& inText) {
    bool found = false;
    for (std::size_t i = 0; i < mMenus.size(); ++i) {
        for (std::size_t j = 0; j < mMenus[i].items.size(); ++j) {
            SMenuItem& item = mMenus[i].items[j];
            if (item.command != inCommand || inCommand == cmd_Nothing) continue;
            item.text = inText;
            found = true;
            for (QAction* action : ActionsOf(i, j)) action->setText(ActionText(inText, item.key));
        }
    }
    return found;
}

void LMenuBar::UpdateMenus() {
    for (std::size_t i = 0; i < mMenus.size(); ++i) {
        UpdateMenu(i);
    }
}

// Asks the current target about each command and copies the answer to the model and to the action
// in every live bar. With no target the defaults stand, so the commands are disabled and unmarked.
void LMenuBar::UpdateMenu(std::size_t inIndex) {
    SMenu& menu = mMenus[inIndex];
    LCommander* target = LCommander::GetTarget();
    for (std::size_t j = 0; j < menu.items.size(); ++j) {
        SMenuItem& item = menu.items[j];
        if (item.command == cmd_Nothing || item.text == "-") {
            continue;
        }
        Boolean enabled = false, usesMark = false;
        UInt16 mark = noMark;
        Str255 name = {0};
        if (target != nullptr) {
            target->ProcessCommandStatus(item.command, enabled, usesMark, mark, name);
        }
        item.enabled = enabled;
        for (QAction* action : ActionsOf(inIndex, j)) {
            action->setEnabled(enabled);
            action->setCheckable(usesMark);
            action->setChecked(usesMark && mark == checkMark);
            // The name is a Pascal string with its length in byte 0. An empty one means the target
            // gave no text, so the action keeps what it shows.
            if (name[0] != 0) {
                action->setText(ActionText(std::string(reinterpret_cast<const char*>(name + 1), name[0]), item.key));
            }
        }
    }
}

void LMenuBar::InstallIn(LWindow* inWindow) {
    auto* widget = static_cast<LWindowWidget*>(inWindow->GetWidget());
    auto* qtBar = new QMenuBar;
    // Bars die with their windows, so their null pointers are dropped here before the list grows.
    mQtBars.erase(std::remove_if(mQtBars.begin(), mQtBars.end(), [](const auto& bar) { return bar.isNull(); }),
                  mQtBars.end());
    mQtBars.emplace_back(qtBar);
    for (std::size_t i = 0; i < mMenus.size(); ++i) {
        const SMenu& menu = mMenus[i];
        QMenu* qtMenu = qtBar->addMenu(ToQString(menu.title));
        for (const SMenuItem& item : menu.items) {
            if (item.text == "-" || item.text.rfind("(-", 0) == 0) {
                qtMenu->addSeparator();
                continue;
            }
            QAction* action = qtMenu->addAction(ActionText(item.text, item.key));
            const CommandT command = item.command;
            // The command is copied because the action outlives this loop. The target is looked up
            // when the posted call runs, not at the click, so a target that changes in between
            // gets the command.
            QObject::connect(action, &QAction::triggered, [command] {
                UEventPump::PostFrameworkCall([command] {
                    if (LCommander* target = LCommander::GetTarget()) {
                        target->ProcessCommand(command, nullptr);
                    }
                });
            });
        }
        // The status is refreshed just before the menu opens. The handler keeps this object's
        // address, so the object must still exist whenever an installed menu opens.
        QObject::connect(qtMenu, &QMenu::aboutToShow,
                         [this, i] { UEventPump::RunGuarded([this, i] { UpdateMenu(i); }); });
    }
    widget->SetMenuBar(qtBar);
}
