// The attention request before an alert, from the front and from behind.
#include <gtest/gtest.h>

#include "CUserAttention.h"
#include "ServicesTestSupport.h"
#include "Ticks.h"
#include "UFrontProcess.h"

namespace {

// Forces user interaction once with the program in front and once from behind. Both times the sink
// must get the text from the string resources, but the caller's handler receives a resume event
// just in the second case. The clock, the sink and the front-process oracle are all replaced, so
// nothing depends on the real desktop.
struct RecordingAttention : AAttentionSink {
    void RequestAttention(const std::string& text) override { mTexts.push_back(text); }
    std::vector<std::string> mTexts;
};

TEST(Attention, FromBehindTheProgramGoesThroughItsResumeHandling) {
    ServicesTest::ResourceFolder resources;
    resources.Strings(R"({ "STR#": { "1000": ["", "", "", "", "Corvane needs your attention."] } })");
    FakeClock clock(777);
    RecordingAttention sink;
    AAttentionSink* previous = CUserAttention::SetSink(&sink);

    for (bool front : {true, false}) {
        SCOPED_TRACE(front);
        UFrontProcess::SetOracle([front] { return front; });
        std::vector<EventRecord> resumes;
        CUserAttention::ForceUserInteraction([&](const EventRecord& e) { resumes.push_back(e); });
        EXPECT_EQ(sink.mTexts.back(), "Corvane needs your attention.");
        ASSERT_EQ(resumes.size(), front ? 0u : 1u);
        if (!front) {
            EXPECT_EQ(resumes[0].what, osEvt);
            EXPECT_EQ(resumes[0].message, 0x01000001u);
            // The event takes its time from the fake clock, which was set to 777.
            EXPECT_EQ(resumes[0].when, 777u);
        }
    }
    EXPECT_EQ(sink.mTexts.size(), 2u);
    // Both settings outlast the test, and the sink is a local about to go away.
    UFrontProcess::SetOracle(nullptr);
    CUserAttention::SetSink(previous);
}

}  // namespace
