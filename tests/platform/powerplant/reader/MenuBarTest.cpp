/*
 * Checks how a menu bar built from menu resource 128 turns keys and choices into commands, and how
 * it shows their state in Qt's menus. A key or a triggered item passes through the application's
 * event handling and reaches the target commander, where a recording commander notes it. In the
 * other direction, UpdateMenus asks that target for each command's status and carries it to the
 * bar of every window the menus are installed in. The views folder has to be set before a bar is
 * built, and a target has to be chosen before commands or status mean anything.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include "LApplication.h"
#include "LMenuBar.h"
#include "LWindow.h"
#include "UReanimator.h"

namespace {

// Qt allows one application object per process, so one that already exists is reused. QApplication
// keeps references to argc and argv, which is why they are static.
QApplication& MenuApp() {
    static int argc = 1;
    static char name[] = "powerplant_reader_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = QApplication::instance() != nullptr ? qApp : new QApplication(argc, argv);
    return *app;
}

// Obeys New and Show Grid (checked); Close is disabled.
struct Doc : LCommander {
    using LCommander::LCommander;
    // Close is recorded too, although its status is disabled: a Close that slipped past the status
    // check would show up in the list and fail the test.
    bool ObeyCommand(CommandT cmd, void* p) override {
        if (cmd == cmd_New || cmd == 1600 || cmd == cmd_Close) {
            obeyed.push_back(cmd);
            return true;
        }
        return LCommander::ObeyCommand(cmd, p);
    }
    // The mark is filled in for both commands, but usesMark is true for 1600 alone, so New stays
    // unchecked. Close answers here without asking the base class, which keeps it disabled
    // whatever the commanders above would say.
    void FindCommandStatus(CommandT cmd, Boolean& enabled, Boolean& usesMark, UInt16& mark, Str255 name) override {
        if (cmd == cmd_New || cmd == 1600) {
            enabled = true;
            usesMark = cmd == 1600;
            mark = checkMark;
            return;
        }
        if (cmd == cmd_Close) {
            enabled = false;
            return;
        }
        LCommander::FindCommandStatus(cmd, enabled, usesMark, mark, name);
    }
    std::vector<CommandT> obeyed;
};

}  // namespace

TEST(MenuBar, KeyEquivalentsAndChoicesBecomeCommandsOfTheTarget) {
    MenuApp();
    UViewResources::SetFolder(READER_VIEWS);
    LApplication app;
    // With no sleep time, the fixed number of event passes below need not wait for input.
    app.SetSleepTime(0);
    LMenuBar menus(128);
    ASSERT_EQ(menus.GetMenus().size(), 1u);
    EXPECT_EQ(menus.GetMenus()[0].items.size(), 4u);

    // The title is a Pascal string, its length first. The literal is split because D is a hex
    // digit and would otherwise be read as part of the \x03 escape.
    auto* window = new LWindow(&app, Rect{100, 100, 200, 300},
                               reinterpret_cast<const unsigned char*>("\x03"
                                                                      "Doc"));
    menus.InstallIn(window);
    Rect bounds;
    window->GetGlobalBounds(bounds);
    EXPECT_EQ(bounds, (Rect{100, 100, 200, 300}));  // the content stays where it was asked for
    auto* doc = new Doc(window);
    window->Show();
    window->Select();
    LCommander::SwitchTarget(doc);

    for (auto [key, text] : {std::pair{Qt::Key_N, "n"}, std::pair{Qt::Key_W, "w"}}) {
        QKeyEvent e(QEvent::KeyPress, key, Qt::ControlModifier, QString::fromLatin1(text));
        QCoreApplication::sendEvent(window->GetWidget(), &e);
    }
    // Both keys are sent before the passes run, so Command-W has had its turn as well when the
    // list is compared.
    for (int i = 0; i < 4; ++i) app.ProcessNextEvent();
    EXPECT_EQ(doc->obeyed, std::vector<CommandT>{cmd_New});  // Close is disabled

    auto* bar = window->GetWidget()->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    QMenu* file = bar->actions()[0]->menu();
    // The items are New, a separator, Close and Show Grid, at indices 0 to 3; the status of the
    // last two is read straight from Qt's actions.
    menus.UpdateMenus();
    EXPECT_FALSE(file->actions()[2]->isEnabled());
    EXPECT_TRUE(file->actions()[3]->isChecked());
    file->actions()[3]->trigger();
    EXPECT_EQ(doc->obeyed.size(), 1u);  // nothing inside Qt's call
    for (int i = 0; i < 3; ++i) app.ProcessNextEvent();
    EXPECT_EQ(doc->obeyed, (std::vector<CommandT>{cmd_New, 1600}));
    delete window;
}

namespace {

// A bar whose Command-N works only with Shift held, as a subclass's own key rule.
struct ShiftOnlyNewBar : LMenuBar {
    using LMenuBar::LMenuBar;
    // The choice is cleared first, so the early return hands back 0 and not the caller's old
    // value. Both letter cases are matched because Shift turns the character into 'N'; any other
    // key goes to the base class's rule.
    CommandT FindKeyCommand(const EventRecord& inKeyEvent, long& outMenuChoice) const override {
        outMenuChoice = 0;
        const bool isN = (inKeyEvent.message & charCodeMask) == 'n' || (inKeyEvent.message & charCodeMask) == 'N';
        if (isN && !(inKeyEvent.modifiers & shiftKey)) return cmd_Nothing;
        return LMenuBar::FindKeyCommand(inKeyEvent, outMenuChoice);
    }
};

// The cast to UInt8 keeps a character above 0x7F from being sign-extended into the message's
// higher bits.
EventRecord CommandKey(char inChar, EventModifiers inModifiers) {
    EventRecord e{};
    e.what = keyDown;
    e.message = UInt8(inChar);
    e.modifiers = EventModifiers(cmdKey | inModifiers);
    return e;
}

}  // namespace

TEST(MenuBar, TheDispatcherAsksTheSubclassForKeyEquivalents) {
    MenuApp();
    UViewResources::SetFolder(READER_VIEWS);
    LApplication app;
    ShiftOnlyNewBar menus(128);
    auto* doc = new Doc(&app);
    LCommander::SwitchTarget(doc);

    long choice = -1;
    // The qualified call bypasses the override and shows that the base rule finds New without
    // Shift. The choice packs the menu's ID above the item's number: 128 * 65536 + 1 = 8388609. A
    // key that matches nothing resets it to 0.
    EXPECT_EQ(menus.LMenuBar::FindKeyCommand(CommandKey('n', 0), choice), cmd_New);
    EXPECT_EQ(choice, (128L << 16) | 1);
    EXPECT_EQ(menus.LMenuBar::FindKeyCommand(CommandKey('x', 0), choice), cmd_Nothing);
    EXPECT_EQ(choice, 0);

    // If the dispatcher used the base rule, this key would give New, as just shown; the empty list
    // proves that the override was asked.
    app.DispatchEvent(CommandKey('n', 0));
    EXPECT_TRUE(doc->obeyed.empty());
    app.DispatchEvent(CommandKey('N', shiftKey));
    EXPECT_EQ(doc->obeyed, std::vector<CommandT>{cmd_New});
    // The target is cleared first, so that no pointer to the deleted commander stays behind.
    LCommander::SwitchTarget(nullptr);
    delete doc;
}

TEST(MenuBar, AnItemTakesANewTextByItsCommandBeforeAndAfterTheBarIsShown) {
    MenuApp();
    UViewResources::SetFolder(READER_VIEWS);
    LApplication app;
    LMenuBar menus(128);
    // 0x8E is e acute in Mac OS Roman. The menu's own data keeps that byte, and the text is
    // converted to Unicode when the Qt menu is made.
    EXPECT_TRUE(menus.SetCommandText(cmd_New, "New Caf\x8E"));
    EXPECT_FALSE(menus.SetCommandText(cmd_About, "About"));
    EXPECT_FALSE(menus.SetCommandText(cmd_Nothing, "a separator stays one"));
    EXPECT_EQ(menus.GetMenus()[0].items[0].text, "New Caf\x8E");
    EXPECT_EQ(menus.GetMenus()[0].items[1].text, "-");

    auto* window = new LWindow(&app, Rect{100, 100, 200, 300}, reinterpret_cast<const unsigned char*>("\003Doc"));
    menus.InstallIn(window);
    QMenu* file = window->GetWidget()->findChild<QMenuBar*>()->actions()[0]->menu();
    // A shown item is its text, a tab and the key's label; Show Grid has no key, so its new text
    // stands alone.
    EXPECT_EQ(file->actions()[0]->text(), QString::fromUtf8("New Caf\u00e9\tCtrl+N"));
    EXPECT_TRUE(menus.SetCommandText(1600, "Hide Grid"));
    EXPECT_EQ(file->actions()[3]->text(), "Hide Grid");
    EXPECT_EQ(file->actions()[2]->text(), "Close\tCtrl+W");
    delete window;
}

TEST(MenuBar, EveryWindowsBarShowsTheStatusAndOneThatClosesLeavesTheOthersWorking) {
    MenuApp();
    UViewResources::SetFolder(READER_VIEWS);
    LApplication app;
    LMenuBar menus(128);
    auto* first = new LWindow(&app, Rect{100, 100, 200, 300},
                              reinterpret_cast<const unsigned char*>("\x05"
                                                                     "First"));
    auto* second = new LWindow(&app, Rect{120, 120, 220, 320},
                               reinterpret_cast<const unsigned char*>("\x06"
                                                                      "Second"));
    menus.InstallIn(first);
    menus.InstallIn(second);
    auto* doc = new Doc(&app);
    LCommander::SwitchTarget(doc);
    // The first window's menu is the one examined, because a bar that tracked just the latest
    // installation would still pass on the second.
    QMenu* firstFile = first->GetWidget()->findChild<QMenuBar*>()->actions()[0]->menu();

    menus.UpdateMenus();
    EXPECT_FALSE(firstFile->actions()[2]->isEnabled()) << "Close is disabled in the first window's bar too";
    EXPECT_TRUE(firstFile->actions()[3]->isChecked());
    EXPECT_TRUE(menus.SetCommandText(cmd_New, "New Board"));
    EXPECT_EQ(firstFile->actions()[0]->text().section('\t', 0, 0), QString("New Board"));

    delete second;  // its bar goes with it
    menus.UpdateMenus();
    EXPECT_TRUE(menus.SetCommandText(cmd_New, "New"));
    EXPECT_EQ(firstFile->actions()[0]->text().section('\t', 0, 0), QString("New"));
    delete first;
    // No window is left, so this only has to return without touching a deleted bar.
    menus.UpdateMenus();
}

TEST(MenuBar, EachTitleUnderlinesALetterNoTitleBeforeItTook) {
    struct Case {
        std::vector<QString> titles, shown;
    };
    const Case cases[] = {
        {{"Corvane", "File", "Edit", "Board"}, {"&Corvane", "&File", "&Edit", "&Board"}},
        {{"File", "Format", "Fill In"}, {"&File", "F&ormat", "Fill &In"}},
        {{"Save & Go", "Tt"}, {"&Save && Go", "&Tt"}},
        {{"Ab", "Ba", "AB"}, {"&Ab", "&Ba", "AB"}},
    };
    for (const Case& c : cases) EXPECT_EQ(LMenuBar::WithMnemonics(c.titles), c.shown) << c.titles[0].toStdString();
}
