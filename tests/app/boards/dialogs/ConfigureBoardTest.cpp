// Board > Configure Board… in the running application with two simulated
// boards: the first one found is applied at start, the menu command's dialog
// lists both, and the board chosen there replaces it.
#include <gtest/gtest.h>

#include <optional>

#include "AppTestSupport.h"
#include "BoardDialogSupport.h"
#include "CBoardSelectDialog.h"
#include "CCorvanePrefs.h"
#include "CPhysicalBoard.h"
#include "CTouchBoardParser.h"
#include "CVirtualBoard.h"
#include "CWhiteboard.h"
#include "DiscoveryFixtures.h"
#include "TouchBoardSimProcess.h"
#include "WhiteboardMessages.h"

using namespace BoardDialogTest;
using namespace std::chrono_literals;

namespace {

// Replaces the board applied at start with another one by way of the menu command. Two simulators
// stand behind links in the test's temporary folder, and ConfiguredPort tells which of them the
// whiteboard is using. The test waits for the first board, picks the other one in the dialog, and
// then checks the port, the saved remote filter and the download window. The port paths have to be
// set before the application is started.
class ConfigureBoard : public AppTest::AppFixture {
protected:
    void SetUp() override {
        mUseFakeClock = false;  // the probes time out on the real clock
        AppFixture::SetUp();
        CCarbonXSerialPort::SetExtraPortPaths({linkA, linkB});
    }
    void TearDown() override {
        AppFixture::TearDown();
        CCarbonXSerialPort::SetExtraPortPaths({});
        sOpenDialog = nullptr;
    }
    std::string ConfiguredPort() {
        CVirtualBoard* record = mApp->GetWhiteboard()->GetBoardConfiguration().GetFirstBoard();
        // An empty name stands for no board yet, and the test waits on exactly that after the
        // start.
        if (record == nullptr || record->GetPhysicalBoard() == nullptr) return std::string();
        return record->GetPhysicalBoard()->GetPortName().GetString();
    }

    FakeUdevTree tree;
    const std::string linkA = mTemp / "board-a";
    const std::string linkB = mTemp / "board-b";
};

}  // namespace

TEST_F(ConfigureBoard, TheBoardChosenInTheDialogReplacesTheFirstOneFound) {
    TouchBoardSimProcess simA({"--link", linkA, "--interval", "2"});
    TouchBoardSimProcess simB({"--link", linkB, "--interval", "2", "--size", "48x36"});
    CCorvaneDocApp& app = Start();
    RegisterRecording<CBoardSelectDialog>();
    ASSERT_TRUE(PumpUntil([&] { return !ConfiguredPort().empty(); }, 15s)) << "a board is applied at start";
    const std::string first = ConfiguredPort();
    // Either board may be found first, so the one to choose is worked out from the one in use, not
    // fixed in advance.
    const std::string other = first == linkA ? linkB : linkA;

    // The remote filter the dialog confirms goes into the settings.
    gMerrowindRemoteIDFilter = 2;
    // Different from the global filter, so the 2 found afterwards can only have been written by
    // the command.
    app.GetCorvanePrefs()->mSettings.mGeneral.mRemoteIDFilter = 0;
    std::vector<std::string> listed;
    bool downloadWindowHidden = false;
    // Waiting for both rows first makes sure that the loop over rows 1 and 2 finds an object in
    // each.
    User user({{[](LWindow& d) { return ListOf(d).GetCount() == 2; },
                [&](LWindow& d) {
                    // Read while the dialog is open, because the suppression must be gone again
                    // once the command has returned.
                    downloadWindowHidden = app.GetDownloadManager().IsDownloadWindowSuppressed();
                    CObjectColumn& list = ListOf(d);
                    for (TableIndexT r = 1; r <= 2; ++r) {
                        listed.push_back(list.GetObj(r)->GetDescriptor());
                        if (listed.back() == other) list.SelectCell({r, 1});
                    }
                }},
               {[](LWindow& d) { return Enabled(d, "okok"); }, [](LWindow& d) { Press(d, "okok"); }}},
              30s);
    EXPECT_TRUE(app.ProcessCommand(cmd_ConfigureBoard));
    EXPECT_FALSE(user.timedOut) << "stopped after step " << user.StepsTaken();
    EXPECT_EQ(listed.size(), 2u);
    EXPECT_EQ(ConfiguredPort(), other);
    EXPECT_TRUE(downloadWindowHidden) << "the firmware download window stays away while the dialog runs";
    EXPECT_FALSE(app.GetDownloadManager().IsDownloadWindowSuppressed());
    EXPECT_EQ(app.GetCorvanePrefs()->mSettings.mGeneral.mRemoteIDFilter, 2);
    // The filter is global and would otherwise be carried into later tests.
    gMerrowindRemoteIDFilter = 0;
}
