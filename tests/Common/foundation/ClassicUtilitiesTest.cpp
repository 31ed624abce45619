// The classic utility library's rules as worked examples: radio groups and
// dialog items, centring, the dialog progress bar's fill, long scroll bars,
// file output, dates and tabbed text, handles.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "DialogUtilities.h"
#include "Handle.h"
#include "TempFolder.h"
#include "TextUtils.h"
#include "Utilities.h"
#include "WriteOutUtilities.h"

namespace {

// Three radio buttons, each 18 high, stacked 20 apart, so the last ends at 58. Item numbers in the
// calls below start at 1, while the items vector starts at 0: item 2 is items[1].
DialogRecord ThreeRadios() {
    DialogRecord dialog;
    for (int i = 0; i < 3; ++i) {
        DialogItem radio;
        radio.type = ctrlItem + radCtrl;
        radio.rect = Rect{SInt16(i * 20), 0, SInt16(i * 20 + 18), 100};
        dialog.items.push_back(radio);
    }
    return dialog;
}

TEST(DialogUtilities, ARadioSwitchMovesTheChoiceUnlessItIsThereAlready) {
    DialogRecord dialog = ThreeRadios();
    SInt16 current = 2;
    DHSetValue(&dialog, 2, 1);
    // The switch reports whether the choice moved. When it does, it clears the old item, sets the
    // new one and updates current, so the three stay in step.
    EXPECT_FALSE(DHRadioSwitch(&dialog, 2, &current));
    EXPECT_EQ(current, 2);
    EXPECT_EQ(DHGetValue(&dialog, 2), 1);
    EXPECT_TRUE(DHRadioSwitch(&dialog, 3, &current));
    EXPECT_EQ(current, 3);
    EXPECT_EQ(DHGetValue(&dialog, 2), 0);
    EXPECT_EQ(DHGetValue(&dialog, 3), 1);
    DHSetValue(&dialog, 9, 1);  // no such item: nothing happens
    EXPECT_EQ(CountDITL(&dialog), 3);
}

TEST(DialogUtilities, ItemsKeepTheirTextsNumbersCodesAndFrames) {
    DialogRecord dialog = ThreeRadios();
    DHSetNumber(&dialog, 1, -42);
    EXPECT_EQ(DHGetNumber(&dialog, 1), -42);
    DHSetOSType(&dialog, 2, FourCC("Tvox"));
    EXPECT_EQ(dialog.items[1].text, "Tvox");
    EXPECT_EQ(DHGetOSType(&dialog, 2), FourCC("Tvox"));
    DHSetF(&dialog, 3, "%6.2f", 3.14159);
    // The format gives "  3.14", six characters wide, and both leading spaces turn into 0xCA. The
    // literal is split because the 3 would otherwise belong to the hex escape.
    EXPECT_EQ(dialog.items[2].text,
              "\xCA\xCA"
              "3.14")
        << "spaces become non-breaking";
    DHSetCText(&dialog, 3, "2.5");
    EXPECT_DOUBLE_EQ(DHGetF(&dialog, 3), 2.5);
    char text[8];
    SInt16 bad = 0;
    EXPECT_TRUE(DHReadTextField(&dialog, 3, text, sizeof(text), &bad, false));
    EXPECT_STREQ(text, "2.5");
    DHSetCText(&dialog, 3, "");
    // An empty field counts as unreadable, and the item's number is left in bad so the caller can
    // point to it.
    EXPECT_FALSE(DHReadTextField(&dialog, 3, text, sizeof(text), &bad, false));
    EXPECT_EQ(bad, 3);
    DHSetUserFrame(&dialog, 1, true);
    // The radio button's type is replaced altogether: the item becomes a disabled user item whose
    // draw procedure is chosen by the last argument, gray for true.
    EXPECT_EQ(dialog.items[0].type, userItem + itemDisable);
    EXPECT_EQ(dialog.items[0].drawProc, &DHGrayFrameRoutine);
    DHSetUserFrame(&dialog, 1, false);
    EXPECT_EQ(dialog.items[0].drawProc, &DHFrameRoutine);
    DHAbleItem(&dialog, 1, true, false);
    EXPECT_EQ(dialog.items[0].type, userItem);
}

TEST(DialogUtilities, AppendedItemsAreNumberedAfterAndPlacedBelowTheOthers) {
    DialogRecord dialog = ThreeRadios();
    DialogItem frame;
    frame.rect = Rect{0, 0, 10, 10};
    AppendDITL(&dialog, {frame}, appendDITLBottom);
    ASSERT_EQ(CountDITL(&dialog), 4);
    // The appended frame is moved down by 58, the bottom of the last radio button, and keeps its
    // size and its horizontal place.
    EXPECT_EQ(dialog.items[3].rect, (Rect{58, 0, 68, 10}));
}

TEST(DialogUtilities, CenterRectHalvesTowardZero) {
    struct Case {
        Rect r, frame, centred;
    };
    // Half the difference in size is added to the frame's top and left. In the second case these
    // are (10 - 20) / 2 = -5 and (10 - 40) / 2 = -15, so the rectangle sticks out evenly. In the
    // third, (10 - 3) / 2 gives 3, and -10 + 3 = -7.
    const Case cases[] = {
        {{0, 0, 10, 10}, {100, 200, 115, 215}, {102, 202, 112, 212}},  // 2 pixels in from the left
        {{5, 5, 25, 45}, {0, 0, 10, 10}, {-5, -15, 15, 25}},           // larger than its frame
        {{0, 0, 3, 3}, {-10, -10, 0, 0}, {-7, -7, -4, -4}},
    };
    for (const Case& c : cases) {
        Rect r = c.r;
        CenterRect(&r, &c.frame);
        EXPECT_EQ(r, c.centred);
    }
}

TEST(DialogUtilities, TheProgressBarFillsItsShareRoundedAndWithinTheBar) {
    struct Case {
        SInt32 minimum, maximum, value;
        SInt16 right;  // of a bar from 10 to 110
    };
    // The bar is 100 wide, so 5 of 10 ends at 10 + 50 = 60, and 1 of 3 at 10 + 33 = 43. Values
    // outside the range stop at the ends of the bar. Where minimum and maximum are equal the bar
    // stays empty, and no division by a zero range may happen.
    const Case cases[] = {{0, 10, 5, 60}, {0, 10, 20, 110}, {0, 10, -3, 10}, {5, 5, 5, 10}, {0, 3, 1, 43}};
    for (const Case& c : cases) {
        ProgRec record;
        record.minimum = c.minimum;
        record.maximum = c.maximum;
        record.value = c.value;
        Rect bar{0, 10, 8, 110};
        CalcProgress(&record, &bar);
        EXPECT_EQ(bar.right, c.right) << c.value << " of " << c.minimum << "-" << c.maximum;
    }
}

TEST(Utilities, LongScrollBarsShowTheirValueInTenThousandths) {
    struct Case {
        SInt32 value, minimum, maximum;
        SInt16 controlValue, controlMax;
        SInt32 pegged;
    };
    // The control's 16-bit fields can't hold 150000, so it gets the share of the range: 50000 of
    // 100000 gives 5000. For 2 of 3 the share is cut to 6666, which would convert back to 1, yet
    // LongGetCtlValue returns 2, so the long value is kept apart. An empty range gives a maximum
    // of 0.
    const Case cases[] = {{2, 0, 3, 6666, 10000, 2},
                          {5, 5, 5, 0, 0, 5},
                          {90, 0, 50, 10000, 10000, 50},
                          {-1, 0, 50, 0, 10000, 0},
                          {150000, 100000, 200000, 5000, 10000, 150000}};
    for (const Case& c : cases) {
        LongControlHandle bar = NewLongScrollbar(Rect{0, 0, 16, 100}, true, c.value, c.minimum, c.maximum);
        EXPECT_EQ(bar->controlValue, c.controlValue) << c.value;
        EXPECT_EQ(bar->controlMax, c.controlMax) << c.value;
        EXPECT_EQ(LongGetCtlValue(bar), c.pegged) << c.value;
        DisposeLongControl(bar);
    }
    LongControlHandle bar = NewLongScrollbar(Rect{0, 0, 16, 100}, true, 0, 0, 3);
    // Tracking goes the other way, from control to long value: 5000 / 10000 * 3 = 1.5.
    LongTrackControl(bar, 5000);
    EXPECT_EQ(LongGetCtlValue(bar), 1) << "1.5 truncated";
    DisposeLongControl(bar);
}

TEST(Utilities, DatesGetFourDigitYears) {
    // One and two digit years are completed, to either century. A year that has four digits and a
    // text without a date stay as they are.
    const std::pair<const char*, const char*> cases[] = {{"1/2/3", "1/2/2003"},
                                                         {"1/2/03", "1/2/2003"},
                                                         {"1/2/99", "1/2/1999"},
                                                         {"1/2/2024", "1/2/2024"},
                                                         {"none", "none"}};
    for (auto [in, out] : cases) {
        Str255 date;
        PString::Assign(date, in);
        ConvertTo4CharacterYear(date);
        EXPECT_EQ(PString::ToString(date), out);
    }
}

TEST(Utilities, RunsOfBlanksBecomeOneTabAndValuesAppendWithTheirDecimals) {
    Str255 text;
    PString::Assign(text,
                    "a  \t b\xCA"
                    "c");
    // Spaces, tabs and the non-breaking 0xCA all count as blanks, and a mixed run still yields a
    // single tab.
    ConvertToTabbedString(text);
    EXPECT_EQ(PString::ToString(text), "a\tb\tc");
    std::string line = "x";
    AppendValueString(line, 2.5, true, 3);
    // Each value is preceded by a tab. With false as the third argument the number is ignored and
    // xxxx takes its place.
    AppendValueString(line, 9, false, 1);
    EXPECT_EQ(line, "x\t2.500\txxxx");
}

TEST(Utilities, HandlesCopyAppendMoveAndReadBackAsStrings) {
    Handle h = NewHandle(0);
    ASSERT_EQ(Hcopy(h, "abc"), noErr);
    ASSERT_EQ(Hcat(h, "de"), noErr);
    const char zeros[2] = {0, 0};
    // The handle now holds seven bytes: five letters, with no terminator between the two calls'
    // texts, and two zeros.
    ASSERT_EQ(HAppend(h, zeros, 2), noErr);
    Str255 text;
    HandToSt(h, text);
    EXPECT_EQ(PString::ToString(text), "abcde") << "trailing zero bytes are dropped";
    Handle other = NewHandle(3);
    EXPECT_EQ(HandleMove(h, 1, other, 0, 3), noErr);
    EXPECT_EQ(std::string(*other, 3), "bcd");
    // Offset 5 plus 3 bytes is 8, one more than the seven in the source.
    EXPECT_EQ(HandleMove(h, 5, other, 0, 3), paramErr) << "past the end of the source";
    // Takes the address of the variable so that it can clear it as well; h is released in the
    // ordinary way below.
    __ForgetHandle(&other);
    EXPECT_EQ(other, nullptr);
    DisposeHandle(h);
}

TEST(WriteOut, NumbersAndTextsAsTheFileGetsThem) {
    TempFolder folder("corvane-writeout");
    const std::string path = folder / "out.txt";
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(Fputi(fd, 42), noErr);
    EXPECT_EQ(Fputi(fd, -12345), noErr);
    EXPECT_EQ(Fputf(fd, 3.14159), noErr);
    EXPECT_EQ(WriteOutCStringT(fd, "a"), noErr);
    EXPECT_EQ(WriteOutNumber(fd, -7), noErr);
    EXPECT_EQ(WriteOutStringN(fd, reinterpret_cast<ConstStringPtr>("\x02"
                                                                   "ok")),
              noErr);
    ::close(fd);
    // Fputi pads to six characters, which -12345 fills completely, and Fputf to nine with two
    // decimals. Nothing separates the fields. WriteOutCStringT adds a tab, WriteOutNumber adds
    // nothing, and WriteOutStringN ends the line with a carriage return.
    EXPECT_EQ(folder.Contents("out.txt"), "    42-12345     3.14a\t-7ok\r");
    EXPECT_NE(Fputc(-1, 'x'), noErr);
}

}  // namespace
