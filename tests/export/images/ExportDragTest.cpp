// Pages dragged out: a file manager asks for files and gets one image file
// per page in the drag format, other programs get the picture, this program
// the page and its in-process record; the data is made only when asked for.
#include <gtest/gtest.h>

#include <QDrag>
#include <QGuiApplication>
#include <QImageReader>
#include <QUrl>
#include <fstream>

#include "CBoardImage.h"
#include "CExportGraphics.h"
#include "CString.h"
#include "DragRunner.h"
#include "FileManager.h"
#include "LHandleStream.h"
#include "LPane.h"
#include "PageDragRecord.h"
#include "PaneTypes.h"
#include "PictImages.h"
#include "ProductCodes.h"
#include "RenderTestSupport.h"
#include "TempFolder.h"
#include "UFlavorTable.h"

using namespace RenderTest;

namespace {

// Qt allows one application object per process, so an existing instance is taken over and a new
// one is made only when there is none. QGuiApplication keeps a reference to argc and uses argv for
// its whole life, which is why both are static rather than locals of the call.
QGuiApplication& DragApp() {
    static int argc = 1;
    static char name[] = "export_images_tests";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app =
        QGuiApplication::instance() != nullptr ? static_cast<QGuiApplication*>(qApp) : new QGuiApplication(argc, argv);
    return *app;
}

// The stroke runs from x 100 to x 900 at y 500, half way down a page 1000 units high, so a test
// can find it at the centre pixel whatever size the image has.
std::unique_ptr<CPenList> Page(const char* title) {
    auto page = SquarePage();
    AddLine(*page, 100, 900, 500, msg_BlackPen, 4);
    page->SetTitle(CString(std::string(title)));
    return page;
}

QString Mime(FlavorType type) { return QString::fromStdString(UScrap::MimeTypeOf(type)); }

// The application must exist before a drag is made, so it comes first. The temporary folder
// setting is not part of the fixture and would outlast it, so the destructor sets it again while
// temp, a member, still exists. Each test starts with PNG as the drag format.
struct DragFixture : ::testing::Test {
    DragFixture() {
        DragApp();
        FileSystem::SetSpecialFolder(kTemporaryFolderType, (temp.Path() / "private").string());
        graphics.SetCurrentDragType(FourCC("PNGf"));
        // The press at 40, 50 lies inside the frame 20, 30, 112, 130 that the first test passes.
        mouse.macEvent.where = Point{40, 50};
    }
    ~DragFixture() override { FileSystem::SetSpecialFolder(kTemporaryFolderType, ""); }

    TempFolder temp{"corvane-export-drag"};
    CExportGraphics graphics{{"png", "jpeg"}};
    SMouseDownEvent mouse;
};

}  // namespace

TEST_F(DragFixture, OnePageBecomesAnImageFileWhenAFileManagerAsks) {
    auto page = Page("Week 3: notes");
    CBoardImage image(page.get());
    QStringList formats;
    QList<QUrl> urls;
    QImage shown;
    // The lambda plays the receiving program. It runs while HandleDrag is still under way, and
    // what it stores is checked after the call returns.
    ScopedDragRunner runner([&](QDrag& drag) {
        formats = drag.mimeData()->formats();
        std::error_code ec;
        EXPECT_FALSE(std::filesystem::exists(temp.Path() / "private" / "Week 3- notes.png", ec))
            << "nothing is written before it is asked for";
        graphics.SetCurrentDragType(FourCC("JPEG"));  // the drag keeps the format it started with
        // Asking for the URLs is what makes the file, so this must come after the check that none
        // exists. The format has just been switched to JPEG, and the name checked below still has
        // to end in .png.
        urls = drag.mimeData()->urls();
        shown = drag.pixmap().toImage();
        return Qt::CopyAction;
    });
    // Starts as true so that the check below proves HandleDrag writes the answer.
    bool toTrash = true;
    ASSERT_TRUE(graphics.HandleDrag(nullptr, mouse, &image, Rect{20, 30, 112, 130}, &toTrash));
    EXPECT_FALSE(toTrash);
    EXPECT_TRUE(formats.contains("text/uri-list"));
    EXPECT_TRUE(formats.contains("image/png"));
    EXPECT_TRUE(formats.contains(Mime(kCorvanePagesFlavor)));
    // The in-process record is not advertised to other programs, although a receiver inside this
    // one can read it with GetFlavorData.
    EXPECT_FALSE(formats.contains(Mime(kPageRecordFlavor)));

    ASSERT_EQ(urls.size(), 1);
    const std::filesystem::path file = urls[0].toLocalFile().toStdString();
    EXPECT_EQ(file.filename(), "Week 3- notes.png");
    const QImage written = QImageReader(QString::fromStdString(file.string())).read();
    ASSERT_FALSE(written.isNull());
    // The stroke across the middle of the page is in the file.
    EXPECT_LT(qGray(written.pixel(written.width() / 2, written.height() / 2)), 128);

    // The drag image: the page framed in black, the format's name in the lower right corner.
    ASSERT_EQ(shown.size(), QSize(100, 92));
    EXPECT_EQ(shown.pixel(0, 0) & 0xFFFFFF, 0u);
    int dark = 0;
    // Counts dark pixels in columns 60 to 97 and rows 70 to 89 only. The frame's outermost column
    // 99 and row 91 stay out of the count, and so does the stroke near row 46, so what is found is
    // the label.
    for (int y = 70; y < 90; ++y)
        for (int x = 60; x < 98; ++x) dark += qGray(shown.pixel(x, y)) < 128;
    EXPECT_GT(dark, 5) << "the label";
}

TEST_F(DragFixture, SeveralPagesShowTheirOutlinesAndEachBecomesAFile) {
    auto first = Page("Lesson"), second = Page("Lesson");
    CBoardImage a(first.get()), b(second.get());
    std::vector<CBoardImage*> images{&a, &b};
    // The frames span columns 0 to 100 and 110 to 210, so the drag image that covers both, gap
    // included, is 210 wide and 92 high.
    std::vector<Rect> frames{Rect{0, 0, 92, 100}, Rect{0, 110, 92, 210}};
    std::vector<CPenList*> pages{first.get(), second.get()};
    QList<QUrl> urls;
    QSize shown;
    ScopedDragRunner runner([&](QDrag& drag) {
        urls = drag.mimeData()->urls();
        shown = drag.pixmap().size();
        return Qt::CopyAction;
    });
    ASSERT_TRUE(graphics.InternalHandleDrag(nullptr, mouse, images, frames, pages, nullptr));
    EXPECT_EQ(shown, QSize(210, 92)) << "outlines only";
    ASSERT_EQ(urls.size(), 2);
    EXPECT_EQ(std::filesystem::path(urls[0].toLocalFile().toStdString()).filename(), "Lesson.png");
    // Both pages have the same title, so the second file has to step aside for the first one
    // already written in that folder.
    EXPECT_EQ(std::filesystem::path(urls[1].toLocalFile().toStdString()).filename(), "Lesson 1.png");

    std::vector<CPenList*> none;
    std::vector<CBoardImage*> noImages;
    std::vector<Rect> noFrames;
    // With no pages there is nothing to drag, and the call reports false.
    EXPECT_FALSE(graphics.InternalHandleDrag(nullptr, mouse, noImages, noFrames, none, nullptr));
}

TEST_F(DragFixture, InsideTheProgramEachItemCarriesItsRecordPageAndPicture) {
    auto first = Page("first"), second = Page("second");
    CBoardImage a(first.get()), b(second.get());
    std::vector<CBoardImage*> images{&a, &b};
    std::vector<Rect> frames{Rect{0, 0, 92, 100}, Rect{0, 110, 92, 210}};
    std::vector<CPenList*> pages{first.get(), second.get()};
    LPane source;
    ScopedDragRunner runner([&](QDrag& drag) {
        OpaqueDragRef drop(*drag.mimeData(), Point{});
        UInt16 count = 0;
        CountDragItems(&drop, &count);
        EXPECT_EQ(count, 2);
        ItemReference item = 0;
        // Item numbers count from 1, so 2 is the second page, whose renderer is b.
        GetDragItemReferenceNumber(&drop, 2, &item);
        SPageDragRecord record;
        Size size = sizeof record;
        EXPECT_EQ(GetFlavorData(&drop, item, kPageRecordFlavor, &record, &size, 0), noErr);
        EXPECT_EQ(record.sourcePane, &source);
        EXPECT_EQ(record.renderer, &b);
        // The record holds the address of the caller's own vector, not a copy, so it is of use
        // only while that vector lives, as it does during the drag.
        EXPECT_EQ(record.pages, &pages);
        EXPECT_FALSE(record.firstItem);

        // The size is asked for first, then a buffer of that size is filled. The stream goes
        // through a Handle because LHandleStream reads from one, and the title that comes back
        // shows which page was sent.
        size = 0;
        EXPECT_EQ(GetFlavorDataSize(&drop, item, kCorvanePagesFlavor, &size), noErr);
        QByteArray stream(size, '\0');
        GetFlavorData(&drop, item, kCorvanePagesFlavor, stream.data(), &size, 0);
        Handle h = NewHandle(size);
        std::copy(stream.begin(), stream.end(), *h);
        LHandleStream in(h);
        CPenList back(0, 0);
        back.StreamIn(in, false);
        EXPECT_EQ(back.GetStoredTitle(), CString("second"));

        EXPECT_EQ(GetFlavorDataSize(&drop, item, kScrapFlavorTypePicture, &size), noErr);
        QByteArray pict(size, '\0');
        GetFlavorData(&drop, item, kScrapFlavorTypePicture, pict.data(), &size, 0);
        // The flavor's bytes go to the decoder whole, whereas a PICT file has a file header that
        // must be skipped first.
        EXPECT_FALSE(PictImages::ToImage(pict).isNull());
        return Qt::CopyAction;
    });
    EXPECT_TRUE(graphics.InternalHandleDrag(&source, mouse, images, frames, pages, nullptr));
}

TEST_F(DragFixture, APromisedFileThatCannotBeMadeIsRefusedAndLeavesNothing) {
    CExportGraphics broken{{"zzzz"}};  // a writer this machine does not have
    broken.SetCurrentDragType(FourCC("ZZZZ"));
    auto page = Page("broken");
    CBoardImage image(page.get());
    std::filesystem::create_directory(temp.Path() / "drop");
    const FSSpec drop = temp.Spec("drop");
    // Made here because the directory walk at the end throws when its folder does not exist.
    std::filesystem::create_directory(temp.Path() / "private");
    std::ofstream(temp.Path() / "a-file") << "x";
    const FSSpec notAFolder = temp.Spec("a-file");
    OSErr unwritable = noErr, wrongPlace = noErr;
    // Filled with one entry beforehand, so an empty list afterwards proves that the drag answered
    // and had no file to give.
    QList<QUrl> urls{QUrl("file:///x")};
    ScopedDragRunner runner([&](QDrag& drag) {
        OpaqueDragRef receiver(*drag.mimeData(), Point{});
        HFSFlavor file;
        unwritable = ReceivePromisedFile(&receiver, 0, &file, &drop);
        // The target here is a plain file, and the error is a specific one, fnfErr; for the real
        // folder any error will do, since there it is the writer that fails.
        wrongPlace = ReceivePromisedFile(&receiver, 0, &file, &notAFolder);
        urls = drag.mimeData()->urls();
        return Qt::IgnoreAction;
    });
    // The drag itself still counts as handled: the failure goes to the receiver that asked for the
    // file, not to the caller that started the drag.
    EXPECT_TRUE(broken.HandleDrag(nullptr, mouse, &image, Rect{0, 0, 92, 100}, nullptr));
    EXPECT_NE(unwritable, noErr);
    EXPECT_EQ(wrongPlace, fnfErr);
    EXPECT_TRUE(urls.isEmpty());
    EXPECT_TRUE(std::filesystem::is_empty(temp.Path() / "drop"));
    // Only regular files are counted, so folders made on the way may stay behind but no half-made
    // image may.
    size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(temp.Path() / "private"))
        files += entry.is_regular_file();
    EXPECT_EQ(files, 0u);
}
