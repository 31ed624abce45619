/*
 * Publishes into a temporary folder and checks the files made, the files spared, the alerts and
 * the progress steps. Publish makes the pages, runs the publisher as HTML or PDF and keeps the
 * PDF's path for the test. An HTML publication is a folder named after the base name with a main
 * page beside it, and both places are checked for old files, links and other users' folders. The
 * alert answer, the step to cancel at and the settings must be set before the run.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <QImageReader>
#include <fstream>

#include "AbandonedSave.h"
#include "AlertSink.h"
#include "CExportGraphics.h"
#include "CHtmlPublisher.h"
#include "MacRoman.h"
#include "PublishTestSupport.h"
#include "ResourceStore.h"

using namespace PublishTest;
namespace fs = std::filesystem;

namespace {

struct PublisherTest : ::testing::Test {
    PublisherTest() : mGraphics(std::vector<QByteArray>{"jpeg"}) {
        mSettings.baseName = "Lesson";
        mSettings.heading = "Fractions, week 3";
        mSettings.folder = mDest.Path();
    }
    bool Publish(int pageCount, bool pdf = false) {
        mPages = Pages(pageCount);
        CHtmlPublisher publisher(Pointers(mPages), mSettings, mGraphics, mHost);
        const bool done = pdf ? publisher.ExportPDF() : publisher.ExportHtml();
        // Taken here because the publisher ends with this function.
        mPDF = publisher.PDFPath();
        return done;
    }
    void Touch(const std::string& name) { std::ofstream(mDest.Path() / name) << "old"; }

    TempFolder mDest{"corvane-publish-dest"};
    RecordingHost mHost;
    RecordingAlertSink mAlerts;
    CExportGraphics mGraphics;
    SPublishSettings mSettings;
    std::vector<std::unique_ptr<CPenList>> mPages;
    fs::path mPDF;
};

TEST_F(PublisherTest, TwelvePagesMakeTheWholePublication) {
    ASSERT_TRUE(Publish(12));
    EXPECT_TRUE(mAlerts.mShown.empty());
    std::vector<std::string> expected{"LessonTN.html"};
    for (int i = 1; i <= 12; ++i) {
        for (const char* suffix : {".jpg", "tn.jpg", ".html"})
            expected.push_back("Lesson" + std::to_string(i) + suffix);
    }
    for (const std::string& name : expected) EXPECT_TRUE(fs::is_regular_file(mDest.Path() / "Lesson" / name)) << name;
    // The count is 3 * 12 + 1 = 37. With the names checked above, an equal count means that
    // nothing else was left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(mDest.Path() / "Lesson"), {}), long(expected.size()));
    EXPECT_EQ(mDest.Contents("Lesson.html").find("Lesson/LessonTN.html") != std::string::npos, true);
    const QImage image(QString::fromStdString(mDest / "Lesson/Lesson3.jpg"));
    const QImage thumb(QString::fromStdString(mDest / "Lesson/Lesson3tn.jpg"));
    EXPECT_LE(image.width(), 320);
    EXPECT_LE(image.height(), 240);
    // A picture keeps its proportions within 320 by 240, so at least one side must fill the box.
    EXPECT_TRUE(image.width() == 320 || image.height() == 240);
    EXPECT_LE(thumb.width(), 120);
    EXPECT_LE(thumb.height(), 90);
    // Three steps for each page and two more: 38 for 12 pages. The last step reported must equal
    // the total, or the progress would end short.
    EXPECT_EQ(mHost.mTotal, 3 * 12 + 2);
    EXPECT_EQ(mHost.mLast, 3 * 12 + 2);
    EXPECT_EQ(mHost.mEnded, 1);
}

TEST_F(PublisherTest, NoPagesStillMakeTheFolderAndItsPages) {
    ASSERT_TRUE(Publish(0));
    EXPECT_TRUE(fs::is_regular_file(mDest.Path() / "Lesson" / "LessonTN.html"));
    // The main page depends on the base name alone, so it names Lesson1.html even when there are
    // no pages.
    EXPECT_NE(mDest.Contents("Lesson.html").find("Lesson/Lesson1.html"), std::string::npos);
}

TEST_F(PublisherTest, CleaningRemovesOnlyTheOldPublicationAfterOneQuestion) {
    // A folder whose name begins like the publication's files; cleaning must leave it alone.
    fs::create_directories(mDest.Path() / "Lesson" / "Lesson old");
    for (const char* name :
         {"Lesson/Lesson1.jpg", "Lesson/Lesson7.html", "Lesson/Lesson notes.txt", "Lesson/Summary.txt"})
        Touch(name);
    Touch("Lesson.html");
    mAlerts.mAnswer = 1;
    ASSERT_TRUE(Publish(1));
    // One question covers both the old folder and the old main page.
    EXPECT_EQ(mAlerts.mShown.size(), 1u);
    // A run with one page wouldn't overwrite Lesson7.html, so only the cleaning can have removed
    // it.
    EXPECT_FALSE(fs::exists(mDest.Path() / "Lesson/Lesson7.html"));
    EXPECT_EQ(mDest.Contents("Lesson/Lesson notes.txt"), "old");
    EXPECT_EQ(mDest.Contents("Lesson/Summary.txt"), "old");
    EXPECT_TRUE(fs::is_directory(mDest.Path() / "Lesson/Lesson old"));
    EXPECT_NE(mDest.Contents("Lesson.html"), "old");
}

TEST_F(PublisherTest, CancellingTheQuestionWritesAndRemovesNothing) {
    Touch("Lesson.html");
    // Answer 2 cancels, where answer 1 in the test before goes on.
    mAlerts.mAnswer = 2;
    EXPECT_FALSE(Publish(2));
    EXPECT_EQ(mAlerts.mShown.size(), 1u);
    EXPECT_EQ(mDest.Contents("Lesson.html"), "old");
    EXPECT_FALSE(fs::exists(mDest.Path() / "Lesson"));
}

TEST_F(PublisherTest, AnItemInTheFoldersPlaceStopsTheRun) {
    Touch("Lesson");
    // Has the name of a publication file but lies outside the folder, so the run must not touch
    // it.
    Touch("Lesson1.jpg");
    EXPECT_FALSE(Publish(1));
    ASSERT_EQ(mAlerts.mShown.size(), 1u);
    EXPECT_EQ(mAlerts.mShown[0].kind, AlertKind::Stop);
    EXPECT_EQ(mDest.Contents("Lesson"), "old");
    EXPECT_EQ(mDest.Contents("Lesson1.jpg"), "old");
    EXPECT_FALSE(fs::exists(mDest.Path() / "Lesson.html"));

    fs::remove(mDest.Path() / "Lesson");
    // The link leads back to the destination. If the run followed it, Lesson1.jpg there would look
    // like an old picture of the publication and be removed or replaced.
    fs::create_directory_symlink(mDest.Path(), mDest.Path() / "Lesson");
    EXPECT_FALSE(Publish(1));
    EXPECT_EQ(mDest.Contents("Lesson1.jpg"), "old");
}

// Another user's folder or link where the publication goes would take the pages to files that user chose:
// the run stops naming it, and nothing is written through it, whatever the replace question would answer.
TEST_F(PublisherTest, ALinkOrAnotherUsersFolderInThePublicationIsRefused) {
    // Only root may give a folder to another user with chown.
    if (::geteuid() != 0) GTEST_SKIP() << "another user's folder needs root to make";
    std::ofstream(mDest.Path() / "victim") << "mine";
    const struct Case {
        std::string planted, named;
    } cases[] = {{"Lesson.html", "Lesson.html"},
                 {"Lesson/Lesson1.jpg", "Lesson/Lesson1.jpg"},
                 {"Lesson/LessonTN.html", "Lesson/LessonTN.html"},
                 {"Lesson", "Lesson"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.planted);
        // Each case starts from an empty folder of the user's own. Removing a planted link takes
        // away the link and not the file it leads to.
        fs::remove_all(mDest.Path() / "Lesson");
        fs::remove(mDest.Path() / "Lesson.html");
        fs::create_directory(mDest.Path() / "Lesson");
        if (c.planted == "Lesson") {
            // An owner other than root, who runs this test, is all the case needs.
            ASSERT_EQ(::chown((mDest.Path() / "Lesson").c_str(), 65534, 65534), 0);
        } else {
            fs::create_symlink(mDest.Path() / "victim", mDest.Path() / c.planted);
        }
        mAlerts.mShown.clear();
        EXPECT_FALSE(Publish(1));
        ASSERT_EQ(mAlerts.mShown.size(), 1u) << "refused, not asked whether to replace";
        // The alert's text is in Mac Roman, where curly quotes have other bytes than in UTF-8, so
        // the expected name is converted before the search.
        EXPECT_NE(mAlerts.mShown[0].params[1].find(MacRoman::FromUtf8("“" + c.named + "”")), std::string::npos)
            << mAlerts.mShown[0].params[1];
        EXPECT_EQ(mDest.Contents("victim"), "mine");
        // No case plants this file, so finding it would mean that the run had begun to write.
        EXPECT_FALSE(fs::exists(mDest.Path() / "Lesson/Lesson1.html"));
    }
}

// A run killed while it wrote leaves hidden new files; the next run into the folder takes them away.
TEST_F(PublisherTest, AbandonedNewFilesOfAKilledRunAreRemoved) {
    fs::create_directory(mDest.Path() / "Lesson");
    // One leftover lies in the folder and one beside it, as a run writes to both places.
    const std::string inFolder = AbandonedSaveName("Lesson1.jpg"), beside = AbandonedSaveName("Lesson.html");
    std::ofstream(mDest.Path() / "Lesson" / inFolder) << "half a picture";
    std::ofstream(mDest.Path() / beside) << "half a page";
    ASSERT_TRUE(Publish(1));
    EXPECT_FALSE(fs::exists(mDest.Path() / "Lesson" / inFolder));
    EXPECT_FALSE(fs::exists(mDest.Path() / beside));
}

TEST_F(PublisherTest, AMissingDestinationOrNameFailsTheRunWithAReport) {
    mSettings.folder = mDest.Path() / "gone";
    EXPECT_FALSE(Publish(1));
    EXPECT_FALSE(Publish(1, true));
    // A destination that is missing must be reported and not created.
    EXPECT_FALSE(fs::exists(mDest.Path() / "gone"));
    mSettings.folder = mDest.Path();
    // This name has no usable part left once it is made safe, so there is nothing to call the
    // files.
    mSettings.baseName = "..";
    EXPECT_FALSE(Publish(1));
    // One alert for each of the three runs, as the list isn't cleared in between.
    EXPECT_EQ(mAlerts.mShown.size(), 3u);
    EXPECT_TRUE(fs::is_empty(mDest.Path()));
    EXPECT_TRUE(mHost.TempFoldersGone());
}

TEST_F(PublisherTest, APDFHasAPagePerSnapshotAndLeavesNoImagesBehind) {
    mSettings.portrait = true;
    ASSERT_TRUE(Publish(3, true));
    EXPECT_EQ(mPDF, mDest.Path() / "Lesson.pdf");
    EXPECT_TRUE(mHost.TempFoldersGone());
    // The PDF is the only item in the destination: the page images went to a temporary folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(mDest.Path()), {}), 1);
    // qpdf reads the file independently of the code that wrote it; an exit status other than 0
    // means errors or warnings.
    const std::string check = "qpdf --check '" + mPDF.string() + "' >/dev/null 2>&1";
    EXPECT_EQ(std::system(check.c_str()), 0);
    const std::string pages = "qpdf --show-npages '" + mPDF.string() + "'";
    FILE* out = ::popen(pages.c_str(), "r");
    ASSERT_NE(out, nullptr);
    char count[16] = {0};
    ASSERT_NE(std::fgets(count, sizeof count, out), nullptr);
    ::pclose(out);
    // atoi stops at the line end that qpdf prints after the number.
    EXPECT_EQ(std::atoi(count), 3);
}

TEST_F(PublisherTest, CancellingTheProgressStopsTheRunSilently) {
    // Four pages take 3 * 4 + 2 = 14 steps, so step 3 comes long before the main page is written.
    mHost.mCancelAtStep = 3;
    EXPECT_FALSE(Publish(4));
    EXPECT_TRUE(mAlerts.mShown.empty());
    EXPECT_FALSE(fs::exists(mDest.Path() / "Lesson.html"));
}

TEST_F(PublisherTest, TheSizeSettingPicksTheImageBox) {
    // Settings 1 to 3 choose the small, middle and large box; 0 and 4 lie outside that range and
    // get the middle one, 640 by 480.
    const std::pair<int, int> expected[] = {{640, 480}, {320, 240}, {640, 480}, {800, 600}, {640, 480}};
    for (int setting = 0; setting <= 4; ++setting) {
        mSettings.imageSize = setting;
        // The size depends on the settings alone, so an empty list of pages will do.
        CHtmlPublisher publisher({}, mSettings, mGraphics, mHost);
        int width = 0, height = 0;
        publisher.GetSize(width, height);
        EXPECT_EQ(std::pair(width, height), expected[setting]) << setting;
    }
}

}  // namespace
