// The tray items and the D-Bus methods.
#include "EveryCommandFixture.h"

// The rows run in order on one fixture and share its state. Those that toggle the projector or the
// keyboard do so twice, on and off again, so that the next row finds both off. Quit has to stay
// last.
const std::vector<SCallRow> kCallRows = {
    {"tray Projector Mode", Nothing,
     [](F& f) {
         Tray(f, cmd_DockToggleProjector);
         EXPECT_TRUE(ProjectorBecomes(f, true));
         f.Idle();
         EXPECT_TRUE(f.mApp->GetTrayMenu()->IsMarked(cmd_DockToggleProjector));
         Tray(f, cmd_DockToggleProjector);
         EXPECT_TRUE(ProjectorBecomes(f, false));
     }},
    {"tray On-screen Keyboard", Nothing,
     [](F& f) {
         Tray(f, cmd_DockToggleKeyboard);
         EXPECT_TRUE(f.KeyboardOpen());
         EXPECT_FALSE(f.mApp->GetTrayMenu()->IsMarked(cmd_DockToggleKeyboard)) << "the keyboard item is never marked";
         Tray(f, cmd_DockToggleKeyboard);
         EXPECT_FALSE(f.KeyboardOpen());
     }},
    {"D-Bus Snapshot", [](F& f) { f.Ink(); },
     [](F& f) {
         const SInt32 before = f.Snaps();
         Bus(f, "Snapshot");
         EXPECT_EQ(f.Snaps(), before + 1);
     }},
    {"D-Bus ToggleProjector", Nothing,
     [](F& f) {
         Bus(f, "ToggleProjector");
         EXPECT_TRUE(ProjectorBecomes(f, true));
         Bus(f, "ToggleProjector");
         EXPECT_TRUE(ProjectorBecomes(f, false));
     }},
    {"D-Bus ToggleKeyboard", Nothing,
     [](F& f) {
         Bus(f, "ToggleKeyboard");
         EXPECT_TRUE(f.KeyboardOpen());
         Bus(f, "ToggleKeyboard");
         EXPECT_FALSE(f.KeyboardOpen());
     }},
    {"D-Bus Preferences", Nothing,
     [](F& f) {
         const int before = f.mDialogs.mShown;
         Bus(f, "Preferences");
         // The dialog may appear only after the bus call has returned, so the loop runs for up to
         // five seconds until one more dialog has been counted.
         EXPECT_TRUE(f.RunUntil([&] { return f.mDialogs.mShown > before; }, std::chrono::seconds(5)));
         EXPECT_EQ(f.mDialogs.mLast, std::type_index(typeid(CCorvanePrefsDialog))) << f.mDialogs.mLast.name();
     }},
    {"D-Bus Open",
     [](F& f) {
         f.mSystem.mSaveTo = f.mHome / "Sent.tvfl";
         f.Choose(cmd_Save);
         // The copy has a name of its own because the original is already in front: opening that
         // one would leave the front name unchanged and prove nothing.
         std::filesystem::copy_file(f.mSystem.mSaveTo, f.mHome / "Sent copy.tvfl");
     },
     [](F& f) {
         const QDBusMessage reply = f.Call("Open", {QString::fromStdString((f.mHome / "Sent copy.tvfl").string())});
         EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
         f.Settle();
         ASSERT_TRUE(f.FollowFrontDocument());
         EXPECT_EQ(f.FrontName(), "Sent copy.tvfl") << "the file took the front document's place";
     }},
    {"D-Bus Activate", Nothing,
     [](F& f) {
         // A Pascal string: the first byte is the length, 5 for the five letters of "Other", and
         // no terminating zero is needed.
         const unsigned char title[] = {5, 'O', 't', 'h', 'e', 'r'};
         LWindow other(nullptr, Rect{40, 40, 240, 340}, title);
         other.Show();
         other.Select();
         // Activate can only be seen to work if another window is in front beforehand, hence the
         // assertion. The window is local and goes when the row ends.
         ASSERT_EQ(LWindow::FetchTopRegular(), &other);
         Bus(f, "Activate");
         EXPECT_EQ(LWindow::FetchTopRegular(), f.mDoc->GetDocWindow()) << "the document's window came forward";
     }},
    {"D-Bus Quit", Nothing,
     [](F& f) {
         Bus(f, "Quit");
         EXPECT_TRUE(f.mApp->IsQuitting());
     }},
};

TEST_F(EveryCommand, TrayItemsAndBusMethodsDoWhatTheyName) {
    if (!mServer) GTEST_SKIP() << "dbus-daemon is not available";
    for (const SCallRow& row : kCallRows) {
        SCOPED_TRACE(row.call);
        if (row.arrange) row.arrange(*this);
        row.effect(*this);
        // A failed ASSERT inside a row returns from that row's lambda only. Without this check the
        // loop would carry on with rows that build on the state it left unfinished.
        if (HasFatalFailure()) return;
    }
}
