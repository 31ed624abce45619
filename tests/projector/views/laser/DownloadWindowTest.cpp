// The application's download manager and its window, offscreen: a download
// the boot loader took gets a status view whose bar follows the progress and
// whose caption the stage; the window goes with the last download, and stays
// hidden while the board selection suppresses it.
#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "CDownloadStatusView.h"
#include "CDownloadWindow.h"
#include "CLaserDSPDownload.h"
#include "EngineFixtures.h"
#include "LProgressBar.h"
#include "LStr255.h"

namespace {

// The tests broadcast a download's messages by hand instead of running a transfer, and read the
// outcome back from the manager's window and its panes. The order of calls matters: Follow comes
// first, msg_DownloadBootAccepted then brings up the window, and msg_DownloadStopped takes that
// download's view away again. GetWindow is asked afresh after a stop, because it returns null once
// no download is left.
class DownloadWindow : public AppTest::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        Start();
    }
    // What parameter points to depends on the message: the download itself for accepted and
    // stopped, a double for progress, a std::string for the status text.
    void Broadcast(CLaserDSPDownload& download, MessageT message, void* parameter) {
        download.BroadcastMessage(message, parameter);
    }
    FakeSerialPort port;
};

}  // namespace

TEST_F(DownloadWindow, ShowsATakenDownloadAndFollowsItsProgress) {
    CDownloadManager& manager = mApp->GetDownloadManager();
    CLaserDSPDownload download(&port);
    manager.Follow(download);
    EXPECT_EQ(manager.GetWindow(), nullptr) << "no window before the boot loader takes the download";
    Broadcast(download, msg_DownloadBootAccepted, &download);
    CDownloadWindow* window = manager.GetWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->IsVisible());
    CDownloadStatusView* view = window->FindView(&download);
    ASSERT_NE(view, nullptr);
    auto* bar = dynamic_cast<LProgressBar*>(view->FindPaneByID(CDownloadStatusView::kProgressBar));
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->IsIndeterminate());

    struct Row {
        double progress;
        bool indeterminate;
        SInt32 value;
    };
    // The rows build on each other. At 0.05 the bar is still indeterminate with value 0, 0.5 makes
    // it determinate at 50, and 1.0 makes it indeterminate again while the 50 of the row before
    // stays.
    for (const Row& row : {Row{0.05, true, 0}, Row{0.5, false, 50}, Row{1.0, true, 50}}) {
        // The message takes a plain void pointer, which a member of the const row does not convert
        // to, hence the copy.
        double p = row.progress;
        Broadcast(download, msg_DownloadProgress, &p);
        EXPECT_EQ(bar->IsIndeterminate(), row.indeterminate) << row.progress;
        EXPECT_EQ(bar->GetValue(), row.value) << row.progress;
    }
    std::string caption = "Sending the loader";
    Broadcast(download, msg_DownloadStatusText, &caption);
    Str255 shown;
    view->FindPaneByID(CDownloadStatusView::kCaption)->GetDescriptor(shown);
    EXPECT_EQ(LStr255(shown).ToString(), caption);
    window->UpdatePort();

    // From here on window, view and bar must not be used.
    Broadcast(download, msg_DownloadStopped, &download);
    EXPECT_EQ(manager.GetWindow(), nullptr) << "the window goes with its last download";
}

TEST_F(DownloadWindow, StaysHiddenWhileSuppressed) {
    CDownloadManager& manager = mApp->GetDownloadManager();
    CLaserDSPDownload first(&port);
    manager.Follow(first);
    // Suppressed before the download is taken, so the window is created but not shown.
    manager.SuppressDownloadWindow(true);
    Broadcast(first, msg_DownloadBootAccepted, &first);
    ASSERT_NE(manager.GetWindow(), nullptr);
    EXPECT_FALSE(manager.GetWindow()->IsVisible());
    manager.SuppressDownloadWindow(false);
    EXPECT_TRUE(manager.GetWindow()->IsVisible());

    FakeSerialPort other;
    CLaserDSPDownload second(&other);
    manager.Follow(second);
    Broadcast(second, msg_DownloadBootAccepted, &second);
    EXPECT_EQ(manager.GetWindow()->CountDownloads(), 2);
    SPoint32 firstAt{}, secondAt{};
    manager.GetWindow()->FindView(&first)->GetFrameLocation(firstAt);
    manager.GetWindow()->FindView(&second)->GetFrameLocation(secondAt);
    EXPECT_GT(secondAt.v, firstAt.v) << "the views are stacked";
    // The first download ends while the second runs, so the window has to stay with one view.
    Broadcast(first, msg_DownloadStopped, &first);
    ASSERT_NE(manager.GetWindow(), nullptr);
    EXPECT_EQ(manager.GetWindow()->CountDownloads(), 1);
    Broadcast(second, msg_DownloadStopped, &second);
    EXPECT_EQ(manager.GetWindow(), nullptr);
}
