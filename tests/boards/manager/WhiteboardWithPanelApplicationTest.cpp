// Configuring a board while the Merrowind panel application runs: the fake
// panel application answers over real FIFOs, the board comes in only when
// the panel application has released it, and a port it handed over goes
// back to it.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "CCarbonXSerialPort.h"
#include "CPort.h"
#include "CPortManager.h"
#include "CPortNode.h"
#include "CWhiteboard.h"
#include "FakePanelProcess.h"
#include "MainThreadCall.h"
#include "ManagerServices.h"
#include "TempFolder.h"
#include "TtyDevices.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

constexpr const char* kBoardList = "eBoardList=eBoardList|1|Board 77|ttyS7|15000|1000|1000|13000|63|45|\\n";
constexpr const char* kReleased =
    "eBoardReleased|Board 77|ttyS7|15000|1000|1000|13000|63|45|1|2|10|20|30|40|50|60|70|80|\\n";

// A literal's bytes with its inner zero bytes.
template <size_t N>
std::string Wire(const char (&text)[N]) {
    return std::string(text, N - 1);
}

class WhiteboardWithPanel : public ::testing::Test {
protected:
    WhiteboardWithPanel() {
        // One serial port without USB parent, ttyS7, as the port list shows it.
        const fs::path root = folder.Path() / "tree";
        const fs::path device = root / "sys/devices/platform/serial8250/tty/ttyS7";
        fs::create_directories(device / "device");
        fs::create_directories(root / "sys/class/tty");
        fs::create_directory_symlink(device, root / "sys/class/tty/ttyS7");
        CCarbonXSerialPort::SetDeviceSource(TtyDeviceSource::MakeTreeSource(root.string()));
    }
    ~WhiteboardWithPanel() override { CCarbonXSerialPort::SetDeviceSource(nullptr); }

    bool RunMainThreadUntil(const std::function<bool()>& done) {
        const auto until = std::chrono::steady_clock::now() + 5s;
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            DrainMainThreadCalls();
            std::this_thread::sleep_for(2ms);
        }
        return true;
    }

    // The panel's log once it holds the text (it logs in its own time).
    static std::string RequestsOnceThereAre(FakePanelProcess& panel, const std::string& text) {
        const auto until = std::chrono::steady_clock::now() + 3s;
        std::string requests = panel.Requests();
        while (requests.find(text) == std::string::npos && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(5ms);
            requests = panel.Requests();
        }
        return requests;
    }

    TempFolder folder;
    RecordingApplication app;
    RecordingProjector projector;
    RecordingSettings settings;
    ScriptedDialogs dialogs;
};

}  // namespace

TEST_F(WhiteboardWithPanel, ABoardChosenFromThePanelsListComesInOnlyOnceThePanelReleasedIt) {
    FakePanelProcess panel(folder.Path(), {kBoardList});
    ASSERT_TRUE(panel.IsReady());
    CPortManager manager(folder / "Merrowind");
    ASSERT_TRUE(manager.IsMerrowindRunning());
    manager.StartIdling();
    {
        CWhiteboard board(folder.Path());
        board.SetServices({&app, &projector, &settings, &dialogs});
        settings.useSaved = true;
        dialogs.selectOK = true;
        dialogs.onSelect = [&] {
            ASSERT_EQ(manager.GetNodes().size(), 1u) << "the panel's list was handled before the dialog";
            dialogs.chosen = new CVirtualBoard(manager.GetNodes()[0]->GetBoard(), 0, 0);
        };

        board.ConfigureBoard(nullptr);

        const std::string asked = Wire("Corvane1|eBoardList|\0Corvane1|eBoardRelease|ttyS7|\0");
        EXPECT_EQ(RequestsOnceThereAre(panel, asked), asked);
        EXPECT_FALSE(board.HaveBoards()) << "nothing is applied before the panel lets the board go";
        EXPECT_TRUE(manager.GetNodes().empty());
        EXPECT_TRUE(manager.IsIdling());
        EXPECT_FALSE(manager.HasListener(&board.GetBoardConfiguration()))
            << "boards found meanwhile are not taken until the next command";
        EXPECT_EQ(settings.saves, 0);

        ASSERT_TRUE(panel.Send("Corvane1", kReleased));
        ASSERT_TRUE(RunMainThreadUntil([&] { return board.HaveBoards(); }));
        CPhysicalBoard* taken = board.GetBoardConfiguration().GetFirstBoard()->GetPhysicalBoard();
        ASSERT_NE(taken, nullptr);
        EXPECT_TRUE(taken->IsHandedOver());
        EXPECT_EQ(taken->GetPort()->GetCarbonPortName().first, "ttyS7");
        EXPECT_EQ(settings.saves, 1);
        EXPECT_EQ(app.statuses.back(), 2);
        EXPECT_EQ(projector.calls.back(), "quadratic 2|2|2|2|10|20|30|40|50|60|70|80|");

        // Quitting: the node gives the port back, then the manager asks for a rescan.
        manager.KillAllNodesExcept(nullptr);
    }
    const std::string last = Wire("Corvane1|eBoardAvailable|ttyS7|\0Corvane1|eBoardScan|\0");
    const std::string requests = RequestsOnceThereAre(panel, last);
    EXPECT_EQ(requests.substr(requests.size() - std::min(requests.size(), last.size())), last) << requests;
}

// The wait for the board list handles the panel's events as they come; one
// of them may replace the configured record before the dialog starts.
TEST_F(WhiteboardWithPanel, TheSelectionStartsFromTheBoardConfiguredWhileTheListWasAwaited) {
    const std::string reply = std::string("eBoardList=") + kReleased + "eBoardList|0|\\n";
    FakePanelProcess panel(folder.Path(), {reply});
    CPortManager manager(folder / "Merrowind");
    CWhiteboard board(folder.Path());
    board.SetServices({&app, &projector, &settings, &dialogs});
    board.GetBoardConfiguration().AddBoard(new CVirtualBoard());  // remembered, its board not found

    board.ConfigureBoard(nullptr);  // cancelled

    ASSERT_TRUE(board.HaveBoards());
    EXPECT_EQ(dialogs.offered, board.GetBoardConfiguration().GetFirstBoard());
    ASSERT_NE(dialogs.offered->GetPhysicalBoard(), nullptr);
    EXPECT_EQ(dialogs.offered->GetPhysicalBoard()->GetPort()->GetCarbonPortName().first, "ttyS7");
}

TEST_F(WhiteboardWithPanel, AManagerGoneBeforeThePortNodesLeavesThemNothingToCall) {
    FakePanelProcess panel(folder.Path());
    CPortManager manager(folder / "Merrowind");
    {
        CWhiteboard board(folder.Path());
        board.TakeMerrowindBoard(
            [] {
                MerrowindBoard b;
                b.name = "Board 77";
                b.device = "ttyS7";
                b.e1 = 15000;
                b.e3 = 1000;
                b.e4 = 13000;
                b.width = 63;
                b.height = 45;
                return b;
            }(),
            false, "");
        ASSERT_EQ(manager.GetNodes().size(), 1u);
    }
    manager.KillAllNodesExcept(nullptr);  // the node's board was handed over
    const std::string scan = Wire("Corvane1|eBoardScan|\0");
    EXPECT_EQ(RequestsOnceThereAre(panel, scan), scan);
}
