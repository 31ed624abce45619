/*
 * Takes one text field from construction with a Pascal string, through typing in its native Qt
 * editor while it is the target, to reading and replacing its text once another commander is the
 * target. A key-logging commander sits above the field, which shows which keys the editor takes
 * and which travel up the chain.
 */
#include <gtest/gtest.h>

#include <QLineEdit>

#include "LApplication.h"
#include "LEditText.h"
#include "WindowTestSupport.h"

namespace {

struct KeyLog : LCommander {
    using LCommander::LCommander;
    bool HandleKeyPress(const EventRecord& e) override {
        keys.push_back(UInt8(e.message & charCodeMask));
        return true;
    }
    std::vector<UInt8> keys;
};

}  // namespace

TEST(EditText, EditsInANativeFieldWhileItIsTheTargetAndKeepsFrameworkKeys) {
    TestApp();
    LApplication app;
    app.SetSleepTime(0);
    auto* window = new LWindow(&app, Rect{100, 100, 200, 300}, Title("Edit"));
    auto* catcher = new KeyLog(window);
    SPaneInfo info;
    info.left = 10;
    info.top = 10;
    info.width = 150;
    info.height = 22;
    info.superView = window;
    // The field takes its super commander from the default at construction, so the logger is the
    // default just while the field is built.
    LCommander::SetDefaultCommander(catcher);
    // The literal is split after the length byte because a, b and c are hex digits and would
    // otherwise be read into the \x03 escape.
    auto* field = new LEditText(info,
                                reinterpret_cast<const unsigned char*>("\x03"
                                                                       "abc"),
                                8, 0);
    LCommander::SetDefaultCommander(&app);
    field->SetKeyFilter([](UInt8 ch) { return ch < '0' || ch > '9'; });
    window->Show();
    window->Select();

    LCommander::SwitchTarget(field);
    ASSERT_TRUE(field->IsEditing());
    QLineEdit* editor = field->GetLineEdit();
    EXPECT_EQ(editor->text(), QString("abc"));
    EXPECT_EQ(editor->geometry(), QRect(10, 10, 150, 22));
    editor->setFocus();
    editor->end(false);
    for (auto [key, text] :
         {std::pair{Qt::Key_D, "d"}, std::pair{Qt::Key_1, "1"}, std::pair{Qt::Key_Eacute, "\xC3\xA9"}}) {
        // The accented letter goes in as two UTF-8 bytes and comes back as one, so the text ends
        // five bytes long.
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, QString::fromUtf8(text));
        QCoreApplication::sendEvent(editor, &e);
    }
    EXPECT_EQ(field->GetText(), "abcd\x8E");  // the digit refused; e acute in Mac OS Roman

    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QCoreApplication::sendEvent(editor, &enter);
    for (int i = 0; i < 3; ++i) app.ProcessNextEvent();
    EXPECT_EQ(catcher->keys, std::vector<UInt8>{char_Return});  // up the chain, not into the field

    LCommander::SwitchTarget(catcher);
    EXPECT_FALSE(field->IsEditing());
    Str255 text;
    field->GetDescriptor(text);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(text + 1), text[0]), "abcd\x8E");
    // Eleven characters (0x0b) against a limit of 8: the text is cut, not refused.
    field->SetDescriptor(
        reinterpret_cast<const unsigned char*>("\x0b"
                                               "much longer"));
    EXPECT_EQ(field->GetText(), "much lon");  // at most 8
    delete window;
}
