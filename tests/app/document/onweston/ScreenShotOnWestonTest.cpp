// Screen-shot snapshots in the running program on a Wayland desktop (weston),
// which hands no program the screen's pixels: the desktop's screenshot portal
// gives the picture, and where there is none the presenter hears so once.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QGuiApplication>
#include <QImage>
#include <memory>
#include <optional>
#include <string>

#include "AlertIDs.h"
#include "AppTestSupport.h"
#include "CCorvaneDoc.h"
#include "CPenList.h"
#include "CPicHandle.h"
#include "DisplayList.h"
#include "FakePortalProcess.h"
#include "PrivateBus.h"
#include "QtDisplayList.h"
#include "QuickDrawTestSupport.h"
#include "WestonForTheProgram.h"
#include "WestonSession.h"

namespace {

constexpr int kW = 1024, kH = 768;

// The program's Qt keeps the bus it first found: the private bus, where the fake portal goes, comes first.
const auto* const kDesktop =
    AppTest::WestonForTheProgram::Register(kW, kH, AppTest::WestonForTheProgram::EBus::Private);

class ScreenShotOnWeston : public AppTest::AppOnWeston {
protected:
    void SetUp() override {
        AppOnWeston::SetUp();
        if (IsSkipped()) return;
        QImage pixels;
        if (GrabDisplay(mScreen, pixels)) GTEST_SKIP() << "this Wayland platform gives the screen's pixels itself";
    }
    void TearDown() override {
        AppOnWeston::TearDown();
        mPortal.reset();
    }
    CCorvaneDoc& FrontDocument() {
        Start().StartUp();
        Idle();
        CCorvaneDoc* doc = CCorvaneDoc::FindFrontDoc();
        if (doc == nullptr) throw std::runtime_error("no document");
        return *doc;
    }

    std::unique_ptr<AppTest::FakePortalProcess> mPortal;
};

}  // namespace

TEST_F(ScreenShotOnWeston, TheSnapshotHoldsThePictureThePortalGave) {
    // Four quarters of their own colours, and a mark in the corner, so a shifted or mirrored part shows.
    QImage desktop(kW, kH, QImage::Format_RGB32);
    const QRgb quarters[4] = {qRgb(0xC0, 0x20, 0x20), qRgb(0x20, 0xC0, 0x20), qRgb(0x20, 0x20, 0xC0),
                              qRgb(0xC0, 0xC0, 0x20)};
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) desktop.setPixel(x, y, quarters[(y >= kH / 2 ? 2 : 0) + (x >= kW / 2 ? 1 : 0)]);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) desktop.setPixel(kW - 1 - x, kH - 1 - y, qRgb(0xFF, 0xFF, 0xFF));
    const std::string png = mTemp / "desktop.png";
    ASSERT_TRUE(desktop.save(QString::fromStdString(png), "PNG"));
    mPortal =
        std::make_unique<AppTest::FakePortalProcess>(FAKE_PORTAL, AppTest::WestonForTheProgram::Bus()->Address(),
                                                     mTemp / "calls", std::vector<std::string>{"--screenshot", png});
    ASSERT_TRUE(mPortal->IsReady());

    CCorvaneDoc& doc = FrontDocument();
    doc.DoScreenShot();

    EXPECT_TRUE(mAlerts.mShown.empty()) << "the presenter was told of a failure";
    const std::vector<CPenList*> snaps = doc.GetSnapList().GetSnaps();
    ASSERT_EQ(snaps.size(), 1u) << "no snapshot of the screen";
    ASSERT_TRUE(snaps.back()->GetBackdrop()->HoldsPicture());
    const Rect frame{0, 0, kH, kW};
    QDTest::ImagePort played(kW, kH);
    DrawPicture(snaps.back()->GetBackdrop()->GetPicture(), &frame);
    EXPECT_EQ(played.Image().convertToFormat(QImage::Format_RGB32), desktop);
    EXPECT_EQ(mTemp.Contents("calls"), "Screenshot interactive=0\n");
}

TEST_F(ScreenShotOnWeston, WithoutAPortalThePresenterIsToldOnceAndNothingIsAdded) {
    CCorvaneDoc& doc = FrontDocument();
    doc.DoScreenShot();
    doc.DoScreenShot();

    EXPECT_TRUE(doc.GetSnapList().IsEmpty());
    ASSERT_EQ(mAlerts.mShown.size(), 1u);
    EXPECT_EQ(mAlerts.mShown[0].alertID, ALRT_ScreenNotGrabbed);
    EXPECT_NE(mAlerts.mShown[0].params[0].find("screenshot portal"), std::string::npos) << mAlerts.mShown[0].params[0];
}
