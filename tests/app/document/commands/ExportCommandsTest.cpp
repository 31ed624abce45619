// The export service as the program installs it: a page exported through the
// Save dialog in the format chosen there, then imported back as a snapshot
// with Import Image as Snapshot….
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QImage>
#include <QImageReader>
#include <fstream>

#include "AlertSink.h"
#include "CPenList.h"
#include "CorvaneDocTestSupport.h"
#include "DocumentCommandFixture.h"
#include "DocumentTestSupport.h"
#include "FifoWatchdog.h"
#include "ImageWriterSettings.h"
#include "MacRoman.h"
#include "RecordingNotices.h"
#include "SnapMessages.h"
#include "SnapServices.h"
#include "TempFolder.h"

namespace {

constexpr CommandT kSnap = 1519, kImportImageAsSnap = 1511;

// The check sum of a PNG chunk (ISO 3309 CRC-32).
UInt32 Crc32(const std::string& bytes) {
    UInt32 crc = 0xFFFFFFFFu;
    // Reading the bytes as unsigned keeps values from 0x80 up from being sign-extended into the
    // upper bits of the sum.
    for (unsigned char byte : bytes) {
        crc ^= byte;
        // The mask is all ones when the lowest bit is set and zero otherwise, so the polynomial is
        // mixed in only for a set bit. A sum of 2 becomes 1, while a sum of 1 becomes 0xEDB88320.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// AnswerExport queues the dialog's reply and must come before Export, which completes the last
// queued reply with the index of the chosen format and then runs the export. mDialogs keeps both
// the replies and the requests that the tests inspect.
class ExportCommands : public AppTest::DocumentCommandFixture {
protected:
    // The dialog's answer: that file, in the format listed under that name.
    void AnswerExport(const std::filesystem::path& file, const std::string& formatName) {
        mDialogs.AnswerSaveAs(file, false);
        mFormatName = formatName;
    }
    void Export(const std::vector<CPenList*>& pages) {
        ASnapExport* exporter = WindowServices().mExport;
        ASSERT_NE(exporter, nullptr);
        // The format index is known only once the request lists the formats.
        NavReplyRecord& reply = mDialogs.mPutAnswers.back().reply;
        const auto request = FormatsOfProgram();
        // The name is matched against the program's own list, so tests do not depend on the order
        // of formats. A name that is not listed leaves the reply's index as it was.
        for (size_t i = 0; i < request.size(); ++i)
            if (request[i].description == mFormatName) reply.formatIndex = i;
        exporter->ExportImages(nullptr, pages);
    }
    std::vector<NavFileType> FormatsOfProgram() {
        // A second set of dialogs with no answer queued takes this export's request, which is how
        // the formats are learned. The request stays out of mDialogs, where a test counts exactly
        // one.
        ScriptedNavDialogs probe;
        WindowServices().mExport->ExportImages(nullptr, {&Live()});
        return probe.mRequests.empty() ? std::vector<NavFileType>() : probe.mRequests.back().formats;
    }

    ScriptedNavDialogs mDialogs;
    std::string mFormatName;
    TempFolder mFolder;
};

TEST_F(ExportCommands, APageIsExportedInTheChosenFormatAndImportedBackAsASnapshot) {
    DocTest::Draw(Live(), 1000, 1000);
    DocTest::Draw(Live(), 3000, 2000);
    // The name typed ends in .tif although PNG is chosen, so the written file shows which of the
    // two decides the extension.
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

TEST_F(ExportCommands, AFinishedExportSaysWhereThePagesAreAndOffersTheFolder) {
    DocTest::Draw(Live(), 1000, 1000);
    AppTest::RecordingNotices notices;
    AnswerExport(mFolder.Path() / "Lesson.png", "PNG");
    Export({&Live()});
    AnswerExport(mFolder.Path() / "Pages.png", "PNG");
    // The same page given twice counts as two pages, which brings out the plural wording.
    Export({&Live(), &Live()});
    ASSERT_EQ(notices.mPosted.size(), 2u);
    const std::string folder = mFolder.Path().string();
    EXPECT_EQ(notices.mPosted[0].second.text, "\u201cLesson.png\u201d is exported to " + folder + ".");
    EXPECT_EQ(notices.mPosted[1].second.text, "2 pages are exported to " + folder + ".");
    EXPECT_EQ(notices.mPosted[1].second.action, "Open Folder");

    RecordingAlertSink alerts;
    // The folder named here was never created, so the export has nowhere to write.
    AnswerExport(mFolder.Path() / "missing" / "Lesson.png", "PNG");
    Export({&Live()});
    EXPECT_EQ(notices.mPosted.size(), 2u) << "a failed export tells no success";
}

// Camera photos and scans larger than a page's picture are brought down to it, aspect kept.
TEST_F(ExportCommands, ALargePhotoIsImportedScaledToFitKeepingItsAspect) {
    struct Case {
        const char* name;
        int width, height;
        QImage::Format format;
        int fittedWidth, fittedHeight;
    };
    // The longer side comes down to 4095 and the other follows. For 4200 by 2800, 2800 * 4095 /
    // 4200 is 2730; for 12000 by 9000 the height is 3071.25, cut to 3071. The portrait case has
    // the height as its longer side.
    const Case cases[] = {
        {"photo.jpg", 4200, 2800, QImage::Format_RGB32, 4095, 2730},
        {"photo24mp.jpg", 6000, 4000, QImage::Format_RGB32, 4095, 2730},
        {"portrait.jpg", 2000, 5000, QImage::Format_RGB32, 1638, 4095},
        {"scan.png", 12000, 9000, QImage::Format_RGB888, 4095, 3071},
    };
    RecordingAlertSink alerts;
    for (const Case& c : cases) {
        const std::filesystem::path file = mFolder / c.name;
        {
            // The block ends this image's life before the import begins. The scan alone takes
            // 12000 * 9000 * 3 bytes, about 324 MB, which would otherwise be held alongside the
            // decoded copy.
            QImage image(c.width, c.height, c.format);
            image.fill(Qt::darkCyan);
            ASSERT_TRUE(image.save(QString::fromStdString(file.string())));
        }
        const SInt32 before = SnapCount();
        mDialogs.mChosenFile = file.string();
        mDoc->ProcessCommand(kImportImageAsSnap);
        ASSERT_EQ(SnapCount(), before + 1) << c.name;
        const Rect frame = Snaps().back()->GetBackdrop()->GetPicFrame();
        EXPECT_EQ(frame.right - frame.left, c.fittedWidth) << c.name;
        EXPECT_EQ(frame.bottom - frame.top, c.fittedHeight) << c.name;
    }
    EXPECT_TRUE(alerts.mShown.empty());
}

TEST_F(ExportCommands, APictureThatCannotBeReadIsRefusedSayingWhy) {
    const auto saved = [&](const char* name, QSize size) {
        QImage image(size, QImage::Format_Grayscale8);
        image.fill(Qt::white);
        const std::filesystem::path file = mFolder.Path() / name;
        EXPECT_TRUE(image.save(QString::fromStdString(file.string())));
        return file;
    };
    {
        const std::filesystem::path whole = saved("whole.png", {400, 300});
        // Cutting the file in half makes the picture's data break off before its end.
        std::filesystem::resize_file(whole, std::filesystem::file_size(whole) / 2);
    }
    // A grey PNG, which is decoded whole, whose header promises more pixels than any decode may hold.
    const std::filesystem::path huge = saved("huge.png", {30000, 1});
    {
        std::fstream patch(huge, std::ios::in | std::ios::out | std::ios::binary);
        std::string header(17, '\0');  // the IHDR chunk's type and fields, then its check sum
        // Offset 12 skips the 8-byte PNG signature and the 4-byte chunk length. The 17 bytes from
        // there are the type (4), width (4), height (4) and five single-byte fields.
        patch.seekg(12);
        patch.read(header.data(), 17);
        // The height follows the type and width, at offset 8. 0x7530 is 30000, and the explicit
        // length of 4 is needed because the literal begins with zero bytes, which would otherwise
        // end the string at once.
        header.replace(8, 4, std::string("\x00\x00\x75\x30", 4));  // the height, big-endian
        // The sum covers the chunk's type and fields but not its length. It has to match the new
        // height, or the file would be refused as damaged instead of for its size.
        const UInt32 crc = Crc32(header);
        // PNG stores the sum with its highest byte first, so 0x11223344 is appended as 11 22 33
        // 44. The header is then 21 bytes long and overwrites the old sum too.
        for (int shift = 24; shift >= 0; shift -= 8) header.push_back(char((crc >> shift) & 0xFF));
        // A file stream needs a seek between reading and writing, and the read has moved the
        // position on.
        patch.seekp(12);
        patch.write(header.data(), std::streamsize(header.size()));
    }
    std::ofstream(mFolder / "notes.png") << "these are notes, not a picture";
    // A FIFO no one writes and a folder, as a user in a shared folder may leave them; they are not waited on.
    const std::filesystem::path fifo = mFolder.Path() / "pipe.png";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    std::filesystem::create_directory(mFolder.Path() / "folder.png");
    // The watchdog is set up before the first import, because opening a FIFO for reading normally
    // blocks until a writer appears. It is asked at the end whether it had to step in.
    TestSupport::StFifoWatchdog watchdog({fifo});
    const std::pair<const char*, const char*> cases[] = {
        {"whole.png", "damaged or incomplete"},
        {"huge.png", "30000 by 30000 pixels"},
        {"notes.png", "not a picture of a kind Corvane reads"},
        {"pipe.png", "it is not a regular file but a named pipe"},
        {"folder.png", "it is not a regular file but a folder"},
    };
    for (const auto& [name, reason] : cases) {
        // A fresh sink for each file makes the count of one alert apply to that file alone.
        RecordingAlertSink alerts;
        const SInt32 before = SnapCount();
        mDialogs.mChosenFile = mFolder / name;
        mDoc->ProcessCommand(kImportImageAsSnap);
        EXPECT_EQ(SnapCount(), before) << name;
        ASSERT_EQ(alerts.mShown.size(), 1u) << name;
        std::string text;
        // The alert's parameters are in MacRoman and the expected reasons in UTF-8. Joining them
        // all lets the reason stand in whichever parameter carries it.
        for (const std::string& param : alerts.mShown.front().params) text += MacRoman::ToUtf8(param);
        EXPECT_NE(text.find(reason), std::string::npos) << name << ": " << text;
    }
    PicHandle dropped = nullptr;
    // The same FIFO is given straight to the service, without the command and its file dialog.
    EXPECT_FALSE(WindowServices().mExport->ImportImage(nullptr, fifo, &dropped)) << "the FIFO dropped";
    EXPECT_FALSE(watchdog.HadToLetGo()) << "an import waited on the FIFO";
}

TEST_F(ExportCommands, ManyPagesAreNumberedAndExistingNumberedFilesNeedAYes) {
    DocTest::Draw(Live(), 1000, 1000);
    mDoc->ProcessCommand(kSnap);
    DocTest::Draw(Live(), 2000, 1000);
    mDoc->ProcessCommand(kSnap);
    std::vector<CPenList*> pages(Snaps().begin(), Snaps().end());
    ASSERT_EQ(pages.size(), 2u);
    // Only the second of the two numbered names is taken, so a refusal must also hold back the
    // first, which is free.
    std::ofstream(mFolder / "2 Board.jpg") << "keep";

    RecordingAlertSink alerts;
    alerts.mAnswer = 2;  // keep the files
    AnswerExport(mFolder.Path() / "Board.jpg", "JPEG");
    // The dialog's consent to replace covers Board.jpg only, not the numbered names the pages are
    // written under, so one question is still expected.
    mDialogs.mPutAnswers.back().reply.replacing = true;
    Export(pages);
    EXPECT_FALSE(std::filesystem::exists(mFolder.Path() / "1 Board.jpg"));
    std::ifstream kept(mFolder / "2 Board.jpg");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "keep");

    EXPECT_EQ(alerts.mShown.size(), 1u) << "asked although the dialog confirmed its own name";
    alerts.mAnswer = 1;
    AnswerExport(mFolder.Path() / "Board.jpg", "JPEG");
    Export(pages);
    // The format is reported only if a reader accepts the file's content, so the old text "keep"
    // would not pass as jpeg.
    EXPECT_EQ(QImageReader(QString::fromStdString(mFolder / "2 Board.jpg")).format(), "jpeg");
    EXPECT_TRUE(std::filesystem::exists(mFolder.Path() / "1 Board.jpg"));
}

// The Options dialog of a format, which the user cancels.
struct CancelledOptions : AImageSettingsDialog {
    // The dialog installs itself and keeps the one it displaced, which the destructor puts back.
    // Objects of this type must therefore end in the reverse order of their creation.
    CancelledOptions() : mPrevious(SetImageSettingsDialog(this)) {}
    ~CancelledOptions() override { SetImageSettingsDialog(mPrevious); }
    OSErr RequestSettings(const std::string& inFormatName, const ImageWriterOptions&, ImageWriterSettings&) override {
        // The name is noted before the cancel is returned, so a test can tell a cancelled request
        // from one never made.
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

    // The cancelling dialog comes in only after the first export has gone through and made PNG the
    // remembered type.
    CancelledOptions options;
    for (const char* format : {"JPEG", "XBM"}) {
        SCOPED_TRACE(format);
        AnswerExport(mFolder.Path() / "Board", format);
        Export({&Live()});
        ASSERT_EQ(options.mAsked.back(), format) << "the format's Options were asked for";
        // The next export's dialog shows the type it offers.
        AnswerExport(mFolder.Path() / "Board", "PNG");
        // The request holds the format the dialog offers when it opens, so its index shows what
        // the cancelled export left behind, not the PNG answered here.
        Export({&Live()});
        const NavDialogRequest& next = mDialogs.mRequests.back();
        ASSERT_LT(next.formatIndex, next.formats.size());
        EXPECT_EQ(next.formats[next.formatIndex].description, "PNG");
    }
    // Cancelling the options must also leave no file behind in either format.
    EXPECT_FALSE(std::filesystem::exists(mFolder.Path() / "Board.jpg"));
    EXPECT_FALSE(std::filesystem::exists(mFolder.Path() / "Board.xbm"));
}

}  // namespace
