/*
 * Reads insert views from layout resources and checks how they and their inserted content share
 * size, bindings and the chain of commanders. The fixture registers the classes and sets the
 * layout folder before a test reads a layout by number. The last test moves the target to and from
 * a view to see its focus ring appear and vanish.
 */
#include <gtest/gtest.h>

#include "CCommanderView.h"
#include "CFocusBorder.h"
#include "CInsertView.h"
#include "UReanimator.h"
#include "ViewTestSupport.h"

namespace {

struct InsertFixture : ::testing::Test {
    InsertFixture() {
        // The reader creates objects by their registered classes, so registration has to come
        // before the first Read.
        URegistrar::RegisterFrameworkClasses();
        TRegistrar<CInsertView>::Register();
        TRegistrar<CCommanderInsertView>::Register();
        TRegistrar<CCommanderView>::Register();
        UViewResources::SetFolder(VIEW_LAYOUTS);
    }
    // While the defaults object lives, root and top serve as super view and super commander of
    // what is read. The result is null if the top pane is not a T, so callers assert before using
    // it.
    template <class T>
    T* Read(ResIDT id) {
        UReanimator::StDefaults defaults(&root, &top);
        return dynamic_cast<T*>(UReanimator::ReadObjects(FourCC("PPob"), id).pane);
    }
    RootView root{600, 400};
    LCommander top{nullptr};
};

SDimension16 SizeOf(LPane* pane) {
    SDimension16 size;
    pane->GetFrameSize(size);
    return size;
}

}  // namespace

TEST_F(InsertFixture, TakesTheContentsSizeWithFitViewAndKeepsItsBindings) {
    auto* insert = Read<CInsertView>(201);
    ASSERT_NE(insert, nullptr);
    EXPECT_EQ(SizeOf(insert), (SDimension16{300, 200}));
    SBooleanRect bindings;
    insert->GetFrameBinding(bindings);
    EXPECT_EQ(bindings, (SBooleanRect{true, false, true, false}));
    LPane* content = insert->FindPaneByID('cont');
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->GetSuperView(), insert);
    // Commanders of the content hang under the insert view's commander part.
    auto* commander = dynamic_cast<CCommanderView*>(insert->FindPaneByID('cmdv'));
    ASSERT_NE(commander, nullptr);
    // The cast selects the commander part of insert, which is a pane as well, so that both sides
    // have the same pointer type.
    EXPECT_EQ(commander->GetSuperCommander(), static_cast<LCommander*>(insert));
    EXPECT_EQ(insert->GetSuperCommander(), &top);
}

TEST_F(InsertFixture, WithBothFlagsOnlyTheContentAdapts) {
    auto* insert = Read<CInsertView>(202);
    ASSERT_NE(insert, nullptr);
    // The insert view and its content both end at 100 x 80, whereas in layout 201 the insert view
    // took its size from the content.
    EXPECT_EQ(SizeOf(insert), (SDimension16{100, 80}));
    LPane* content = insert->FindPaneByID('cont');
    EXPECT_EQ(SizeOf(content), (SDimension16{100, 80}));
    Rect corner;
    insert->FindPaneByID('corn')->CalcPortFrameRect(corner);
    EXPECT_EQ(corner, (Rect{50, 70, 70, 90}));  // its bound edges followed
}

TEST_F(InsertFixture, TheFocusRingShowsOnlyWhileOnDuty) {
    auto* insert = Read<CCommanderInsertView>(203);
    ASSERT_NE(insert, nullptr);
    CFocusBorder* border = insert->GetFocusBorder();
    ASSERT_NE(border, nullptr);
    EXPECT_EQ(border->GetSuperView(), insert);
    // Nothing has made the view the target yet, so the ring starts hidden.
    EXPECT_FALSE(border->IsVisible());
    Rect frame, ring;
    insert->CalcPortFrameRect(frame);
    border->CalcPortFrameRect(ring);
    EXPECT_EQ(ring, frame);  // grown by the width again, the ring lies over the frame
    LCommander::SwitchTarget(insert);
    EXPECT_TRUE(border->IsVisible());
    // With top as the target the insert view is no longer in the chain of duty, because that chain
    // runs from the target upwards.
    LCommander::SwitchTarget(&top);
    EXPECT_FALSE(border->IsVisible());
}
