/*
 * Checks the selection of snapshot pages as a commander and broadcaster: what changes the set of
 * pages, which messages that sends, when the group takes the target, and which actions its
 * commands post to the document. The fixture chains the group under a list commander that carries
 * the fake services, and a log counts the messages. Actions are recognised by the index the fake
 * document records for them. Page pointers stay owned by the document, so the group has to drop a
 * page that is destroyed.
 */
#include <gtest/gtest.h>

#include "CSnapGroup.h"
#include "SnapTestSupport.h"

namespace {

// The members depend on each other in this order: the services and the group point to the
// document, and the group to the list, so they are destroyed before what they use.
struct SnapGroupFixture : ::testing::Test {
    SnapGroupFixture() {
        for (int i = 0; i < 6; ++i) doc.Append();
        services.HandTo(list.services);
        group.AddListener(&log);
    }
    ~SnapGroupFixture() override { LCommander::SwitchTarget(nullptr); }
    CPenList* P(size_t i) { return doc.At(i); }

    FakeSnapDoc doc;
    SnapFakes services{&doc};
    ServicesCommander list;
    CSnapGroup group{&list, &doc};
    MessageLog log;
};

}  // namespace

// AddToGroup returns whether the group took the target: false with one page, true from two on.
TEST_F(SnapGroupFixture, AddingTakesTheTargetFromTwoPagesOnEvenWhenThePageWasThere) {
    EXPECT_FALSE(group.AddToGroup(P(0)));
    EXPECT_EQ(log.Count(msg_SnapGroupChanged), 1);
    EXPECT_FALSE(group.IsTarget());

    EXPECT_TRUE(group.AddToGroup(P(1)));
    EXPECT_TRUE(group.IsTarget());
    EXPECT_EQ(log.Count(msg_SnapGroupChanged), 2);

    // Moves the target away, so that the next call has to win it back without any change of the
    // selection.
    LCommander::SwitchTarget(&list);
    EXPECT_TRUE(group.AddToGroup(P(1)));  // already selected: no message, but the target again
    EXPECT_EQ(log.Count(msg_SnapGroupChanged), 2);
    EXPECT_TRUE(group.IsTarget());
    EXPECT_EQ(group.GetPages(), (std::vector<CPenList*>{P(0), P(1)}));
}

TEST_F(SnapGroupFixture, SetGroupBroadcastsOncePerChangeAndOnceMore) {
    struct Case {
        std::vector<size_t> from;
        std::vector<size_t> to;
        int messages;
    };
    const Case cases[] = {
        {{0, 1}, {1, 2}, 3},  // remove A, add C, final
        {{0, 1}, {1, 0}, 0},  // same pages in another order
        {{}, {3}, 2},         // add, final
        {{2, 3}, {}, 3},      // two removals, final
        {{}, {}, 0},
    };
    for (const Case& c : cases) {
        // Builds the starting selection, then clears the log so that the messages of this
        // preparation are not counted.
        group.DeselectAll();
        for (size_t i : c.from) group.AddPenList(P(i));
        log.messages.clear();
        std::vector<CPenList*> to;
        for (size_t i : c.to) to.push_back(P(i));
        group.SetGroup(to);
        EXPECT_EQ(log.Count(msg_SnapGroupChanged), c.messages) << c.from.size() << " -> " << c.to.size();
        for (CPenList* p : to) EXPECT_TRUE(group.InGroup(p));
        EXPECT_EQ(group.GetPages().size(), to.size());
    }
}

// The last index is one past the last selected page, an insertion point: pages 3 and 4 give 3 and
// 5.
TEST_F(SnapGroupFixture, IndicesIgnoreSelectionOrderAndAreMinusOneWhenEmpty) {
    EXPECT_EQ(group.FindFirstIndex(), -1);
    EXPECT_EQ(group.FindLastIndex(), -1);
    group.AddPenList(P(4));
    group.AddPenList(P(3));
    EXPECT_EQ(group.FindFirstIndex(), 3);
    EXPECT_EQ(group.FindLastIndex(), 5);
}

TEST_F(SnapGroupFixture, CommandsPostTheirActionsAndLeaveTheSelectionAsPromised) {
    services.clipboard.pages = 2;
    struct Case {
        CommandT command;
        int actionIndex;
        int insertAt;
        bool keepsSelection;
    };
    // An insertAt of -2 means the case does not check it. With pages 3 and 4 selected, paste
    // inserts before the first, at 3, and duplicate after the last, at 5.
    const Case cases[] = {
        {cmd_Cut, 8, -2, false},   {cmd_Copy, 9, -2, true},           {cmd_Clear, 11, -2, false},
        {cmd_Paste, 10, 3, false}, {cmd_DuplicateSnap, 12, 5, false},
    };
    for (const Case& c : cases) {
        doc.posted.clear();
        group.SetGroup({P(4), P(3)});
        EXPECT_TRUE(group.ObeyCommand(c.command, nullptr));
        ASSERT_EQ(doc.posted.size(), 1u) << c.command;
        EXPECT_EQ(doc.posted[0].index, c.actionIndex);
        if (c.insertAt != -2) {
            EXPECT_EQ(doc.posted[0].insertAt, c.insertAt);
        }
        EXPECT_EQ(group.GetPages().empty(), !c.keepsSelection) << c.command;
    }
    EXPECT_EQ(doc.pasted.size(), 2u);  // the clipboard's copies went to the action
}

TEST_F(SnapGroupFixture, TheDeleteKeyClearsAndOtherKeysStopAtTheGroup) {
    struct Parent : LCommander {
        Parent() : LCommander(nullptr) {}
        // Counts and claims any key that gets this far, so a key passed on by the group would show
        // in the count and in the result.
        bool HandleKeyPress(const EventRecord&) override { return ++keys, true; }
        int keys = 0;
    } parent;
    CSnapGroup g(&parent, &doc);
    g.SetGroup({P(0), P(1)});
    EXPECT_FALSE(g.ProcessKeyPress(Key('a')));
    EXPECT_EQ(parent.keys, 0);
    EXPECT_TRUE(doc.posted.empty());
    EXPECT_TRUE(g.ProcessKeyPress(Key(char_Backspace)));
    ASSERT_EQ(doc.posted.size(), 1u);
    // The same action as cmd_Clear posts.
    EXPECT_EQ(doc.posted[0].index, 11);
    EXPECT_TRUE(g.GetPages().empty());
}

TEST_F(SnapGroupFixture, SelectAllTakesEveryPageInDocumentOrderAndTheTarget) {
    group.AddPenList(P(2));
    group.SelectAll();
    EXPECT_EQ(log.Count(msg_SnapGroupChanged), 1);
    EXPECT_EQ(group.GetPages().size(), 6u);
    // The page selected beforehand keeps its place at the front, so the first page of the document
    // comes second.
    EXPECT_EQ(group.GetPages()[1], P(0));
    EXPECT_TRUE(group.IsTarget());

    // Without a document there are no pages to take, and the call must still be harmless.
    CSnapGroup orphan(&list, nullptr);
    orphan.SelectAll();
    EXPECT_TRUE(orphan.GetPages().empty());
}

TEST_F(SnapGroupFixture, ADestroyedPageLeavesTheSelection) {
    group.SetGroup({P(1), P(2)});
    log.messages.clear();
    // Held in a variable because P(1) names the next page once this one is removed.
    CPenList* dying = P(1);
    doc.Remove(dying);
    EXPECT_EQ(group.GetPages(), std::vector<CPenList*>{P(1)});  // the former P(2)
    EXPECT_EQ(log.Count(msg_SnapGroupChanged), 1);
}

TEST_F(SnapGroupFixture, DutyChangesAreAnnounced) {
    // One page does not take the target, so the group goes on duty with the second page and
    // announces it once.
    group.AddToGroup(P(0));
    group.AddToGroup(P(1));
    EXPECT_EQ(log.Count(msg_SnapGroupOnDuty), 1);
    LCommander::SwitchTarget(&list);
    EXPECT_EQ(log.Count(msg_SnapGroupOffDuty), 1);
}

TEST_F(SnapGroupFixture, ImageRequestsAnswerTheFirstPaneOnlyAndEmptyPastTheEnd) {
    struct Pane : LListener {
        Pane(CPenList* p, int id) : page(p), id(id) {}
        void ListenToMessage(MessageT m, void* param) override {
            auto* r = static_cast<SSnapImageRequest*>(param);
            // Answers for its own page and just when no earlier listener has filled in the
            // renderer, which is how the first pane wins.
            if (m != msg_SnapGroupImageRequest || r->renderer != nullptr || r->page != page) return;
            // The id serves as a made-up pointer that is compared and never followed; it is also
            // the top of the frame.
            r->renderer = reinterpret_cast<CBoardImage*>(std::intptr_t(id));
            r->frame = Rect{SInt16(id), 0, 10, 10};
        }
        CPenList* page;
        int id;
    };
    Pane a(P(1), 1), b(P(1), 2);
    group.AddListener(&a);
    group.AddListener(&b);
    group.AddPenList(P(1));
    Rect frame;
    EXPECT_EQ(group.GetImage(0, &frame), reinterpret_cast<CBoardImage*>(std::intptr_t(1)));
    EXPECT_EQ(frame.top, 1);
    // The frame still holds the previous answer here, so the zero below shows that the call
    // emptied it.
    EXPECT_EQ(group.GetImage(1, &frame), nullptr);
    EXPECT_EQ(frame.bottom, 0);
}
