// Every menu command, tray item and D-Bus method of the program as main
// builds it (projector mode and the bus adaptor installed), with a simulated
// board attached: each is enabled in the states it should be, and choosing it
// does what it names. A dialog a command opens is answered by a stand-in user.
#include "EveryCommandFixture.h"

void EveryCommand::RunRows(const std::vector<SCommandRow>& rows) {
    for (const SCommandRow& row : rows) {
        SCOPED_TRACE(testing::Message() << "command " << row.command << ", " << row.state);
        if (row.arrange) row.arrange(*this);
        if (HasFatalFailure()) return;
        EXPECT_EQ(MenuEnabled(row.command), row.enabled);
        if (row.enabled && row.effect) row.effect(*this, row.command);
        if (HasFatalFailure()) return;
    }
}

namespace {

// Every item of the menu bar: a test fails when an item has no row.
std::set<CommandT> MenuCommands() {
    std::set<CommandT> commands;
    for (const SMenu& menu : LMenuBar::GetCurrentMenuBar()->GetMenus()) {
        for (const SMenuItem& item : menu.items) {
            if (item.command != cmd_Nothing) commands.insert(item.command);
        }
    }
    return commands;
}

}  // namespace

TEST_F(EveryCommand, EveryMenuItemHasARow) {
    std::set<CommandT> covered;
    for (const auto* rows : {&kBoardRows, &kViewRows, &kApplicationRows, &kFileRows, &kSnapListRows})
        for (const SCommandRow& row : *rows) covered.insert(row.command);
    for (CommandT command : MenuCommands()) EXPECT_TRUE(covered.count(command)) << "no row for command " << command;
}

// The keys every Linux desktop program answers, pressed in the window in front as the window system hands them over.
TEST_F(EveryCommand, TheDesktopsUsualKeysChooseFullScreenHelpSaveAsUndoAndRedo) {
    const auto press = [this](LWindow* window, Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text) {
        ASSERT_NE(window, nullptr);
        QKeyEvent down(QEvent::KeyPress, key, modifiers, text);
        QCoreApplication::sendEvent(window->GetWidget(), &down);
        QKeyEvent up(QEvent::KeyRelease, key, modifiers, text);
        QCoreApplication::sendEvent(window->GetWidget(), &up);
        Settle();
    };
    std::map<QString, QString> shown;  // the key each item shows, by its text
    for (QAction* title : mWindow->GetWidget()->findChild<QMenuBar*>()->actions()) {
        for (QAction* action : title->menu() != nullptr ? title->menu()->actions() : QList<QAction*>())
            shown[action->text().section('\t', 0, 0)] = action->text().section('\t', 1);
    }
    EXPECT_EQ(shown["Full Screen"], "F11");
    EXPECT_EQ(shown["Corvane Help"], "F1");
    EXPECT_EQ(shown["Save As\u2026"], "Ctrl+Shift+S");
    EXPECT_EQ(shown["Save"], "Ctrl+S");
    std::vector<QString> undoAndRedo;  // two items, whatever their texts now say
    for (const auto& [text, key] : shown) {
        if (key == "Ctrl+Z" || key == "Ctrl+Shift+Z") undoAndRedo.push_back(key);
    }
    EXPECT_EQ(undoAndRedo.size(), 2u);

    press(mWindow, Qt::Key_F11, Qt::NoModifier, "");
    ASSERT_TRUE(mDoc->IsFullScreen()) << "F11 enters full screen";
    press(mDoc->GetFullBoardScreen(), Qt::Key_F11, Qt::NoModifier, "");
    EXPECT_FALSE(mDoc->IsFullScreen()) << "and leaves it";

    press(mWindow, Qt::Key_F1, Qt::NoModifier, "");
    ASSERT_EQ(mHelp.mOpened.size(), 1u) << "F1 opens the help";
    EXPECT_NE(mHelp.mOpened.back().find("file:"), std::string::npos) << mHelp.mOpened.back();

    mSystem.mSaveTo = mHome / "Lesson.tvfl";
    Choose(cmd_Save);
    ASSERT_EQ(mSystem.mPutAsks, 1);
    press(mWindow, Qt::Key_S, Qt::ControlModifier, "\x13");
    EXPECT_EQ(mSystem.mPutAsks, 1) << "Ctrl+S saves the saved document in place";
    mSystem.mSaveTo.clear();
    press(mWindow, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, "\x13");
    EXPECT_EQ(mSystem.mPutAsks, 2) << "Ctrl+Shift+S asks where to save a copy";
}

// Every item of the tray menu and every method the bus object offers: a test fails when one has no row.
TEST_F(EveryCommand, EveryTrayItemAndBusMethodHasARow) {
    std::set<std::string> covered;
    for (const auto* rows : {&kCallRows, &kProjectorAndExportRows})
        for (const SCallRow& row : *rows) covered.insert(row.call);
    ASSERT_NE(mApp->GetTrayMenu(), nullptr);
    for (const CCorvaneTrayMenu::SItem& item : mApp->GetTrayMenu()->GetItems()) {
        const std::string call = "tray " + item.text;
        EXPECT_TRUE(covered.count(call) || covered.count(call + " in projector mode")) << "no row for " << call;
    }
    if (!mAdaptor) GTEST_SKIP() << "dbus-daemon is not available";
    const QString offered = mAdaptor->introspect(CCorvaneDBusAdaptor::kPath);
    const QRegularExpression method(QStringLiteral("<method name=\"(\\w+)\""));
    int methods = 0;
    for (const QRegularExpressionMatch& match : method.globalMatch(offered)) {
        ++methods;
        const std::string call = "D-Bus " + match.captured(1).toStdString();
        EXPECT_TRUE(covered.count(call)) << "no row for " << call;
    }
    EXPECT_GT(methods, 0);
}
