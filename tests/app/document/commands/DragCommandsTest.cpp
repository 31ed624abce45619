// Pages dragged as the program installs it: a snapshot dragged to a file
// manager becomes a file with the page's image (and other programs get its
// picture), and a snapshot dragged within the list moves there.
#include <gtest/gtest.h>

#include <QDrag>
#include <QFile>
#include <QImage>
#include <QUrl>

#include "CAppSnapExport.h"
#include "CBoardImage.h"
#include "CSnapListView.h"
#include "CSnapPane.h"
#include "CorvaneDocTestSupport.h"
#include "DocumentCommandFixture.h"
#include "DocumentTestSupport.h"
#include "DragTestSupport.h"
#include "EventPump.h"
#include "FileManager.h"
#include "PaneServices.h"
#include "TempFolder.h"

namespace {

constexpr CommandT kSnap = 1519;

// Each test starts with the window's snapshot list in mList and the temporary folder pointed into
// mFolder. TearDown undoes the mouse and folder settings, which are static state shared between
// tests, before the base fixture goes.
class DragCommands : public AppTest::DocumentCommandFixture {
protected:
    void SetUp() override {
        AppTest::DocumentCommandFixture::SetUp();
        FileSystem::SetSpecialFolder(kTemporaryFolderType, (mFolder.Path() / "private").string());
        // The cast gives null both when no pane has this ID and when it is of another class, so
        // the assertion below covers both. A fatal failure here skips the test body, but TearDown
        // still runs.
        mList = dynamic_cast<CSnapListView*>(mWindow->FindPaneByID(FourCC("ThmL")));
        ASSERT_NE(mList, nullptr);
    }
    void TearDown() override {
        UEventPump::NoteMouse(Point{}, false);
        FileSystem::SetSpecialFolder(kTemporaryFolderType, "");
        AppTest::DocumentCommandFixture::TearDown();
    }
    void Snapshot(SInt32 h, SInt32 v) {
        DocTest::Draw(Live(), h, v);
        mDoc->ProcessCommand(kSnap);
    }
    // Presses on the snapshot's thumbnail and moves past the drag distance, the runner in charge of the drop.
    void DragSnapshot(int index, LDragTask::Runner runner) {
        // The runner stays in place until this function returns, which covers the drag started
        // inside Click.
        ScopedDragRunner scoped(std::move(runner));
        CSnapPane* pane = mList->GetSnapPanes().at(size_t(index));
        Rect frame;
        pane->CalcPortFrameRect(frame);
        // Point takes the vertical value first. A frame at top 10, left 20 gives v 40, h 50, which
        // is 30 in from the corner on both axes.
        Point port{SInt16(frame.top + 30), SInt16(frame.left + 30)};
        Point global = port;
        mWindow->PortToGlobalPoint(global);
        // The pointer is already 40 away on both axes with the button held before the press is
        // delivered, because the test gets no chance to move it while Click runs.
        UEventPump::NoteMouse(Point{SInt16(global.v + 40), SInt16(global.h + 40)}, true);
        SMouseDownEvent click;
        click.wherePort = port;
        click.macEvent.what = mouseDown;
        click.macEvent.where = global;
        mWindow->Click(click);
        UEventPump::NoteMouse(global, false);
        // An exception held back by the event pump surfaces here, in the test that caused it.
        UEventPump::RethrowPendingException();
    }

    TempFolder mFolder;
    CSnapListView* mList = nullptr;
};

// A file that cannot be opened gives the same empty array as an empty file.
QByteArray FileBytes(const std::filesystem::path& path) {
    QFile file(QString::fromStdString(path.string()));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

TEST_F(DragCommands, ASnapshotDraggedOutBecomesAFileWithItsImage) {
    Snapshot(1000, 1000);
    ASSERT_EQ(mList->CountSnaps(), 1);
    auto* exporter = dynamic_cast<CAppSnapExport*>(PaneServices::Of(mList).mExport);
    ASSERT_NE(exporter, nullptr);
    exporter->GetGraphics().SetCurrentDragType(FourCC("PNGf"));

    QList<QUrl> urls;
    QImage picture;
    // The drag's data is copied out while the runner has it, since the mime data belongs to the
    // QDrag and goes with it.
    DragSnapshot(0, [&](QDrag& drag) {
        urls = drag.mimeData()->urls();
        picture.loadFromData(drag.mimeData()->data("image/png"), "PNG");
        return Qt::CopyAction;
    });
    ASSERT_EQ(urls.size(), 1);
    const std::filesystem::path dropped = urls[0].toLocalFile().toStdString();
    EXPECT_EQ(dropped.extension(), ".png");
    // A folder of its own keeps the directly written file apart from the dropped one, so that two
    // separate files are compared.
    std::filesystem::create_directory(mFolder.Path() / "direct");
    const std::filesystem::path direct =
        exporter->GetGraphics().WritePromisedFile(Snaps()[0], mFolder.Path() / "direct");
    ASSERT_FALSE(direct.empty());
    EXPECT_EQ(FileBytes(dropped), FileBytes(direct)) << "the page's image, as an export writes it";
    EXPECT_FALSE(picture.isNull()) << "other programs get the page's picture";
}

TEST_F(DragCommands, ASnapshotThatHasTheFocusDragsToo) {
    Snapshot(1000, 1000);
    CSnapPane* pane = mList->GetSnapPanes().at(0);
    LCommander::SwitchTarget(pane);  // its focus ring now lies over it
    ASSERT_TRUE(pane->IsTarget());
    int drags = 0;
    DragSnapshot(0, [&](QDrag&) {
        ++drags;
        return Qt::CopyAction;
    });
    EXPECT_EQ(drags, 1) << "the press went to the thumbnail, not to its focus ring";
}

TEST_F(DragCommands, TheBoardsPageDragsOutAsOneFile) {
    DocTest::Draw(Live(), 1000, 1000);
    CBoardImage renderer(&Live());
    QList<QUrl> urls;
    ScopedDragRunner runner([&](QDrag& drag) {
        urls = drag.mimeData()->urls();
        return Qt::CopyAction;
    });
    SMouseDownEvent mouse;
    // Starting from true shows that the call itself clears the flag.
    bool toTrash = true;
    ASSERT_TRUE(
        PaneServices::Of(mList).mExport->HandlePageDrag(nullptr, mouse, &renderer, Rect{0, 0, 92, 100}, &toTrash));
    EXPECT_FALSE(toTrash);
    ASSERT_EQ(urls.size(), 1);
    EXPECT_TRUE(std::filesystem::exists(urls[0].toLocalFile().toStdString()));
}

TEST_F(DragCommands, ASnapshotDraggedWithinTheListMovesThere) {
    Snapshot(1000, 1000);
    Snapshot(2000, 1000);
    Snapshot(3000, 1000);
    const std::vector<CPenList*> before = Snaps();
    ASSERT_EQ(before.size(), 3u);
    // After the last thumbnail.
    const SPoint32 last = mList->GetThumbLocation(2);
    Point end;
    // The drop point lies 5 past the right edge of the third thumbnail and 40 below its top. It
    // goes from image to local to port coordinates.
    mList->ImageToLocalPoint(SPoint32{last.h + ThumbWidth() + 5, last.v + 40}, end);
    mList->LocalToPortPoint(end);
    DragSnapshot(0, DropOn(mWindow, end));
    // The pointers are compared, so the same page objects must be there in the new order: A, B, C
    // becomes B, C, A.
    EXPECT_EQ(Snaps(), (std::vector<CPenList*>{before[1], before[2], before[0]}));
}
