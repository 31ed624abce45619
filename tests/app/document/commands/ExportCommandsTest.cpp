// The export service as the program installs it: a page exported through the
// Save dialog in the format chosen there, then imported back as a snapshot
// with Import Image as Snapshot….
#include <gtest/gtest.h>

#include <QImageReader>
#include <fstream>

#include "AlertSink.h"
#include "CPenList.h"
#include "CorvaneDocTestSupport.h"
#include "DocumentCommandFixture.h"
#include "DocumentTestSupport.h"
#include "ImageWriterSettings.h"
#include "SnapMessages.h"
#include "SnapServices.h"
#include "TempFolder.h"

namespace {

constexpr CommandT kSnap = 1519, kImportImageAsSnap = 1511;

class ExportCommands : public AppTest::DocumentCommandFixture {
protected:
    // The dialog's answer: that file, in the format listed under that name.
    void AnswerExport(const std::filesystem::path& file, const std::string& formatName) {
        mDialogs.AnswerSaveAs(file, false);
        mFormatName = formatName;
    }
    void Export(const std::vector<CPenList*>& pages) {
        ASnapExport* exporter = SnapServices::GetExport();
        ASSERT_NE(exporter, nullptr);
        // The format index is known only once the request lists the formats.
        NavReplyRecord& reply = mDialogs.mPutAnswers.back().reply;
        const auto request = FormatsOfProgram();
        for (size_t i = 0; i < request.size(); ++i)
            if (request[i].description == mFormatName) reply.formatIndex = i;
        exporter->ExportImages(nullptr, pages);
    }
    std::vector<NavFileType> FormatsOfProgram() {
        ScriptedNavDialogs probe;
        SnapServices::GetExport()->ExportImages(nullptr, {&Live()});
        return probe.mRequests.empty() ? std::vector<NavFileType>() : probe.mRequests.back().formats;
    }

    ScriptedNavDialogs mDialogs;
    std::string mFormatName;
    TempFolder mFolder;
};

TEST_F(ExportCommands, APageIsExportedInTheChosenFormatAndImportedBackAsASnapshot) {
    DocTest::Draw(Live(), 1000, 1000);
    DocTest::Draw(Live(), 3000, 2000);
    AnswerExport(mFolder.Path() / "Lesson.tif", "PNG");
    Export({&Live()});
    ASSERT_EQ(mDialogs.mRequests.size(), 1u);
    EXPECT_EQ(mDialogs.mRequests[0].formats[0].description, "PICT") << "the built-in picture comes first";
    const std::filesystem::path written = mFolder.Path() / "Lesson.png";
    ASSERT_TRUE(std::filesystem::exists(written)) << "the extension follows the format chosen";
    EXPECT_FALSE(QImageReader(QString::fromStdString(written.string())).read().isNull());

    ASSERT_TRUE(Enabled(kImportImageAsSnap));
    const SInt32 before = SnapCount();
    mDialogs.mChosenFile = written.string();
    mDoc->ProcessCommand(kImportImageAsSnap);
    EXPECT_EQ(SnapCount(), before + 1);
}

TEST_F(ExportCommands, ManyPagesAreNumberedAndExistingNumberedFilesNeedAYes) {
    DocTest::Draw(Live(), 1000, 1000);
    mDoc->ProcessCommand(kSnap);
    DocTest::Draw(Live(), 2000, 1000);
    mDoc->ProcessCommand(kSnap);
    std::vector<CPenList*> pages(Snaps().begin(), Snaps().end());
    ASSERT_EQ(pages.size(), 2u);
    std::ofstream(mFolder / "2 Board.jpg") << "keep";

    RecordingAlertSink alerts;
    alerts.mAnswer = 2;  // keep the files
    AnswerExport(mFolder.Path() / "Board.jpg", "JPEG");
    mDialogs.mPutAnswers.back().reply.replacing = true;
    Export(pages);
    EXPECT_FALSE(std::filesystem::exists(mFolder.Path() / "1 Board.jpg"));
    std::ifstream kept(mFolder / "2 Board.jpg");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "keep");

    EXPECT_EQ(alerts.mShown.size(), 1u) << "asked although the dialog confirmed its own name";
    alerts.mAnswer = 1;
    AnswerExport(mFolder.Path() / "Board.jpg", "JPEG");
    Export(pages);
    EXPECT_EQ(QImageReader(QString::fromStdString(mFolder / "2 Board.jpg")).format(), "jpeg");
    EXPECT_TRUE(std::filesystem::exists(mFolder.Path() / "1 Board.jpg"));
}

// The Options dialog of a format, which the user cancels.
struct CancelledOptions : AImageSettingsDialog {
    CancelledOptions() : mPrevious(SetImageSettingsDialog(this)) {}
    ~CancelledOptions() override { SetImageSettingsDialog(mPrevious); }
    OSErr RequestSettings(const std::string& inFormatName, const ImageWriterOptions&, ImageWriterSettings&) override {
        mAsked.push_back(inFormatName);
        return userCanceledErr;
    }
    std::vector<std::string> mAsked;
    AImageSettingsDialog* mPrevious;
};

TEST_F(ExportCommands, CancellingAFormatsOptionsLeavesTheRememberedTypeAsItWas) {
    DocTest::Draw(Live(), 1000, 1000);
    AnswerExport(mFolder.Path() / "Board.png", "PNG");
    Export({&Live()});
    ASSERT_TRUE(std::filesystem::exists(mFolder.Path() / "Board.png")) << "PNG is now the type remembered";

    CancelledOptions options;
    for (const char* format : {"JPEG", "XBM"}) {
        SCOPED_TRACE(format);
        AnswerExport(mFolder.Path() / "Board", format);
        Export({&Live()});
        ASSERT_EQ(options.mAsked.back(), format) << "the format's Options were asked for";
        // The next export's dialog shows the type it offers.
        AnswerExport(mFolder.Path() / "Board", "PNG");
        Export({&Live()});
        const NavDialogRequest& next = mDialogs.mRequests.back();
        ASSERT_LT(next.formatIndex, next.formats.size());
        EXPECT_EQ(next.formats[next.formatIndex].description, "PNG");
    }
    EXPECT_FALSE(std::filesystem::exists(mFolder.Path() / "Board.jpg"));
    EXPECT_FALSE(std::filesystem::exists(mFolder.Path() / "Board.xbm"));
}

}  // namespace
