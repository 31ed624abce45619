// The dashboard, hardware calibration and export, reached as a presenter reaches them.
#include "EveryCommandFixture.h"

namespace {

constexpr CommandT kLeaveAnnotation = 1538;  // the annotation palette's and the full-screen board's own

}  // namespace

// The dashboard, hardware calibration and export, reached as a presenter reaches them.
const std::vector<SCallRow> kProjectorAndExportRows = {
    {"File > Export with the board's header clicked",
     [](F& f) {
         f.Ink();
         // This is the only snapshot the table takes, and the Show Live Board row further down
         // needs it to have something to step back to.
         f.Choose(cmd_Snap);
         f.ClickHeader(FourCC("THdr"));
     },
     [](F& f) {
         EXPECT_TRUE(f.MenuEnabled(cmd_ExportImage));
         // ExportsPages returns a check instead of running one, so it is called here at once with
         // the fixture and the command.
         F::ExportsPages("Board", 1)(f, cmd_ExportImage);
     }},
    {"File > Export with the small board's header clicked", [](F& f) { f.ClickHeader(FourCC("SHdr")); },
     [](F& f) {
         EXPECT_TRUE(f.MenuEnabled(cmd_ExportImage));
         F::ExportsPages("Small board", 1)(f, cmd_ExportImage);
     }},
    {"File > Export as PNG with the board's header clicked", [](F& f) { f.ClickHeader(FourCC("THdr")); },
     [](F& f) {
         const int asked = f.mSystem.mSettingsAsks;
         f.mSystem.mSaveFormat = "PNG";
         F::ExportsPages("Board in PNG", 1)(f, cmd_ExportImage);
         // Reset so that a later export does not inherit the PNG format and ask for its settings.
         f.mSystem.mSaveFormat.clear();
         EXPECT_EQ(f.mSystem.mSettingsAsks, asked + 1) << "the format's settings not asked for";
         EXPECT_EQ(f.mSystem.mSettingsFormat, "PNG");
     }},
    {"tray Dashboard in projector mode",
     [](F& f) {
         Tray(f, cmd_DockToggleProjector);
         // Projector mode stays on after this row; the rows that follow use the dashboard and
         // annotation in it.
         EXPECT_TRUE(ProjectorBecomes(f, true));
     },
     [](F& f) {
         const bool before = f.mApp->GetProjector().IsDashboardVisible();
         Tray(f, cmd_DockToggleDashboard);
         // The idle pass comes before the tray mark is read, so that the mark can catch up with
         // the dashboard. If it was hidden before, it must now be visible and its item marked.
         f.Idle();
         EXPECT_NE(f.mApp->GetProjector().IsDashboardVisible(), before);
         EXPECT_EQ(f.mApp->GetTrayMenu()->IsMarked(cmd_DockToggleDashboard), !before);
     }},
    {"D-Bus ToggleDashboard", Nothing,
     [](F& f) {
         const bool before = f.mApp->GetProjector().IsDashboardVisible();
         Bus(f, "ToggleDashboard");
         EXPECT_NE(f.mApp->GetProjector().IsDashboardVisible(), before);
     }},
    {"Board > Show Live Board while annotating",
     [](F& f) {
         f.Choose(cmd_PreviousSnap);
         // Showing that the command is enabled before annotation starts gives the later disabled
         // check its meaning; without a snapshot on show it could be disabled for another reason.
         EXPECT_TRUE(f.MenuEnabled(cmd_ShowLiveBoard)) << "a snapshot is shown";
         f.mApp->GetProjectorLink()->GetProjector().Annotate(msg_RedPen, true);
         f.Settle();
     },
     [](F& f) {
         ASSERT_TRUE(f.mApp->GetProjector().IsAnnotating());
         EXPECT_FALSE(f.MenuEnabled(cmd_ShowLiveBoard));
         // Leaving annotation is checked and also cleans up, so that the next row does not start
         // while annotating.
         f.Choose(kLeaveAnnotation);
         EXPECT_FALSE(f.mApp->GetProjector().IsAnnotating());
     }},
    {"Board > Calibrate Hardware with Shift held as the menu opens",
     [](F& f) {
         EXPECT_FALSE(f.ShownEnabled("Calibrate Hardware"));
         f.ModifierKey(QEvent::KeyPress, Qt::Key_Meta);
         // Super arrives as controlKey. If the key press had been lost, the item would be disabled
         // anyway and the next check would prove nothing.
         EXPECT_EQ(UEventPump::GetModifiers() & controlKey, controlKey) << "the key did not reach the window";
         EXPECT_FALSE(f.ShownEnabled("Calibrate Hardware")) << "Super belongs to the desktop";
         // Super is released before Shift goes down, so that Shift alone accounts for the item
         // becoming enabled.
         f.ModifierKey(QEvent::KeyRelease, Qt::Key_Meta);
         f.ModifierKey(QEvent::KeyPress, Qt::Key_Shift);
     },
     [](F& f) {
         EXPECT_TRUE(f.ShownEnabled("Calibrate Hardware"));
         F::Opens<CBoardSelectDialog>()(f, cmd_CalibrateHardware);
         // The release comes after the dialog check, because the command is tried with Shift still
         // held. It also keeps the modifier from staying down beyond this row.
         f.ModifierKey(QEvent::KeyRelease, Qt::Key_Shift);
         EXPECT_FALSE(f.ShownEnabled("Calibrate Hardware"));
     }},
};

TEST_F(EveryCommand, DashboardCalibrationAndExportDoWhatTheyName) {
    if (!mServer) GTEST_SKIP() << "dbus-daemon is not available";
    for (const SCallRow& row : kProjectorAndExportRows) {
        SCOPED_TRACE(row.call);
        // A row may go without an arrange step, but its effect is called unchecked and must be
        // set.
        if (row.arrange) row.arrange(*this);
        row.effect(*this);
    }
}
