/*
 * Exercises how attachments run for their host and how the two let go of each other. A test adds
 * Swallowers to a Host, fires a message through ExecuteAttachments and reads the shared log, where
 * a positive number is a run and a negative one a destruction. The log must outlive host and
 * attachments, because destructors write to it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Events.h"
#include "LAttachment.h"

namespace {

struct Swallower : LAttachment {
    explicit Swallower(std::vector<int>* log, int name, MessageT message = msg_Event)
        : LAttachment(message, true), mLog(log), mName(name) {}
    ~Swallower() override { mLog->push_back(-mName); }
    void ExecuteSelf(MessageT, void* param) override {
        mLog->push_back(mName);
        if (swallow) {
            static_cast<EventRecord*>(param)->what = nullEvent;
            SetExecuteHost(false);
        }
    }
    std::vector<int>* mLog;
    int mName;
    bool swallow = false;
};

struct Host : LAttachable {};

}  // namespace

TEST(Attachment, RunsInOrderOnItsMessageAndCanStopTheHost) {
    std::vector<int> log;
    Host host;
    auto* a = new Swallower(&log, 1);
    auto* b = new Swallower(&log, 2);
    auto* drawOnly = new Swallower(&log, 3, msg_DrawOrPrint);
    host.AddAttachment(a);
    // The second argument names the attachment to go in front of, so the list becomes b, a,
    // drawOnly, and index 3 further down is drawOnly when counting from one.
    host.AddAttachment(b, a);  // before a
    host.AddAttachment(drawOnly);
    EventRecord e;
    e.what = mouseDown;
    EXPECT_TRUE(host.ExecuteAttachments(msg_Event, &e));
    EXPECT_EQ(log, (std::vector<int>{2, 1}));
    b->swallow = true;
    log.clear();
    EXPECT_FALSE(host.ExecuteAttachments(msg_Event, &e));
    EXPECT_EQ(e.what, nullEvent);
    EXPECT_EQ(host.FindAttachment<Swallower>(), b);
    EXPECT_EQ(host.GetAttachment(3), drawOnly);
}

TEST(Attachment, HostDeletesOnlyWhatItOwnsAndADeletedAttachmentLeavesItsHost) {
    std::vector<int> log;
    Swallower kept(&log, 9);
    {
        Host host;
        host.AddAttachment(new Swallower(&log, 1));
        host.AddAttachment(&kept, nullptr, false);
        auto* gone = new Swallower(&log, 2);
        host.AddAttachment(gone);
        delete gone;
        EXPECT_EQ(host.CountAttachments(), 2);
    }
    // Deleting gone by hand logs -2 and takes it off the list; the host's end then logs -1. No -9
    // appears, because kept was added with false for ownership.
    EXPECT_EQ(log, (std::vector<int>{-2, -1}));
    EXPECT_EQ(kept.GetOwnerHost(), nullptr);
}
