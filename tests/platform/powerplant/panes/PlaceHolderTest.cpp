// The place holder: it shows one pane centred in its frame and gives it back
// to the view it came from, at its old place.
#include <gtest/gtest.h>

#include "LPlaceHolder.h"
#include "ViewTestSupport.h"

namespace {

SPoint32 PlaceOf(const LPane& pane) {
    SPoint32 at;
    pane.GetFrameLocation(at);
    return at;
}

struct PlaceHolderFixture : ::testing::Test {
    RootView root{600, 400};
    LView* home = new LView(PaneIn(&root, 10, 20, 200, 200), ImageOf(200, 200));
    LPlaceHolder* holder = new LPlaceHolder(PaneIn(&root, 300, 100, 200, 100), ImageOf(200, 100));
    LPane* occupant = new LPane(PaneIn(home, 5, 7, 60, 40, 'occu'));
    LPane* other = new LPane(PaneIn(home, 100, 100, 20, 20, 'othr'));
};

TEST_F(PlaceHolderFixture, ShowsItsOccupantCentredAndGivesItBackWhereItWas) {
    holder->InstallOccupant(occupant);
    EXPECT_EQ(occupant->GetSuperView(), holder);
    EXPECT_EQ(holder->GetOccupant(), occupant);
    EXPECT_EQ(PlaceOf(*occupant), (SPoint32{300 + 70, 100 + 30}));
    EXPECT_EQ(holder->FindPaneByID('occu'), occupant);
    EXPECT_EQ(home->FindPaneByID('occu'), nullptr);

    EXPECT_EQ(holder->RemoveOccupant(), occupant);
    EXPECT_EQ(occupant->GetSuperView(), home);
    EXPECT_EQ(PlaceOf(*occupant), (SPoint32{10 + 5, 20 + 7}));
    EXPECT_EQ(holder->GetOccupant(), nullptr);
    EXPECT_EQ(holder->RemoveOccupant(), nullptr) << "nothing left to give back";
}

TEST_F(PlaceHolderFixture, HoldsOnePaneAtATime) {
    holder->InstallOccupant(occupant);
    holder->InstallOccupant(other);
    EXPECT_EQ(occupant->GetSuperView(), home) << "the first went back";
    EXPECT_EQ(PlaceOf(*occupant), (SPoint32{15, 27}));
    EXPECT_EQ(other->GetSuperView(), holder);
    EXPECT_EQ(PlaceOf(*other), (SPoint32{300 + 90, 100 + 40}));

    // An occupant deleted, or taken elsewhere, while held is no longer the holder's.
    delete other;
    EXPECT_EQ(holder->GetOccupant(), nullptr);
    holder->InstallOccupant(occupant);
    occupant->PutInside(&root);
    EXPECT_EQ(holder->GetOccupant(), nullptr);
    EXPECT_EQ(holder->RemoveOccupant(), nullptr);
    EXPECT_EQ(occupant->GetSuperView(), &root);
}

}  // namespace
