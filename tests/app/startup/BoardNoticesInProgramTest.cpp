// In the running program: a simulated board that is unplugged brings one
// desktop notice after the delay, and plugged back in, the "works again" one.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "AppTestSupport.h"
#include "BoardMessages.h"
#include "CBoardStatusNotifier.h"
#include "CCarbonXSerialPort.h"
#include "CDesktopNotifications.h"
#include "CWhiteboard.h"
#include "FakeNotificationService.h"
#include "PrivateBus.h"
#include "ResourceStore.h"
#include "StringListIDs.h"
#include "TouchBoardSimProcess.h"

namespace {

using Texts = std::vector<std::string>;

// Runs the application on real time with a notification service of its own on a private bus. The
// service has one connection and the program's sink another, named "program-app", so notices
// really travel over the bus.
class BoardNoticesInProgram : public AppTest::AppFixture {
protected:
    void SetUp() override {
        mUseFakeClock = false;  // the port scan and the board's answers run on real time
        AppFixture::SetUp();
        // The skip leaves SetUp before the service and the sink exist. TearDown still runs after
        // it, which is why it tests mSink.
        if (mBus.Address().isEmpty()) GTEST_SKIP() << "dbus-daemon is not available";
        mService = std::make_unique<AppTest::FakeNotificationService>(mBus.Address());
        ASSERT_TRUE(mService->IsRegistered());
        mSink = std::make_unique<CDesktopNotifications>(QDBusConnection::connectToBus(mBus.Address(), "program-app"));
        mPrevious = SetNotificationSink(mSink.get());
    }
    void TearDown() override {
        // The base fixture is taken down first, while the sink and the service still exist. The
        // former sink is put back before the one that replaced it is destroyed, and the named
        // connection is closed last.
        AppFixture::TearDown();
        CCarbonXSerialPort::SetExtraPortPaths({});
        if (mSink) SetNotificationSink(mPrevious);
        mSink.reset();
        mService.reset();
        QDBusConnection::disconnectFromBus("program-app");
    }
    // The simulator is linked to the same path each time, so a board plugged in again appears
    // where the program was told to look.
    std::unique_ptr<TouchBoardSimProcess> Plug() {
        return std::make_unique<TouchBoardSimProcess>(std::vector<std::string>{"--link", mPort.string()});
    }
    static std::string TextOf(SInt32 status) {
        return ResourceStore::GetIndString(STRx_BoardStatusTexts, SInt16(status));
    }

    AppTest::PrivateBus mBus;
    std::unique_ptr<AppTest::FakeNotificationService> mService;
    std::unique_ptr<CDesktopNotifications> mSink;
    ANotificationSink* mPrevious = nullptr;
    std::filesystem::path mPort = mHome / "board";
};

TEST_F(BoardNoticesInProgram, UnpluggingTheBoardShowsOneNoticeAfterTheDelayAndPluggingItBackTellsItWorks) {
    auto sim = Plug();
    CCarbonXSerialPort::SetExtraPortPaths({mPort.string()});
    Start().StartUp();
    Idle();
    ASSERT_TRUE(
        RunUntil([&] { return mApp->GetBoardStatus() == kRecordWorking && mApp->GetWhiteboard()->HaveBoards(); },
                 std::chrono::seconds(20)))
        << "the simulated board was not adopted";
    // The notifier appears some time after the start. Unplugging waits for it, so that the loss
    // happens while it is there to report it.
    ASSERT_TRUE(RunUntil([&] { return mApp->GetStatusNotifier() != nullptr; }, std::chrono::seconds(20)));
    EXPECT_TRUE(mService->mNotices.empty()) << "a working board is no news";

    sim.reset();
    ASSERT_TRUE(RunUntil([&] { return mApp->GetBoardStatus() != kRecordWorking; }, std::chrono::seconds(10)))
        << "the board was not seen to go";
    // Whatever status ended the wait is kept, since the notice has to carry the text of exactly
    // that one.
    const SInt32 lost = mApp->GetBoardStatus();
    // Taken when the loss is noticed, which can be a little after it happened, so the measured
    // span can be slightly shorter than the real delay.
    const auto gone = std::chrono::steady_clock::now();
    ASSERT_TRUE(RunUntil([&] { return !mService->mNotices.empty(); }, std::chrono::seconds(10)))
        << "no notice for the lost board";
    EXPECT_GE(std::chrono::steady_clock::now() - gone, std::chrono::milliseconds(2900)) << "shown before the delay";
    EXPECT_EQ(mService->Open(), Texts{TextOf(lost)});
    // In the desktop notification protocol a timeout of 0 means that the notice does not expire.
    EXPECT_EQ(mService->mNotices[0].expire, 0) << "a lost board waits for the presenter";
    // No second notice: once the notifier shows the notice of the status the program has, with none due, nothing
    // more comes until the status changes.
    const CBoardStatusNotifier* notifier = mApp->GetStatusNotifier();
    EXPECT_TRUE(RunUntil(
        [&] {
            return notifier->IsActive() && notifier->GetDueTick() == 0 &&
                   notifier->GetStatus() == mApp->GetBoardStatus();
        },
        std::chrono::seconds(10)));
    EXPECT_EQ(mService->mNotices.size(), 1u) << "one notice for one loss";

    sim = Plug();
    ASSERT_TRUE(RunUntil([&] { return mApp->GetBoardStatus() == kRecordWorking; }, std::chrono::seconds(20)))
        << "the board plugged back in was not taken up again";
    // mNotices keeps closed notices as well, so loss and recovery make two, while Open lists those
    // still showing.
    ASSERT_TRUE(RunUntil([&] { return mService->mNotices.size() == 2; }, std::chrono::seconds(5)));
    EXPECT_EQ(mService->Open(), Texts{TextOf(kRecordWorking)});
    EXPECT_FALSE(mService->mNotices[0].open) << "the lost-board notice gave way";
    // Nothing in the test closes this notice, so it has to go away by itself within the time
    // limit.
    ASSERT_TRUE(RunUntil([&] { return mService->Open().empty(); }, std::chrono::seconds(5)))
        << "the works-again notice stayed";
}

}  // namespace
