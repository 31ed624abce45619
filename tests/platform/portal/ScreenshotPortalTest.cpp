// The screenshot portal's client against tools/fake-portal on a private bus:
// the picture of the file the portal names, which of those files it takes
// away, and a reason for each way there is no picture.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QUrl>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "CScreenshotPortal.h"
#include "FakePortalProcess.h"
#include "PrivateBus.h"
#include "TempFolder.h"

namespace {

std::string FileUri(const std::string& path) {
    return QUrl::fromLocalFile(QString::fromStdString(path)).toString().toStdString();
}

// Gives each test its own bus, folders and picture, while the test starts the portal itself
// because the options differ. The order of the members matters: the paths are built from mFolder,
// and mPortal comes last so that it is destroyed before the bus and folder it uses.
class ScreenshotPortal : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // QCoreApplication keeps references to argc and argv, so they are static like the
        // application itself, which lives on until the process ends.
        static int argc = 1;
        static char name[] = "platform_portal_tests";
        static char* argv[] = {name, nullptr};
        static QCoreApplication app(argc, argv);
    }
    void SetUp() override {
        if (mBus.Address().isEmpty()) GTEST_SKIP() << "dbus-daemon is not available";
        // The portal's and our temporary folder, apart from the user's pictures.
        std::filesystem::create_directories(mTemporary);
        std::filesystem::create_directories(mPictures);
        // TMPDIR belongs to the whole process. An optional holds the old value because being unset
        // and being empty are different states to put back.
        if (const char* was = getenv("TMPDIR")) mWasTemporary = was;
        setenv("TMPDIR", mTemporary.c_str(), 1);
        QImage desktop(40, 30, QImage::Format_RGB32);
        desktop.fill(qRgb(0x20, 0x40, 0x60));
        // One red pixel in the last column and row of the 40 by 30 picture makes a cropped,
        // flipped or shifted copy compare unequal.
        desktop.setPixel(39, 29, qRgb(0xFF, 0, 0));
        ASSERT_TRUE(desktop.save(QString::fromStdString(mShot), "PNG"));
        mDesktop = desktop;
    }
    void TearDown() override {
        mPortal.reset();
        if (mWasTemporary) {
            setenv("TMPDIR", mWasTemporary->c_str(), 1);
        } else {
            unsetenv("TMPDIR");
        }
    }
    void StartPortal(const std::vector<std::string>& options) {
        // The new process is built before the assignment destroys the old one, so a test that
        // starts several portals must reset mPortal first, or two would be on the bus at once.
        mPortal = std::make_unique<AppTest::FakePortalProcess>(FAKE_PORTAL, mBus.Address(), mFolder / "calls", options);
        ASSERT_TRUE(mPortal->IsReady());
    }
    QImage Take(std::string& whyNot) const {
        return CScreenshotPortal(mBus.Address().toStdString()).TakeDesktop(whyNot);
    }

    AppTest::PrivateBus mBus;
    TempFolder mFolder{"corvane-screenshot"};
    std::filesystem::path mTemporary = mFolder.Path() / "tmp";
    std::filesystem::path mPictures = mFolder.Path() / "Pictures";
    std::string mShot = (mPictures / "desktop.png").string();
    QImage mDesktop;
    std::optional<std::string> mWasTemporary;
    std::unique_ptr<AppTest::FakePortalProcess> mPortal;
};

}  // namespace

TEST_F(ScreenshotPortal, AsksWithoutADialogAndTakesAwayTheTemporaryFileItRead) {
    // With --screenshot the portal hands out a copy of mShot in the temporary folder; with
    // --screenshot-uri it names exactly the file given.
    StartPortal({"--screenshot", mShot});
    for (int shot = 0; shot < 2; ++shot) {
        std::string whyNot;
        const QImage taken = Take(whyNot);
        ASSERT_FALSE(taken.isNull()) << whyNot;
        // QImage compares unequal when the formats differ, and a PNG need not load as RGB32, hence
        // the conversion.
        EXPECT_EQ(taken.convertToFormat(QImage::Format_RGB32), mDesktop);
        EXPECT_TRUE(std::filesystem::is_empty(mTemporary)) << "the portal's copy is left behind";
    }
    // The whole log is compared, so a dialog (interactive=1) or an extra request for either of the
    // two shots would fail here.
    EXPECT_EQ(mFolder.Contents("calls"), "Screenshot interactive=0\nScreenshot interactive=0\n");
    EXPECT_TRUE(std::filesystem::exists(mShot));
}

TEST_F(ScreenshotPortal, LeavesAFileAmongTheUsersPicturesWhereItIs) {
    // The portal names mShot itself, which lies outside TMPDIR: it must be read like a temporary
    // file but not taken away.
    StartPortal({"--screenshot-uri", FileUri(mShot)});
    std::string whyNot;
    // A failed shot is a null image, which stays null when converted and so differs from mDesktop;
    // no separate check is needed.
    EXPECT_EQ(Take(whyNot).convertToFormat(QImage::Format_RGB32), mDesktop) << whyNot;
    EXPECT_TRUE(std::filesystem::exists(mShot));
}

TEST_F(ScreenshotPortal, GivesNoPictureAndSaysWhyWhenThereIsNone) {
    const std::string text = (mPictures / "notes.png").string();
    std::ofstream(text) << "not a picture";
    const std::string cut = (mPictures / "cut.png").string();
    std::filesystem::copy_file(mShot, cut);
    // The first 40 bytes hold the 8-byte signature and the 25-byte header chunk but no pixels, so
    // the file looks like a PNG until it is decoded.
    std::filesystem::resize_file(cut, 40);
    const std::string link = (mPictures / "link.png").string();
    // The link leads to a readable picture, so its refusal can only come from its being a link.
    std::filesystem::create_symlink(mShot, link);
    const std::string fifo = (mPictures / "fifo.png").string();
    // Nobody ever writes to this FIFO, so a plain blocking open for reading would hang the test
    // instead of failing it.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    struct SCase {
        const char* what;
        std::optional<std::vector<std::string>> portal;  // none: no portal on the bus
        const char* reason;
    };
    // The vectors are spelled out because a bare {} would leave the optional empty and start no
    // portal, while an empty vector starts one without options. The first two rows differ only in
    // this.
    const SCase cases[] = {
        {"no portal", std::nullopt, "the desktop offers no screenshot portal"},
        {"a portal without screenshots", std::vector<std::string>{}, "the desktop offers no screenshot portal"},
        {"cancelled", std::vector<std::string>{"--screenshot", mShot, "--answer", "1"}, "cancelled"},
        {"refused", std::vector<std::string>{"--screenshot", mShot, "--answer", "2"}, "refused"},
        {"a web address", std::vector<std::string>{"--screenshot-uri", "http://example.org/shot.png"},
         "no file of this machine"},
        {"another machine's file", std::vector<std::string>{"--screenshot-uri", "file://elsewhere/tmp/shot.png"},
         "no file of this machine"},
        {"a folder", std::vector<std::string>{"--screenshot-uri", FileUri(mPictures.string())}, "no regular file"},
        {"a missing file", std::vector<std::string>{"--screenshot-uri", FileUri(mPictures / "gone.png")},
         "no regular file"},
        {"a link", std::vector<std::string>{"--screenshot-uri", FileUri(link)}, "no regular file"},
        {"text", std::vector<std::string>{"--screenshot-uri", FileUri(text)}, "no readable PNG picture"},
        {"a cut PNG", std::vector<std::string>{"--screenshot-uri", FileUri(cut)}, "no readable PNG picture"},
        {"a FIFO", std::vector<std::string>{"--screenshot-uri", FileUri(fifo)}, "no regular file"},
        {"a uri of another type", std::vector<std::string>{"--screenshot", mShot, "--malformed", "uri-aau"},
         "answered without a file"},
        {"an answer of another form", std::vector<std::string>{"--screenshot", mShot, "--malformed", "response-s"},
         "answered with values of type (s), not (ua{sv})"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Takes the previous row's portal off the bus, both for a row that wants none and so that
        // the next one starts alone.
        mPortal.reset();
        if (c.portal) StartPortal(*c.portal);
        std::string whyNot;
        EXPECT_TRUE(Take(whyNot).isNull());
        EXPECT_NE(whyNot.find(c.reason), std::string::npos) << whyNot;
    }
    EXPECT_TRUE(std::filesystem::exists(text) && std::filesystem::exists(cut)) << "a file not read was taken away";
}

TEST_F(ScreenshotPortal, SaysSoWhenThereIsNoBus) {
    std::string whyNot;
    // The / binds before the +, so this is a well-formed address whose socket does not exist.
    EXPECT_TRUE(CScreenshotPortal("unix:path=" + mFolder / "no-bus").TakeDesktop(whyNot).isNull());
    EXPECT_NE(whyNot.find("there is no session bus"), std::string::npos) << whyNot;
}

// What the portal's answer names may change between our looks at it: a link or a FIFO put in place of the picture
// meanwhile is neither followed nor waited for, and only the file that was read is taken away.
TEST_F(ScreenshotPortal, APictureSwappedForALinkOrAFifoTakesAwayNothingElseAndNeverBlocks) {
    // All three paths lie in TMPDIR, where the client does remove what it read, so following the
    // link would cost victim.png.
    const std::filesystem::path named = mTemporary / "shot.png";
    const std::filesystem::path picture = mTemporary / "picture";
    const std::filesystem::path victim = mTemporary / "victim.png";
    std::filesystem::copy_file(mShot, picture);
    std::filesystem::copy_file(mShot, victim);
    StartPortal({"--screenshot-uri", FileUri(named.string())});
    std::atomic<bool> swapping{true};
    std::thread swapper([&] {
        const std::string next = (mTemporary / "next").string();
        for (int turn = 0; swapping; ++turn) {
            switch (turn % 3) {
                case 0:
                    // A hard link is a second name for the same file: when the client removes
                    // shot.png, picture remains and can be linked again on a later turn.
                    link(picture.c_str(), next.c_str());
                    break;
                case 1:
                    symlink(victim.c_str(), next.c_str());
                    break;
                default:
                    mkfifo(next.c_str(), 0600);
                    break;
            }
            // Each object is made under another name and renamed over the old one in a single
            // step, so a look at shot.png never finds it half made.
            std::rename(next.c_str(), named.c_str());
        }
    });
    for (int shot = 0; shot < 150 && std::filesystem::exists(victim); ++shot) {
        std::string whyNot;
        const QImage taken = Take(whyNot);
        // A null picture is no failure here, as the name may be a link, a FIFO or not there yet at
        // that moment; only a picture that was returned must be the right one.
        if (!taken.isNull()) {
            EXPECT_EQ(taken.convertToFormat(QImage::Format_RGB32), mDesktop);
        }
    }
    // The thread loops until this is cleared, so it comes before join. The loop above uses EXPECT
    // rather than ASSERT, as returning early would destroy a thread still joinable and end the
    // process.
    swapping = false;
    swapper.join();
    EXPECT_TRUE(std::filesystem::exists(victim)) << "the file a link named was taken away";
    EXPECT_TRUE(std::filesystem::exists(picture));
}
