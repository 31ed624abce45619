// The program modes and what snapping and erasing may do in each.
#include <gtest/gtest.h>

#include "ProgramMode.h"

namespace {

using namespace ProgramMode;

TEST(ProgramModes, FollowFromTheProjectorAndTheFullScreenBoard) {
    struct Case {
        bool projector, annotating, front, fullScreen;
        EProgramMode expected;
    };
    // Without the projector, only the full screen flag matters. With it, annotating wins over
    // front: the last case is annotation although front is false. If not annotating, front chooses
    // between the two projector modes, and full screen changes nothing.
    const Case cases[] = {
        {false, false, true, false, kMode_Window},
        {false, true, false, false, kMode_Window},  // annotation needs the projector
        {false, false, true, true, kMode_FullScreenBoard},
        {true, false, true, false, kMode_ProjectorFront},
        {true, false, true, true, kMode_ProjectorFront},
        {true, false, false, false, kMode_ProjectorBehind},
        {true, true, true, false, kMode_Annotation},
        {true, true, false, true, kMode_Annotation},
    };
    for (const Case& c : cases) {
        // The four flags are printed as digits on failure, so 1011 means that annotating alone was
        // false.
        EXPECT_EQ(Compute({c.projector, c.annotating, c.front, c.fullScreen}), c.expected)
            << c.projector << c.annotating << c.front << c.fullScreen;
    }
}

TEST(ProgramModes, DecideWhatSnappingAndErasingMayDo) {
    struct Case {
        EProgramMode mode;
        SPages pages;
        bool snap, snapErase, erase;
        EErase erased;
    };
    // The first two flags concern the live page and the third the active page. The second is what
    // separates a changed live page from an unchanged one.
    const SPages none{};
    const SPages liveOnly{true, true, false};
    const SPages liveUnchanged{true, false, false};
    const SPages activeOnly{false, false, true};
    // In the window, a plain snap needs both live page flags, but snapping with erasing needs just
    // the first. Behind the projector and in annotation, snapping is allowed even with no flag
    // set.
    const Case cases[] = {
        {kMode_Window, none, false, false, false, EErase::LivePage},
        {kMode_Window, liveOnly, true, true, true, EErase::LivePage},
        {kMode_Window, liveUnchanged, false, true, true, EErase::LivePage},
        {kMode_FullScreenBoard, liveOnly, true, true, true, EErase::LivePage},
        {kMode_FullScreenBoard, activeOnly, false, false, false, EErase::LivePage},
        // The page shown enables erase-all, and it is that page that is erased.
        {kMode_ProjectorFront, activeOnly, false, false, true, EErase::ActivePage},
        {kMode_ProjectorFront, liveOnly, true, true, false, EErase::ActivePage},
        {kMode_ProjectorBehind, none, true, true, false, EErase::Nothing},
        {kMode_Annotation, none, true, true, false, EErase::LivePage},
        {kMode_Annotation, activeOnly, true, true, true, EErase::LivePage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        EXPECT_EQ(CanSnap(c.mode, c.pages), c.snap);
        EXPECT_EQ(CanSnapEraseAll(c.mode, c.pages), c.snapErase);
        EXPECT_EQ(CanEraseAll(c.mode, c.pages), c.erase);
        // The target depends on the mode alone, so it has a value even where erasing is not
        // allowed. Ask CanEraseAll first.
        EXPECT_EQ(ErasedByEraseAll(c.mode), c.erased);
    }
}

TEST(ProgramModes, ChooseHowASnapshotIsTaken) {
    EXPECT_EQ(SnapKind(kMode_Window), ESnap::CopyLivePage);
    EXPECT_EQ(SnapKind(kMode_FullScreenBoard), ESnap::CopyLivePage);
    EXPECT_EQ(SnapKind(kMode_ProjectorFront), ESnap::CopyLivePage);
    EXPECT_EQ(SnapKind(kMode_ProjectorBehind), ESnap::ScreenShotWithNotes);
    EXPECT_EQ(SnapKind(kMode_Annotation), ESnap::ActivePageWithNotes);
    // Both modes add notes, but only the one behind the projector grabs the screen.
    EXPECT_TRUE(ScreenShotGrabsScreen(kMode_ProjectorBehind));
    EXPECT_FALSE(ScreenShotGrabsScreen(kMode_Annotation));
}

}  // namespace
