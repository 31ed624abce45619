/*
 * Builds small panes and attachments inside a root view and checks their geometry, pixels, refresh
 * requests and stored values. Tests about layout use a plain root; those about appearance use one
 * that draws into an image, whose pixels are then read. Refresh tests empty or replace what the
 * root has recorded before the step they measure. Frames are compared as Rects in top, left,
 * bottom, right order and Points as v, h. The current target and the list of bevel buttons are
 * shared by the whole process, so the tests that touch them must allow for earlier contents or put
 * them back.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "CBorderAttachment.h"
#include "CColorEraseAttachment.h"
#include "CPicture.h"
#include "CPrintingCaption.h"
#include "CSmallPanes.h"
#include "CStaticText.h"
#include "CSubViewDistributor.h"
#include "CTextEditView.h"
#include "LHandleStream.h"
#include "QDPort.h"
#include "UTextTraits.h"
#include "ViewTestSupport.h"

namespace {

// Gives the frame in port coordinates, so a pane inside a nested view includes the offset of that
// view.
Rect PortFrame(LPane* p) {
    Rect r;
    p->CalcPortFrameRect(r);
    return r;
}

}  // namespace

TEST(SubViewDistributor, SpreadsItsSubPanesEvenlyInsideTheBorder) {
    RootView root(400, 100);
    auto* bar = new CSubViewDistributor(PaneIn(&root, 0, 0, 100, 30), ImageOf(100, 30));
    std::vector<LPane*> buttons;
    for (int i = 0; i < 3; ++i) buttons.push_back(new LPane(PaneIn(bar, 0, 4, 10, 20)));
    // The resize triggers the spreading. With a border of 5, the 190 pixels from 5 to 195 are
    // shared by three panes at 63 1/3 each; the inner edges 68.33 and 131.67 are cut to 68 and
    // 131, so the last pane is 64 wide. Top and height stay as they were made.
    bar->ResizeFrameTo(200, 30, false);
    const Rect expected[] = {{4, 5, 24, 68}, {4, 68, 24, 131}, {4, 131, 24, 195}};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(PortFrame(buttons[std::size_t(i)]), expected[i]) << i;

    auto* single = new CSubViewDistributor(PaneIn(&root, 0, 50, 100, 30), ImageOf(100, 30));
    single->mBorder = 8;
    auto* only = new LPane(PaneIn(single, 0, 0, 10, 10));
    // Called directly because no resize follows. A lone pane takes all the room between the
    // borders, 8 to 92, and its top of 50 comes from the distributor's own position.
    single->AdaptToNewSurroundings();
    EXPECT_EQ(PortFrame(only), (Rect{50, 8, 60, 92}));
}

TEST(StaticText, ResizesToItsTextEvenlyAndRespectsTheJustification) {
    DrawingRoot root(400, 100);
    SetPort(root.port);
    // A Pascal string: the first byte, 0x0d, is the length of the 13 characters after it.
    const unsigned char text[] = "\x0dSome caption.";
    for (SInt16 just : {teCenter, teFlushRight, teFlushLeft}) {
        TextTraitsRecord traits;
        traits.justification = just;
        UTextTraits::Register(4000, traits);
        // The port must carry the traits the label will use, otherwise StringWidth would measure
        // another font than ResizeToFit does.
        UTextTraits::SetPortTextTraits(traits);
        const SInt16 width = StringWidth(text);
        const SInt16 frame = SInt16(width + 4 - 21);  // 21 more needed: rounded to 22
        auto* label = new CStaticText(PaneIn(&root, 100, 10, frame, 16), text, 4000);
        label->ResizeToFit();
        const Rect r = PortFrame(label);
        EXPECT_EQ(r.right - r.left, frame + 22) << just;
        // The growth is made even so that centring can split it: 22 gives 11 on each side and a
        // left edge of 89. Flush right grows to the left, 100 - 22 = 78, and flush left keeps 100.
        const SInt16 expectedLeft = just == teCenter ? 89 : (just == teFlushRight ? 78 : 100);
        EXPECT_EQ(r.left, expectedLeft) << just;
        delete label;
    }
    auto* text2 = new CStaticText(PaneIn(&root, 0, 50, 40, 16), text, 0);
    // Disabling has no effect on this pane; it goes on reporting itself enabled.
    text2->Disable();
    EXPECT_TRUE(text2->IsEnabled());
    text2->mResizeToFit = true;
    root.invalidated.clear();
    text2->SetDescriptor(reinterpret_cast<const unsigned char*>("\x05Other"));
    EXPECT_GE(root.invalidated.size(), 2u);  // before the change and after the resize
    text2->mResizeToFit = false;
    root.invalidated.clear();
    text2->SetDescriptor(reinterpret_cast<const unsigned char*>("\x05Other"));
    EXPECT_TRUE(root.invalidated.empty());  // the same text: no refresh before it
}

TEST(ColorEraseAttachment, TakesEightBitColoursWhenFlagged) {
    // An eight-bit value is repeated in both bytes of the sixteen-bit one, so 0x80 becomes 0x8080
    // and 0xFF reaches the full 0xFFFF.
    EXPECT_EQ(ConvertColorVals(0x80, 0, 0xFF), (RGBColor{0x8080, 0, 0xFFFF}));
    LHandleStream stream;
    // The attachment reads its fields in exactly this order and width, so a write added, dropped
    // or resized here shifts all that follow.
    stream << SInt32(811) << UInt8(1);                                                     // attachment data
    stream << UInt16(1) << UInt16(2) << UInt16(3) << UInt16(4) << UInt16(5) << UInt16(6);  // framework colours
    // The three nines are ignored because the flag is 0, but they must still be present for the
    // background's flag to be read from the right byte.
    stream << UInt8(0) << UInt8(9) << UInt8(9) << UInt8(9);                                // foreground kept
    stream << UInt8(1) << UInt8(0xFF) << UInt8(0x80) << UInt8(0);                          // background replaced
    // Writing left the marker at the end; the constructor reads from the marker, so it has to go
    // back to the start.
    stream.SetMarker(0, streamFrom_Start);
    CColorEraseAttachment erase(&stream);
    EXPECT_EQ(erase.GetForeColor(), (RGBColor{1, 2, 3}));
    EXPECT_EQ(erase.GetBackColor(), (RGBColor{0xFFFF, 0x8080, 0}));
}

TEST(BorderAttachment, IsLighterWhileItsPaneIsDisabledOrInactive) {
    DrawingRoot root(100, 100);
    auto* pane = new LPane(PaneIn(&root, 10, 10, 30, 30));
    PenState pen;
    pen.pnSize = {1, 1};
    pen.pnPat = QDPatterns::kBlack;
    pane->AddAttachment(new CBorderAttachment(&pen, nullptr, nullptr));
    pane->Draw(nullptr);
    EXPECT_EQ(root.image.pixel(10, 10), qRgb(0, 0, 0));
    pane->Disable();
    pane->Draw(nullptr);
    EXPECT_EQ(root.image.pixel(10, 10), qRgb(0x7F, 0x7F, 0x7F));
    // Enabled again first, so that the grey in the next drawing comes from the inactive root
    // alone.
    pane->Enable();
    root.Deactivate();
    pane->Draw(nullptr);
    EXPECT_EQ(root.image.pixel(10, 10), qRgb(0x7F, 0x7F, 0x7F));
    root.Activate();
    pane->Draw(nullptr);
    EXPECT_EQ(root.image.pixel(10, 10), qRgb(0, 0, 0));
}

TEST(TextEditView, CutsTheFrameToWholeLinesAndGrowsTheLines) {
    RootView root(300, 300);
    auto* text = new CTextEditView(PaneIn(&root, 0, 0, 200, 100), ImageOf(200, 100), textAttr_WordWrap, 0);
    // A fixed line height keeps the numbers independent of the font: 100 holds 8 lines of 12,
    // which is 96, and the 4 pixels cut off are remembered as -4.
    text->GetTextRecord().lineHeight = 12;
    text->AdjustBottom();
    SDimension16 size;
    text->GetFrameSize(size);
    EXPECT_EQ(size.height, 96);
    EXPECT_EQ(text->mBottomAdjust, -4);
    // The remembered adjustment is given back, returning the full 100 and resetting the record to
    // 0.
    text->RestoreBottom();
    text->GetFrameSize(size);
    EXPECT_EQ(size.height, 100);
    EXPECT_EQ(text->mBottomAdjust, 0);

    // The argument is the share to add: 12 plus half of it is 18.
    text->IncreaseLineHeight(0.5);
    EXPECT_EQ(text->GetTextRecord().lineHeight, 18);
    text->SetTextPtr("one", 3);
    text->CenterVertically();
    // One line of 18 in a height of 100 leaves 82, so the text starts at 41 and its view ends at
    // 59.
    EXPECT_EQ(text->GetTextRecord().destRect.top, (100 - 18) / 2);
    EXPECT_EQ(text->GetTextRecord().viewRect.bottom, (100 - 18) / 2 + 18);
    EXPECT_FALSE(text->ObeyCommand(msg_TabSelect, nullptr));  // not selectable
}

TEST(PrintingCaption, GrowsWithTheResolution) {
    RootView root(300, 300);
    auto* caption =
        new CPrintingCaption(PaneIn(&root, 0, 0, 100, 20), reinterpret_cast<const unsigned char*>("\x01x"), 0);
    // The result is the height added, not the new height: 20 + 63 = 83. Asking for the same
    // resolution again therefore answers 0.
    EXPECT_EQ(caption->SetResolution(300), 63);
    SDimension16 size;
    caption->GetFrameSize(size);
    EXPECT_EQ(size.height, 83);
    EXPECT_EQ(caption->SetResolution(300), 0);
}

TEST(Picture, DrawsThePlaceholderForAMissingPictureUnlessTold) {
    DrawingRoot root(100, 100);
    auto* picture = new CPicture(PaneIn(&root, 0, 0, 40, 40), ImageOf(40, 40), 31999);
    EXPECT_EQ(picture->GetPicture(), nullptr);
    // Without a picture the bounds are an empty rectangle instead of an error.
    EXPECT_EQ(picture->GetTruePictureBounds(), (Rect{0, 0, 0, 0}));
    picture->Draw(nullptr);
    EXPECT_EQ(root.image.pixel(20, 20), qRgb(0, 0, 0));  // on the cross
    // Wiped, because the cross from the first drawing would otherwise still be in the image.
    root.image.fill(Qt::white);
    picture->mNoDefaultDraw = true;
    picture->Draw(nullptr);
    EXPECT_EQ(root.image.pixel(20, 20), qRgb(255, 255, 255));
}

TEST(CmdBevelButton, EveryLiveButtonIsListedInCreationOrder) {
    RootView root(300, 300);
    auto* a = new CCmdBevelButton(PaneIn(&root, 0, 0, 20, 20), 1500, nullptr);
    auto* b = new CCmdBevelButton(PaneIn(&root, 30, 0, 20, 20), 1501, nullptr);
    // The list is static and may hold buttons from elsewhere, so positions are taken from its end.
    ASSERT_GE(CCmdBevelButton::sList.size(), 2u);
    EXPECT_EQ(CCmdBevelButton::sList[CCmdBevelButton::sList.size() - 2], a);
    EXPECT_EQ(CCmdBevelButton::sList.back(), b);
    // Destroying a button takes it out of the list, so the list holds no dangling pointer to it.
    delete a;
    EXPECT_EQ(CCmdBevelButton::sList.back(), b);
    EXPECT_EQ(std::count(CCmdBevelButton::sList.begin(), CCmdBevelButton::sList.end(), a), 0);

    // A commander that enables command 1501 alone and marks it with a check, to act as the target
    // that a button asks about its command.
    struct Target : LCommander {
        Target() : LCommander(nullptr) {}
        void FindCommandStatus(CommandT cmd, Boolean& enabled, Boolean& usesMark, UInt16& mark, Str255) override {
            enabled = cmd == 1501;
            usesMark = true;
            mark = checkMark;
        }
    } target;
    LCommander::SwitchTarget(&target);
    // Idle time is when the button asks the current target for its command's status: enabled makes
    // it live and the check mark sets its value to 1.
    b->SpendTime(EventRecord{});
    EXPECT_TRUE(b->IsEnabled());
    EXPECT_EQ(b->GetValue(), 1);
    // The target is a local object, so it must be given up before it goes out of scope.
    LCommander::SwitchTarget(nullptr);
}

TEST(TabsControl, RefreshSparesTheTabPanels) {
    DrawingRoot root(300, 300);
    auto* tabs = new CTabsControl(PaneIn(&root, 0, 0, 200, 150), 1234);
    // The panel is a sibling lying over the tabs, not a subview of them. It covers 10 to 190
    // across and 30 to 140 down.
    auto* panel = new LView(PaneIn(&root, 10, 30, 180, 110), ImageOf(180, 110));
    tabs->Refresh();
    ASSERT_NE(root.lastRgn, nullptr);
    // Points are v, h: 5, 5 is in the strip above the panel, 50, 50 is under the panel, and 145,
    // 195 is in the rim at the bottom right. Only the strip and the rim may be refreshed, or the
    // panel would be redrawn as well.
    EXPECT_TRUE(PtInRgn(Point{5, 5}, root.lastRgn));
    EXPECT_FALSE(PtInRgn(Point{50, 50}, root.lastRgn));
    EXPECT_TRUE(PtInRgn(Point{145, 195}, root.lastRgn));
    Rect panelFrame = PortFrame(panel);
    EXPECT_FALSE(RectInRgn(&panelFrame, root.lastRgn) &&
                 PtInRgn(Point{SInt16(panelFrame.top + 1), SInt16(panelFrame.left + 1)}, root.lastRgn));
}
