#include <gtest/gtest.h>

#include <QApplication>

#include "LApplication.h"
#include "LControl.h"
#include "LDrawingAttachments.h"
#include "LException.h"
#include "LHandleStream.h"
#include "LListener.h"
#include "LStaticText.h"
#include "LWindow.h"
#include "UReanimator.h"

namespace {

QApplication& App() {
    static int argc = 1;
    static char name[] = "powerplant_reader_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

struct ReaderFixture : ::testing::Test {
    ReaderFixture() {
        App();
        URegistrar::RegisterFrameworkClasses();
        UViewResources::SetFolder(READER_VIEWS);
    }
    LApplication app;
};

struct Ear : LListener {
    void ListenToMessage(MessageT m, void*) override { heard.push_back(m); }
    std::vector<MessageT> heard;
};

}  // namespace

TEST_F(ReaderFixture, BuildsAWindowWhosePanesAreFoundById) {
    LWindow* window = LWindow::CreateWindow(100, &app);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetSuperCommander(), &app);
    Rect bounds;
    window->GetGlobalBounds(bounds);
    EXPECT_EQ(bounds, (Rect{60, 80, 260, 380}));
    Str255 title;
    window->GetDescriptor(title);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(title + 1), title[0]), "R\x8E" "ader");  // Mac OS Roman

    auto* caption = dynamic_cast<LStaticText*>(window->FindPaneByID('capt'));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->GetText(), "Hello");
    auto* box = dynamic_cast<LView*>(window->FindPaneByID('box '));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetSuperView(), window);
    SPoint32 pos;
    box->GetScrollPosition(pos);
    EXPECT_EQ(pos, (SPoint32{20, 0}));
    EXPECT_NE(box->FindAttachment<LColorEraseAttachment>(), nullptr);

    auto* ok = dynamic_cast<LPushButton*>(window->FindPaneByID('OK  '));
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->GetSuperView(), box);
    EXPECT_EQ(ok->GetValueMessage(), 900);
    Rect frame;
    ok->CalcPortFrameRect(frame);
    EXPECT_EQ(frame, (Rect{50, 20, 74, 100}));  // inside the view's image, scrolled by 20

    Ear ear;
    UReanimator::LinkListenerToBroadcasters(&ear, window, 100);
    ok->SimulateHotSpotClick(1, 0);
    auto* check = dynamic_cast<LCheckBox*>(window->FindPaneByID('chck'));
    ASSERT_NE(check, nullptr);
    check->SetValue(1);
    EXPECT_EQ(ear.heard, (std::vector<MessageT>{900, MessageT(FourCC("chck"))}));

    window->ResizeWindowBy(40, 20);  // the bound view follows
    SDimension16 size;
    box->GetFrameSize(size);
    EXPECT_EQ(size, (SDimension16{320, 140}));
    delete window;
}

TEST_F(ReaderFixture, UnknownClassesAndDamagedStreamsThrowAndLeaveNothingBehind) {
    EXPECT_THROW(UReanimator::ReadObjects(FourCC("PPob"), 101), LException);
    EXPECT_THROW(UReanimator::ReadObjects(FourCC("PPob"), 999), LException);

    std::string bytes;
    ASSERT_TRUE(UViewResources::GetResource(FourCC("PPob"), 100, bytes));
    for (std::size_t cut : {bytes.size() / 3, bytes.size() / 2, bytes.size() - 4}) {
        LHandleStream stream;
        stream.WriteBlock(bytes.data(), SInt32(cut));
        stream.SetMarker(0, streamFrom_Start);
        const std::size_t windows = LWindow::GetWindowList().size();
        EXPECT_THROW(UReanimator::ReadObjects(stream), LException) << cut;
        EXPECT_EQ(LWindow::GetWindowList().size(), windows) << cut;
    }
}

TEST_F(ReaderFixture, TopLevelPanesGoIntoTheDefaultView) {
    LView holder;
    UReanimator::StDefaults defaults(&holder, nullptr);
    SReanimated first = UReanimator::ReadObjects(FourCC("PPob"), 102);
    EXPECT_EQ(first.pane, holder.FindPaneByID('top1'));
    ASSERT_EQ(holder.GetSubPanes().size(), 2u);
    EXPECT_EQ(holder.GetSubPanes()[1]->GetPaneID(), PaneIDT(FourCC("top2")));
}
