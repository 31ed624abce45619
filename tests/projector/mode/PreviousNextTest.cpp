// The board's page keys for the program in front: page down and page up, or
// the key codes the defaults map for that program, each pressed and released
// in turn.
#include <gtest/gtest.h>

#include <fstream>

#include "APreviousNextHandler.h"
#include "Diagnostics.h"
#include "FileManager.h"
#include "LException.h"
#include "ProjectorFakes.h"
#include "TempFolder.h"

namespace {

// Runs the page key handler against a temporary Defaults file and a poster that records keys
// instead of sending them. The fixture installs a factory for that poster; a request then looks up
// the front program's name, takes its mapping or the page key, and posts each code down and up
// into the fixture's log. The poster holds the name by reference, so a test changes the program in
// front by assigning mFront. The log and the name belong to the fixture, which must outlive any
// posting.
class NamedFrontPoster : public CRecordingPoster {
public:
    NamedFrontPoster(std::vector<SPosted>& log, std::mutex& mutex, std::string& front)
        : CRecordingPoster(log, mutex), mFront(front) {}
    std::string FrontProgramName() override { return mFront; }

private:
    std::string& mFront;
};

class PreviousNext : public ::testing::Test {
protected:
    void SetUp() override {
        FileSystem::SetSpecialFolder(kPreferencesFolderType, mFolder.Path().string());
        EventPosting::SetFactory([this](std::string&) -> std::unique_ptr<AEventPoster> {
            // A null poster stands for a system where posting is not to be had; the flag is read
            // at each call, so a test can switch it midway.
            if (!mPosting) return nullptr;
            return std::make_unique<NamedFrontPoster>(mLog, mMutex, mFront);
        });
        APreviousNextHandler::Forget();
    }
    void TearDown() override {
        APreviousNextHandler::Forget();
        // The factory captures this fixture, so it must be gone before the fixture is destroyed.
        EventPosting::SetFactory(nullptr);
        FileSystem::SetSpecialFolder(kPreferencesFolderType, "");
        // A test's sink may refer to a vector local to that test, so it must not stay installed
        // for the next one.
        SetDiagnosticSink({});
    }
    // Empties the log as it returns it, so each check sees only the keys posted since the last
    // one.
    std::vector<SPosted> Take() { return std::exchange(mLog, {}); }

    TempFolder mFolder;
    std::vector<SPosted> mLog;
    std::mutex mMutex;
    std::string mFront = "impress";
    bool mPosting = true;
};

TEST_F(PreviousNext, PostsThePageKeysOrTheProgramsOwnMapping) {
    // The stream is a temporary: it closes at the end of this statement, so the file is complete
    // before the handler reads it.
    std::ofstream(mFolder / "Defaults") << "PreviousNextMappings/impress/Next = 49; 124;x\n"
                                           "PreviousNextMappings/evince/Previous = 123\n";
    std::vector<std::string> logged;
    SetDiagnosticSink([&](const std::string& line) { logged.push_back(line); });

    APreviousNextHandler::HandleNext();
    EXPECT_EQ(Take(), (std::vector<SPosted>{{'k', 49, 1}, {'k', 49, 0}, {'k', 124, 1}, {'k', 124, 0}}));
    EXPECT_EQ(logged.size(), 1u) << "the code that is no number is passed over and reported";
    APreviousNextHandler::HandlePrevious();
    EXPECT_EQ(Take(), (std::vector<SPosted>{{'k', 116, 1}, {'k', 116, 0}})) << "no mapping of its own for previous";

    mFront = "evince";
    APreviousNextHandler::HandlePrevious();
    EXPECT_EQ(Take(), (std::vector<SPosted>{{'k', 123, 1}, {'k', 123, 0}}));
    // With no name there is no mapping to find, and next falls back to the page key, code 121.
    mFront = "";
    APreviousNextHandler::HandleNext();
    EXPECT_EQ(Take(), (std::vector<SPosted>{{'k', 121, 1}, {'k', 121, 0}})) << "a program the window system hides";
}

TEST_F(PreviousNext, EachCodeIsReadWithoutTheBlanksOnEitherSide) {
    struct SCase {
        const char* mapping;
        std::vector<int> codes;
    };
    // Blanks are dropped around a code but not inside it: "124 x" is refused whole instead of
    // being read as 124, and 125 after it still counts.
    const SCase cases[] = {
        {"124 ;125", {124, 125}}, {"124;  125", {124, 125}}, {"124\t;\t125 ; 49", {124, 125, 49}},
        {" 124 ", {124}},         {"124 x;125", {125}},
    };
    for (const SCase& row : cases) {
        SCOPED_TRACE(row.mapping);
        std::ofstream(mFolder / "Defaults") << "PreviousNextMappings/impress/Next = " << row.mapping << "\n";
        // The file has just been rewritten, so what the handler remembers from the row before must
        // go first.
        APreviousNextHandler::Forget();
        APreviousNextHandler::HandleNext();
        std::vector<SPosted> expected;
        for (const int code : row.codes) {
            expected.push_back({'k', code, 1});
            expected.push_back({'k', code, 0});
        }
        EXPECT_EQ(Take(), expected);
    }
}

TEST_F(PreviousNext, WithoutPostingTheRequestFailsAndTheNextOneTriesAgain) {
    mPosting = false;
    EXPECT_THROW(APreviousNextHandler::HandleNext(), LException);
    // No Forget here: the failed request must not be remembered, and the next one gets one key
    // down and up, two entries.
    mPosting = true;
    APreviousNextHandler::HandleNext();
    EXPECT_EQ(Take().size(), 2u);
}

}  // namespace
