// Command keys that need Shift: a menu bar read from a compiled resource.
#include <gtest/gtest.h>

#include "CMenuBar.h"
#include "DocumentTestSupport.h"
#include "UReanimator.h"
#include "ViewResourceWriter.h"

namespace {

// The cast through UInt8 keeps a character above 0x7F from being sign-extended into the higher
// bits of the message.
EventRecord Key(char c, EventModifiers modifiers) {
    EventRecord e;
    e.what = keyDown;
    e.message = UInt8(c);
    e.modifiers = modifiers;
    return e;
}

}  // namespace

TEST(ShiftMenuKeys, AListedCharacterNeedsShiftAndAnUnlistedOneDoesNot) {
    TestQtApp();
    TempFolder folder;
    // The literals are split because the E of "Edit" is a hex digit and would be read as part of
    // the escape before it. The explicit length, 1 + 4 + 2 = 7, keeps the zero byte.
    std::string menu(
        "\x04"
        "Edit"
        "\x00\x02",
        7);
    menu += std::string("\x04Redo\x00\x00\x00\x12Z\x01", 11);  // cmd_Redo, key Z
    menu += std::string(
        "\x04"
        "Copy"
        "\x00\x00\x00\x0D"
        "C"
        "\x01",
        11);
    ViewResourceWriter::WriteRaw(folder.Path(), FourCC("MENU"), 129, menu);
    ViewResourceWriter::WriteRaw(folder.Path(), FourCC("MBAR"), 128, std::string("\x00\x01\x00\x81", 4));
    UViewResources::SetFolder(folder.Path().string());
    {
        CMenuBar bar(128);
        bar.SetShiftRequired('z');
        struct Case {
            char key;
            EventModifiers modifiers;
            CommandT command;
            long choice;
        };
        // A match puts the menu id in the high 16 bits of the choice and the item's place, from 1,
        // in the low ones: Redo gives 129 * 65536 + 1 = 8454145.
        const std::vector<Case> cases = {
            {'z', cmdKey, cmd_Nothing, 0},
            {'Z', cmdKey | shiftKey, cmd_Redo, (129L << 16) | 1},
            {'c', cmdKey, cmd_Copy, (129L << 16) | 2},
            {'C', cmdKey | shiftKey, cmd_Copy, (129L << 16) | 2},
            {'x', cmdKey, cmd_Nothing, 0},
        };
        for (const Case& c : cases) {
            // Starts at a value no case expects, so the 0 for no match must be written by the
            // call.
            long choice = -1;
            EXPECT_EQ(bar.FindKeyCommand(Key(c.key, c.modifiers), choice), c.command) << c.key;
            EXPECT_EQ(choice, c.choice) << c.key;
        }
        // The filter accepts the listed key and takes Shift out of the event, leaving cmdKey
        // alone.
        EventRecord shifted = Key('z', cmdKey | shiftKey);
        EXPECT_TRUE(bar.FilterShiftRequired(shifted));
        EXPECT_EQ(shifted.modifiers, cmdKey);
    }
    UViewResources::SetFolder("");
}
