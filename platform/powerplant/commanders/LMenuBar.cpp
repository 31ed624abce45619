/*
 * Builds menus from resources into plain structs and shows them through Qt menu bars. The
 * constructor reads titles, commands and keys; InstallIn then makes a Qt bar whose menus and
 * actions sit at the same indexes as the structs, which is how later changes find their actions.
 * Status flows from the target commander into the structs and on to Qt when a menu opens or before
 * a key is looked up. Choices flow back as commands through the event pump. Keys are matched
 * against the structs, not by Qt.
 */
#include "LMenuBar.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <algorithm>
#include <functional>

#include "BigEndian.h"
#include "EventPump.h"
#include "FrameworkMessages.h"
#include "LCommander.h"
#include "LException.h"
#include "LWindow.h"
#include "LWindowWidget.h"
#include "MacRoman.h"
#include "MenuKeys.h"
#include "UReanimator.h"

LMenuBar* LMenuBar::sMenuBar = nullptr;

namespace {

// Reads the compiled resources, checking every count against what is there.
struct Reader {
    // Held by reference, so the string has to outlive the reader.
    const std::string& bytes;
    std::size_t at = 0;
    const UInt8* Need(std::size_t n) {
        // Comparing with what is left, rather than adding n to at, cannot overflow, since at never
        // passes the size. A negative count read by a caller simply makes its loop run zero times.
        if (n > bytes.size() - at) Throw_(UReanimator::err_BadObjectStream);
        const auto* p = reinterpret_cast<const UInt8*>(bytes.data()) + at;
        at += n;
        return p;
    }
    UInt8 U8() { return *Need(1); }
    SInt16 I16() { return SInt16(BigEndian::Read16(Need(2))); }
    SInt32 I32() { return SInt32(BigEndian::Read32(Need(4))); }
    // A length byte followed by that many bytes, without a terminator.
    std::string PString() {
        const UInt8 length = U8();
        const UInt8* p = Need(length);
        return std::string(reinterpret_cast<const char*>(p), length);
    }
};

QString ToQString(const std::string& inBytes) { return QString::fromStdString(MacRoman::ToUtf8(inBytes)); }

// The key shows as text only: a real shortcut would take the key from the framework. A function key is
// the one a desktop user looks for, so it is the one shown.
QString ActionText(const std::string& inText, const SMenuItem& inItem) {
    // Qt shows what follows the tab as the shortcut column. An item "Save" with key 's' and shift
    // set becomes "Save", a tab and "Ctrl+Shift+S".
    QString text = ToQString(inText);
    if (inItem.functionKey != 0)
        return text + "\t" + QString::fromStdString(MenuKeys::FunctionKeyName(inItem.functionKey));
    if (inItem.key == 0) return text;
    return text + (inItem.shift ? QStringLiteral("\tCtrl+Shift+") : QStringLiteral("\tCtrl+")) +
           QChar(inItem.key).toUpper();
}

// Folds ASCII letters only; other Mac OS Roman bytes compare as they are.
UInt8 LowerCase(UInt8 inKey) { return inKey >= 'A' && inKey <= 'Z' ? UInt8(inKey - 'A' + 'a') : inKey; }

}  // namespace

// Each menu id listed in the bar must have its own resource; one missing menu fails the whole bar.
LMenuBar::LMenuBar(ResIDT inMBARid) {
    std::string bar;
    if (!UViewResources::GetResource(FourCC("MBAR"), inMBARid, bar)) {
        Throw_(resNotFound);
    }
    Reader barReader{bar};
    const SInt16 count = barReader.I16();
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
        // Runs after the items are read, because the extended entries refer to them by number.
        ReadExtendedKeys(menu);
        mMenus.push_back(std::move(menu));
    }
    // Set last, so a constructor that throws leaves the previous bar current.
    sMenuBar = this;
}

// The extended menu of the same id, where there is one: per entry the item (from 1), its modifiers and
// its function key.
void LMenuBar::ReadExtendedKeys(SMenu& ioMenu) {
    std::string bytes;
    // The extended resource is optional; without it the items keep their plain keys.
    if (!UViewResources::GetResource(FourCC("xmnu"), ioMenu.id, bytes)) return;
    Reader reader{bytes};
    const SInt16 count = reader.I16();
    for (SInt16 i = 0; i < count; ++i) {
        const SInt16 index = reader.I16();
        const UInt8 modifiers = reader.U8();
        const UInt8 functionKey = reader.U8();
        // Numbers start at 1, so a menu of five items accepts 1 to 5; anything else marks the
        // resource as malformed.
        if (index < 1 || index > SInt16(ioMenu.items.size())) Throw_(UReanimator::err_BadObjectStream);
        SMenuItem& item = ioMenu.items[std::size_t(index - 1)];
        item.shift = (modifiers & MenuKeys::kShiftModifier) != 0;
        item.functionKey = functionKey;
    }
}

LMenuBar::~LMenuBar() {
    // A bar that a later one replaced leaves the current pointer alone.
    if (sMenuBar == this) {
        sMenuBar = nullptr;
    }
}

CommandT LMenuBar::FindKeyCommand(const EventRecord& inKeyEvent) const {
    long menuChoice = 0;
    // The qualified name bypasses the virtual call, so a subclass's key rules are left out here.
    return LMenuBar::FindKeyCommand(inKeyEvent, menuChoice);
}

bool LMenuBar::IsMenuKey(const EventRecord& inKeyEvent) {
    return (inKeyEvent.modifiers & cmdKey) != 0 ||
           UInt8(inKeyEvent.message & charCodeMask) == MenuKeys::kFunctionKeyCharCode;
}

CommandT LMenuBar::FindKeyCommand(const EventRecord& inKeyEvent, long& outMenuChoice) const {
    outMenuChoice = 0;
    const UInt8 charCode = UInt8(inKeyEvent.message & charCodeMask);
    const bool shift = (inKeyEvent.modifiers & shiftKey) != 0;
    // Returns the first match in menu order and records where it was. Disabled items and those
    // without a command are passed over, so a later item with the same key can still be found.
    const auto find = [&](const std::function<bool(const SMenuItem&)>& inMatches) {
        for (const SMenu& menu : mMenus) {
            for (std::size_t i = 0; i < menu.items.size(); ++i) {
                const SMenuItem& item = menu.items[i];
                if (item.enabled && item.command != cmd_Nothing && inMatches(item)) {
                    // Item 3 of menu 129 gives 129 * 65536 + 3 = 8454147.
                    outMenuChoice = (long(menu.id) << 16) | long(i + 1);
                    return item.command;
                }
            }
        }
        return CommandT(cmd_Nothing);
    };
    // Function keys share one character code, so the virtual key in the next byte of the message
    // tells them apart. Modifiers play no part in this match.
    if (charCode == MenuKeys::kFunctionKeyCharCode) {
        const auto virtualKey = UInt8((inKeyEvent.message & keyCodeMask) >> 8);
        return find([virtualKey](const SMenuItem& item) { return item.functionKey == virtualKey; });
    }
    if (!(inKeyEvent.modifiers & cmdKey)) {
        return cmd_Nothing;
    }
    const UInt8 key = LowerCase(charCode);
    const auto withKey = [key](const SMenuItem& item) { return item.key != 0 && LowerCase(item.key) == key; };
    // An item of the key with Shift as pressed comes first; with Shift and none of its own, the plain item.
    const CommandT exact = find([&](const SMenuItem& item) { return withKey(item) && item.shift == shift; });
    // With Shift held and only a plain S item enabled, the second search finds that item. Without
    // Shift the search ends here, so a Shift item is not chosen by the bare key.
    if (exact != cmd_Nothing || !shift) return exact;
    return find([&](const SMenuItem& item) { return withKey(item) && !item.shift; });
}

// Changes the struct alone, which is what key lookup reads. For an item with a command, the next
// UpdateMenu replaces the value with the target's answer. An unknown menu or item number is
// ignored.
void LMenuBar::MenuAble(ResIDT inMenuID, SInt16 inItem, bool inEnabled) {
    for (SMenu& menu : mMenus) {
        if (menu.id == inMenuID && inItem >= 1 && inItem <= SInt16(menu.items.size())) {
            menu.items[std::size_t(inItem - 1)].enabled = inEnabled;
        }
    }
}

// Relies on InstallIn adding exactly one Qt action per item, separators included. An item added to
// one side only would shift the later indexes.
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
            // Separators carry cmd_Nothing, so that command is refused rather than renaming them
            // all.
            if (item.command != inCommand || inCommand == cmd_Nothing) continue;
            item.text = inText;
            found = true;
            // The struct changes before the label is built, and the label keeps the item's key
            // text.
            for (QAction* action : ActionsOf(i, j)) action->setText(ActionText(inText, item));
        }
    }
    return found;
}

void LMenuBar::UpdateMenus() {
    for (std::size_t i = 0; i < mMenus.size(); ++i) {
        UpdateMenu(i);
    }
}

void LMenuBar::UpdateMenu(std::size_t inIndex) {
    SMenu& menu = mMenus[inIndex];
    LCommander* target = LCommander::GetTarget();
    for (std::size_t j = 0; j < menu.items.size(); ++j) {
        SMenuItem& item = menu.items[j];
        if (item.command == cmd_Nothing || item.text == "-") {
            continue;
        }
        // These defaults stand when there is no target or it leaves them untouched: the item is
        // then disabled and unmarked.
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
            // A Pascal string with its length in the first byte; zero means the target gave no
            // name and the label stays. A given name goes to Qt only, so item.text keeps its old
            // value and a bar installed later starts from that.
            if (name[0] != 0) {
                action->setText(ActionText(std::string(reinterpret_cast<const char*>(name + 1), name[0]), item));
            }
        }
    }
}

std::vector<QString> LMenuBar::WithMnemonics(const std::vector<QString>& inTitles) {
    std::vector<QString> marked;
    QString taken;
    for (QString text : inTitles) {
        // Qt reads a single ampersand as the mnemonic mark, so those in the title are doubled
        // before ours is inserted.
        text.replace(QLatin1Char('&'), QStringLiteral("&&"));
        // Letters are compared in lower case across all titles so far. "File", "Edit" and "Format"
        // give F, E and o: the F of "Format" is taken, it has no second word, and the next free
        // letter is o.
        const auto free = [&](qsizetype at) { return text[at].isLetter() && !taken.contains(text[at].toLower()); };
        qsizetype chosen = -1;
        for (qsizetype at = 0; at < text.size() && chosen < 0; ++at) {
            if ((at == 0 || text[at - 1] == QLatin1Char(' ')) && free(at)) chosen = at;
        }
        for (qsizetype at = 0; at < text.size() && chosen < 0; ++at) {
            if (free(at)) chosen = at;
        }
        // A title whose letters are all taken, or that has none, goes in without a mnemonic.
        if (chosen >= 0) {
            taken += text[chosen].toLower();
            text.insert(chosen, QLatin1Char('&'));
        }
        marked.push_back(text);
    }
    return marked;
}

void LMenuBar::InstallIn(LWindow* inWindow) {
    // The cast is unchecked: the window's widget must exist and be an LWindowWidget.
    auto* widget = static_cast<LWindowWidget*>(inWindow->GetWidget());
    auto* qtBar = new QMenuBar;
    // Drops the entries of bars Qt has deleted, so the list does not grow as windows come and go.
    mQtBars.erase(std::remove_if(mQtBars.begin(), mQtBars.end(), [](const auto& bar) { return bar.isNull(); }),
                  mQtBars.end());
    mQtBars.emplace_back(qtBar);
    std::vector<QString> titles;
    for (const SMenu& menu : mMenus) titles.push_back(ToQString(menu.title));
    titles = WithMnemonics(titles);
    for (std::size_t i = 0; i < mMenus.size(); ++i) {
        const SMenu& menu = mMenus[i];
        QMenu* qtMenu = qtBar->addMenu(titles[i]);
        for (const SMenuItem& item : menu.items) {
            // The rfind from position 0 tests only the start of the text, so "(-" followed by
            // anything also makes a separator.
            if (item.text == "-" || item.text.rfind("(-", 0) == 0) {
                qtMenu->addSeparator();
                continue;
            }
            QAction* action = qtMenu->addAction(ActionText(item.text, item));
            // Copied, so the action does not depend on the item struct later.
            const CommandT command = item.command;
            QObject::connect(action, &QAction::triggered, [command] {
                // Posted instead of run inside Qt's signal; the target is looked up when the call
                // runs, so it is the one on duty then.
                UEventPump::PostFrameworkCall([command] {
                    if (LCommander* target = LCommander::GetTarget()) {
                        target->ProcessCommand(command, nullptr);
                    }
                });
            });
        }
        // Captures this and the menu's index, so the LMenuBar must outlive the Qt bars that can
        // still open, and mMenus must keep its order.
        QObject::connect(qtMenu, &QMenu::aboutToShow,
                         [this, i] { UEventPump::RunGuarded([this, i] { UpdateMenu(i); }); });
    }
    // F10 opens the first menu, as in the desktop's other programs; no item of ours takes it.
    auto* openMenus = new QShortcut(QKeySequence(Qt::Key_F10), qtBar, nullptr, nullptr, Qt::WindowShortcut);
    QObject::connect(openMenus, &QShortcut::activated, qtBar, [qtBar] {
        if (!qtBar->actions().isEmpty()) qtBar->setActiveAction(qtBar->actions().first());
    });
    widget->SetMenuBar(qtBar);
}
