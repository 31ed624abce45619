// Promised files: the receiver names the folder, the sender writes the file
// into it when asked; for other programs every promised file of a drag is
// written into a private folder of the drag and listed as a text/uri-list.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QUrl>
#include <fstream>
#include <memory>

#include "FileManager.h"
#include "TempFolder.h"
#include "UDragManager.h"
#include "WindowTestSupport.h"

namespace {

// Writes "page N" into the drop folder for item N, unless told to fail for it.
struct FileSender {
    // Hands back a record of where the file is, not its contents. The name carries item and
    // request number, so the second request for item 1 writes "page 1-2.txt" beside the first
    // file. A failing item is counted but returns before anything is written.
    static OSErr Send(FlavorType type, void* refCon, ItemReference item, DragRef drag) {
        auto* self = static_cast<FileSender*>(refCon);
        ++self->requests;
        if (item == self->failingItem) return ioErr;
        FSSpec folder;
        if (const OSErr err = GetDropLocation(drag, &folder); err != noErr) return err;
        const std::string path = FileSystem::PathOf(folder) + "/page " + std::to_string(item) + "-" +
                                 std::to_string(self->requests) + ".txt";
        // The stream is a temporary and closes at the end of this statement, so the file is
        // complete before its record goes into the drag.
        std::ofstream(path) << "page " << item;
        FSSpec file;
        FileSystem::MakeSpec(path, file);
        return SetDragItemFlavorData(drag, item, type, &file, sizeof file, 0);
    }
    int requests = 0;
    ItemReference failingItem = 0;
};

// The promised flavour is the one under which the sender later delivers the file's record.
void AddPromise(OpaqueDragRef& drag, ItemReference item, FlavorType promised = kDragPromisedFlavor) {
    AddDragItemFlavorTypePromiseHFS(&drag, item, FourCC("TEXT"), FourCC("ttxt"), 0, promised);
}

struct PromiseFixture : ::testing::Test {
    PromiseFixture() {
        TestApp();
        // Private folders are made inside the test's own folder, where the tests can look for them
        // and for files left over.
        FileSystem::SetSpecialFolder(kTemporaryFolderType, (folder.Path() / "private").string());
        SetDragSendProc(&drag, &FileSender::Send, &sender);
    }
    // The setting belongs to the process and not to the fixture, so it is undone here, while the
    // folder member still exists.
    ~PromiseFixture() override { FileSystem::SetSpecialFolder(kTemporaryFolderType, ""); }

    TempFolder folder{"corvane-promise"};
    OpaqueDragRef drag;
    FileSender sender;
};

}  // namespace

TEST_F(PromiseFixture, TheSenderWritesIntoTheFolderTheReceiverNames) {
    AddPromise(drag, 1);
    std::filesystem::create_directory(folder.Path() / "drop");
    const FSSpec drop = folder.Spec("drop");
    HFSFlavor file;
    ASSERT_EQ(ReceivePromisedFile(&drag, 1, &file, &drop), noErr);
    EXPECT_EQ(FileSystem::PathOf(file.fileSpec), folder / "drop/page 1-1.txt");
    EXPECT_EQ(file.fileType, FourCC("TEXT"));
    EXPECT_EQ(file.fileCreator, FourCC("ttxt"));
    // Each request writes the file anew.
    ASSERT_EQ(ReceivePromisedFile(&drag, 1, &file, &drop), noErr);
    EXPECT_EQ(FileSystem::PathOf(file.fileSpec), folder / "drop/page 1-2.txt");
}

TEST_F(PromiseFixture, BadPromiseRequestsAreRefused) {
    AddPromise(drag, 1);
    AddPromise(drag, 2, kDragPromisedFlavorFindFile);
    const PromiseHFSFlavor shortPromise{FourCC("TEXT"), FourCC("ttxt"), 0, kDragPromisedFlavor};
    // One byte short of the record, so its promised flavour can't be read whole.
    AddDragItemFlavor(&drag, 3, kDragFlavorTypePromiseHFS, &shortPromise, sizeof shortPromise - 1, flavorNotSaved);
    AddDragItemFlavor(&drag, 4, kScrapFlavorTypeText, "x", 1, 0);
    std::filesystem::create_directory(folder.Path() / "drop");
    const FSSpec drop = folder.Spec("drop");
    struct Case {
        const char* what;
        ItemReference item;
        const FSSpec* folder;
        OSErr expected;
    };
    const Case cases[] = {
        {"a promise without a folder", 1, nullptr, paramErr},
        {"a Finder promise with a folder", 2, &drop, paramErr},
        {"a short promise record", 3, &drop, cantGetFlavorErr},
        {"no promise at all", 4, &drop, badDragFlavorErr},
    };
    HFSFlavor file;
    for (const Case& c : cases) EXPECT_EQ(ReceivePromisedFile(&drag, c.item, &file, c.folder), c.expected) << c.what;
    // Each of the four is turned away before the sender is asked, so no file is written for a
    // request that can't be met.
    EXPECT_EQ(sender.requests, 0);
}

TEST_F(PromiseFixture, OtherProgramsGetEveryFileWrittenIntoAPrivateFolderOfTheDrag) {
    AddPromise(drag, 1);
    AddPromise(drag, 2);
    LDragData data(&drag);
    ASSERT_TRUE(data.formats().contains("text/uri-list"));
    const QList<QUrl> urls = data.urls();
    ASSERT_EQ(urls.size(), 2);
    const std::filesystem::path first = urls[0].toLocalFile().toStdString();
    // Two levels up, because the drag gets a folder of its own inside the private one.
    EXPECT_EQ(first.parent_path().parent_path(), folder.Path() / "private");
    struct stat info {};
    ASSERT_EQ(::stat(first.parent_path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    std::ifstream in(urls[1].toLocalFile().toStdString());
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "page 2");
    // Asked again, the same files.
    EXPECT_EQ(data.urls(), urls);
    EXPECT_EQ(sender.requests, 2);
}

TEST_F(PromiseFixture, AFileThatCannotBeWrittenFailsTheDropAndLeavesNothing) {
    AddPromise(drag, 1);
    AddPromise(drag, 2);
    sender.failingItem = 2;
    LDragData data(&drag);
    EXPECT_TRUE(data.urls().isEmpty());
    // Item 1 is written before item 2 fails, so there is a file to take away again. The list comes
    // back empty instead of holding the one that succeeded.
    EXPECT_EQ(sender.requests, 2);
    size_t left = 0;
    // Counts files and not folders, so an emptied folder may remain. The iterator throws if the
    // private folder doesn't exist.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Path() / "private")) {
        left += entry.is_regular_file() ? 1 : 0;
    }
    EXPECT_EQ(left, 0u) << "the first page's file is gone again";
}

TEST_F(PromiseFixture, ADropElsewhereGetsItsFilesWrittenBeforeTheDragEndsAndAskedForAfter) {
    auto sent = std::make_unique<OpaqueDragRef>();
    SetDragSendProc(sent.get(), &FileSender::Send, &sender);
    AddPromise(*sent, 1);
    AddPromise(*sent, 2);
    const char text[] = "notes";
    AddDragItemFlavor(sent.get(), 1, kScrapFlavorTypeText, text, 5, 0);
    LDragData data(sent.get());
    const QStringList offered = data.formats();
    // Must come while the drag still exists: the send procedure can write the files only now. The
    // formats were noted before it so that the list can be compared after the drag is gone.
    data.KeepForReceiver();
    EXPECT_EQ(sender.requests, 2) << "both files written while the drag was there";
    sent.reset();  // the drag has ended; the receiver asks only now

    EXPECT_EQ(data.GetDrag(), nullptr);
    EXPECT_EQ(data.formats(), offered);
    const QList<QUrl> urls = data.urls();
    ASSERT_EQ(urls.size(), 2);
    for (const QUrl& url : urls) EXPECT_TRUE(std::filesystem::is_regular_file(url.toLocalFile().toStdString()));
    EXPECT_EQ(data.text(), "notes");
    // Still the two requests from before the end; files and text come from what was kept.
    EXPECT_EQ(sender.requests, 2);

    LDragData ended(&drag);
    ended.Release();
    EXPECT_TRUE(ended.formats().isEmpty()) << "a drag that ended otherwise offers nothing";
    EXPECT_TRUE(ended.urls().isEmpty());
}
