/*
 * Drives the window of a started application's front document by direct calls: key records go to
 * HandleKeyPress, size changes to ResizeFrameBy and the saved place to a stream in memory. SetUp
 * finishes with the document and its window found, so a test can look up panes by their
 * four-letter codes and compare their state before and after.
 */
#include <gtest/gtest.h>

#include "../startup/AppTestSupport.h"
#include "CCorvaneDoc.h"
#include "CCorvaneWindow.h"
#include "EventPump.h"
#include "Events.h"
#include "FakeProjector.h"
#include "LControl.h"
#include "LHandleStream.h"
#include "SnapMessages.h"

namespace {

class DocumentWindow : public AppTest::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        Start().StartUp();
        Idle();
        mDoc = CCorvaneDocApp::FindFrontDoc();
        ASSERT_NE(mDoc, nullptr);
        mWindow = dynamic_cast<CCorvaneWindow*>(mDoc->GetDocWindow());
        ASSERT_NE(mWindow, nullptr);
    }
    void TearDown() override {
        // The modifier source is set on UEventPump itself, not on the window, so a held Command
        // key would otherwise carry over into later tests.
        UEventPump::SetModifierSource(nullptr);
        AppFixture::TearDown();
    }
    EventRecord Key(char c, EventModifiers modifiers) {
        EventRecord key{};
        key.what = keyDown;
        key.message = UInt8(c);
        key.modifiers = modifiers;
        return key;
    }
    CCorvaneDoc* mDoc = nullptr;
    CCorvaneWindow* mWindow = nullptr;
};

TEST_F(DocumentWindow, CommandRPressesTheRedPenButtonAndRWithoutCommandDoesNothing) {
    MessageCounter colors(msg_GlobalPenColor);
    mApp->AddListener(&colors);
    auto* red = dynamic_cast<LControl*>(mWindow->FindPaneByID(FourCC("RedB")));
    ASSERT_NE(red, nullptr);

    mWindow->HandleKeyPress(Key('r', 0));
    EXPECT_EQ(red->GetValue(), 0);
    EXPECT_EQ(colors.mCount, 0);
    // The modifier source and the key record below are made to agree that Command is held.
    UEventPump::SetModifierSource([] { return EventModifiers(cmdKey); });
    EXPECT_TRUE(mWindow->HandleKeyPress(Key('r', cmdKey)));
    EXPECT_EQ(red->GetValue(), 1);
    EXPECT_EQ(colors.mCount, 1) << "the document set the board's pen";
    mApp->RemoveListener(&colors);
}

TEST_F(DocumentWindow, TheLogoHidesWhenThereIsNoRoomBesideThePaletteAndComesBack) {
    LPane* logo = mWindow->FindPaneByID(FourCC("PLgo"));
    LPane* palette = mWindow->FindPaneByID(FourCC("TbrV"));
    ASSERT_NE(logo, nullptr);
    ASSERT_NE(palette, nullptr);
    SDimension16 window, paletteSize, logoSize;
    mWindow->GetFrameSize(window);
    palette->GetFrameSize(paletteSize);
    logo->GetFrameSize(logoSize);
    // The width the window can lose before the logo no longer fits. With a spare of 30, shrinking
    // by 31 leaves the logo one pixel short and hides it; growing by 1 brings the spare to 0,
    // which still counts as room.
    const SInt16 spare = SInt16(window.width - paletteSize.width - (logoSize.width + CCorvaneWindow::kLogoMargin));
    ASSERT_GE(spare, 0) << "the layout leaves room for the logo";
    EXPECT_TRUE(logo->IsVisible());

    mWindow->ResizeFrameBy(SInt16(-spare - 1), 0, false);
    EXPECT_FALSE(logo->IsVisible());
    mWindow->ResizeFrameBy(1, 0, false);
    EXPECT_TRUE(logo->IsVisible());
}

TEST_F(DocumentWindow, SavesItsPlaceAsTwentyFourBytesAndReadsThemBack) {
    LHandleStream place;
    mWindow->SavePlace(&place);
    EXPECT_EQ(place.GetLength(), 24);
    place.SetMarker(0, streamFrom_Start);
    mWindow->RestorePlace(&place);
    // The marker shows that reading consumes exactly the 24 bytes that were written, so data
    // stored after the place would stay aligned.
    EXPECT_EQ(place.GetMarker(), 24);
}

}  // namespace
