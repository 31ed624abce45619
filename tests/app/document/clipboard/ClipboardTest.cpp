/*
 * Exercises the bridge between the application's private clip, which holds page objects, and the
 * system clipboard, which other programs read. Pages are put as private copies, while the system
 * side gets flavours that are merely promised and whose bytes are rendered when asked for, or at
 * quitting. The tests act as the other program through Qt's clipboard and as the program itself
 * through its scrap calls, and compare pages by their stream bytes. Changes made from outside do
 * not reach the private clip at once. The last fixture opens the window to check that Paste
 * follows the clipboard.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QMimeData>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "CCorvaneDoc.h"
#include "CCorvaneDocApp.h"
#include "CCorvaneScrap.h"
#include "CCorvaneWindow.h"
#include "CPenListGroup.h"
#include "CSnapListView.h"
#include "CorvaneDocTestSupport.h"
#include "PaneServices.h"
#include "Pictures.h"
#include "UScrap.h"

namespace {

using PageTest::Bytes;

// Each name answers to a scrap flavour: the pages to 'Tvox' and the picture to 'PICT'. Some tests
// read by both routes and expect the same bytes.
const QString kPagesMime = "application/x-corvane-tvox";
const QString kPictureMime = "image/x-pict";

// The bytes another program receives for a flavour.
Bytes Requested(const QString& inMime) {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (data == nullptr || !data->hasFormat(inMime)) return {};
    // Asking for the data is what has a promised flavour rendered. A missing flavour and a promise
    // that yields nothing both come back empty, so a test that cares about the difference also
    // checks hasFormat.
    const QByteArray bytes = data->data(inMime);
    return Bytes(bytes.begin(), bytes.end());
}

// The bytes of a flavour as the program's own clipboard calls read them.
Bytes ScrapBytes(ScrapFlavorType inFlavor) {
    ScrapRef scrap = nullptr;
    GetCurrentScrap(&scrap);
    SInt32 size = 0;
    if (GetScrapFlavorSize(scrap, inFlavor, &size) != noErr) return {};
    // The extra byte gives the call a real buffer even for an empty flavour. The call sets room to
    // the number of bytes delivered, and the vector is then cut to that.
    Bytes bytes(size_t(size) + 1);
    SInt32 room = SInt32(bytes.size());
    if (GetScrapFlavorData(scrap, inFlavor, &room, bytes.data()) != noErr) return {};
    bytes.resize(size_t(room));
    return bytes;
}

// What another copy of the program reads from a 'Tvox' stream.
std::vector<std::unique_ptr<CPenList>> Pages(const Bytes& inStream) {
    CPenListGroup group;
    PageTest::ReadBytes(group, inStream);
    std::vector<std::unique_ptr<CPenList>> pages;
    // The group holds plain pointers and does not delete its pages, which is also why tests can
    // lend it pages they own. Here each page passes to the caller.
    for (CPenList* page : group.mPenLists) pages.emplace_back(page);
    return pages;
}

// Stream bytes are the measure of equality, since a copy has its own address.
Bytes PageBytes(CPenList& inPage) { return PageTest::StreamBytes(inPage); }

void PutForeign(const QString& inMime, const Bytes& inBytes) {
    auto* data = new QMimeData;
    data->setData(inMime, QByteArray(reinterpret_cast<const char*>(inBytes.data()), qsizetype(inBytes.size())));
    // The clipboard takes ownership of the data object, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
}

class Clipboard : public AppTest::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // Only the application is made. StartUp is left to ClipboardInTheWindow, the one fixture
        // here that needs the document window.
        Start();
        mFirst.reset(DocTest::InkedPage("first", 500));
        mSecond.reset(DocTest::InkedPage("second", 2500));
    }
    CCorvaneScrap& Scrap() { return mApp->GetScrap(); }
    void Resume() {
        EventRecord back{};
        back.what = osEvt;
        // An osEvt message carries its kind in the top byte, hence the shift by 24. The resume
        // flag in the low bits marks a return to the front and not a departure.
        back.message = (suspendResumeMessage << 24) | resumeFlag;
        mApp->DispatchEvent(back);
    }

    // These stand for the document's pages. The test owns them, so it can change or delete them
    // after they were put.
    std::unique_ptr<CPenList> mFirst;
    std::unique_ptr<CPenList> mSecond;
};

TEST_F(Clipboard, PuttingPagesKeepsPrivateCopiesAndPromisesThePictureOnlyForOnePage) {
    struct Case {
        const char* name;
        std::vector<CPenList*> pages;
        bool pagesFlavor;
        bool picture;
    };
    // The picture goes with exactly one page. A null page counts as no page: neither flavour is
    // offered and the private clip is empty.
    const Case cases[] = {
        {"two pages", {mFirst.get(), mSecond.get()}, true, false},
        {"one page", {mFirst.get()}, true, true},
        {"no pages", {}, false, false},
        {"a null page", {nullptr}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without earlier contents, the two empty cases could not show that putting nothing clears
        // what was there.
        Scrap().PutVectorData(mSecond.get());  // something there before
        Scrap().PutVectorData(c.pages);
        const QMimeData* shown = QGuiApplication::clipboard()->mimeData();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->hasFormat(kPagesMime), c.pagesFlavor);
        EXPECT_EQ(shown->hasFormat(kPictureMime), c.picture);
        EXPECT_EQ(Scrap().HasVectorData(), c.pagesFlavor);
        EXPECT_EQ(Scrap().HasPictData(), c.picture);

        const auto& clip = Scrap().GetPrivateClip();
        ASSERT_EQ(clip.size(), c.pagesFlavor ? c.pages.size() : 0u);
        for (size_t i = 0; i < clip.size(); ++i) {
            EXPECT_NE(clip[i].get(), c.pages[i]) << "a copy, not the document's page";
            EXPECT_EQ(PageBytes(*clip[i]), PageBytes(*c.pages[i]));
        }
    }
}

TEST_F(Clipboard, AnotherProgramsRequestRendersThePagesAsTheyWereWhenPut) {
    const Bytes first = PageBytes(*mFirst);
    const Bytes second = PageBytes(*mSecond);
    Scrap().PutVectorData({mFirst.get(), mSecond.get()});
    DocTest::Draw(*mFirst, 4000, 4000);  // later edits of the document do not reach the clipboard
    // The page is deleted before anything is requested, so rendering has to work from the private
    // copy alone.
    mSecond.reset();

    const Bytes stream = Requested(kPagesMime);
    ASSERT_GE(stream.size(), 8u);
    // Two big-endian 32-bit words: 00 00 00 04 is version 4 and 00 00 00 02 is the count of two
    // pages.
    EXPECT_EQ(Bytes(stream.begin(), stream.begin() + 8), (Bytes{0, 0, 0, 4, 0, 0, 0, 2}))
        << "the group's version and page count, with no length word before them";
    const auto pages = Pages(stream);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(PageBytes(*pages[0]), first);
    EXPECT_EQ(PageBytes(*pages[1]), second);
    EXPECT_EQ(ScrapBytes(FourCC("Tvox")), stream) << "the program's own reading gets the same bytes";
}

TEST_F(Clipboard, OnePageIsAlsoRenderedAsItsPicture) {
    Scrap().PutVectorData(mFirst.get());
    const Bytes picture = Requested(kPictureMime);
    ASSERT_FALSE(picture.empty());
    const PictCodec::Info info = PictCodec::Examine(picture.data(), picture.size());
    EXPECT_EQ(info.version, 2);
    EXPECT_NE(info.status, PictCodec::Status::kMalformed);
    EXPECT_FALSE(EmptyRect(&info.frame));
    EXPECT_EQ(ScrapBytes(FourCC("PICT")), picture);
}

TEST_F(Clipboard, PasteGivesNewCopiesEachTimeAndLeavesThePrivateClipAlone) {
    const Bytes first = PageBytes(*mFirst);
    Scrap().PutVectorData(mFirst.get());
    // The address of the private copy is remembered to show that pasting neither hands it out nor
    // replaces it.
    const CPenList* kept = Scrap().GetPrivateClip().front().get();

    auto once = Scrap().GetGroupVectorData();
    ASSERT_EQ(once.size(), 1u);
    DocTest::Draw(*once[0], 4000, 4000);  // the document edits what it pasted
    auto twice = Scrap().GetGroupVectorData();
    ASSERT_EQ(twice.size(), 1u);
    EXPECT_NE(once[0].get(), twice[0].get());
    EXPECT_NE(twice[0].get(), kept);
    // The first pasted page was drawn on, so equal bytes here mean that it shares no drawing with
    // the private clip.
    EXPECT_EQ(PageBytes(*twice[0]), first);
    ASSERT_EQ(Scrap().GetPrivateClip().size(), 1u);
    EXPECT_EQ(Scrap().GetPrivateClip().front().get(), kept);
    EXPECT_EQ(PageBytes(*Scrap().GetPrivateClip().front()), first);

    auto one = Scrap().GetOneVectorData();
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(PageBytes(*one), first);
}

TEST_F(Clipboard, TextPutBySomeoneElseDropsThePrivateClipWhenTheProgramComesBack) {
    Scrap().PutVectorData({mFirst.get(), mSecond.get()});
    QGuiApplication::clipboard()->setText("from another program");
    EXPECT_EQ(Scrap().GetPrivateClip().size(), 2u) << "noticed only at the next synchronisation";
    Resume();
    EXPECT_TRUE(Scrap().GetPrivateClip().empty());
    EXPECT_FALSE(Scrap().HasVectorData());
    EXPECT_TRUE(Scrap().GetGroupVectorData().empty());
    EXPECT_EQ(Scrap().GetOneVectorData(), nullptr);
}

TEST_F(Clipboard, PagesPutByAnotherCopyOfTheProgramComeBackThroughTheStream) {
    CPenListGroup group;
    group.mPenLists = {mFirst.get(), mSecond.get()};
    PutForeign(kPagesMime, PageTest::StreamBytes(group));
    ASSERT_TRUE(Scrap().HasVectorData());

    auto pasted = Scrap().GetGroupVectorData();
    ASSERT_EQ(pasted.size(), 2u);
    EXPECT_EQ(PageBytes(*pasted[0]), PageBytes(*mFirst));
    EXPECT_EQ(PageBytes(*pasted[1]), PageBytes(*mSecond));
    EXPECT_EQ(Scrap().GetPrivateClip().size(), 2u) << "read once, then pasted from the private clip";
    EXPECT_EQ(Scrap().GetGroupVectorData().size(), 2u);
}

TEST_F(Clipboard, DamagedPagesFromAnotherProgramPasteNothing) {
    CPenListGroup group;
    group.mPenLists = {mFirst.get(), mSecond.get()};
    const Bytes good = PageTest::StreamBytes(group);
    struct Case {
        const char* name;
        Bytes bytes;
    };
    // A stream is accepted whole or not at all: with the last 10 bytes gone the first page is
    // still complete, yet it is not pasted either. The count 0x7FFFFFFF claims 2147483647 pages
    // with only four bytes behind it, so a count must not be believed before the pages are read.
    const Case cases[] = {
        {"nothing", {}},
        {"cut off in the second page", Bytes(good.begin(), good.begin() + std::ptrdiff_t(good.size() - 10))},
        {"another version", PageTest::ByteBuilder().U32(5).U32(1).mBytes},
        {"more pages than the bytes hold", PageTest::ByteBuilder().U32(4).U32(0x7FFFFFFF).U32(0).mBytes},
        {"no count", PageTest::ByteBuilder().U32(4).mBytes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PutForeign(kPagesMime, c.bytes);
        EXPECT_TRUE(Scrap().GetGroupVectorData().empty());
        // A failed read must not leave the pages it had managed to read in the private clip.
        EXPECT_TRUE(Scrap().GetPrivateClip().empty());
    }
}

TEST_F(Clipboard, QuittingRendersThePromisesSoTheClipboardStillHoldsThePages) {
    const Bytes first = PageBytes(*mFirst);
    Scrap().PutVectorData(mFirst.get());
    // Once the application has ended nobody can answer a promise, so the requests below succeed
    // only if the bytes were rendered before that.
    QuitAndEnd();

    const Bytes stream = Requested(kPagesMime);
    ASSERT_FALSE(stream.empty());
    const auto pages = Pages(stream);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(PageBytes(*pages[0]), first);
    EXPECT_FALSE(Requested(kPictureMime).empty());
}

TEST_F(Clipboard, APictureIsPutWithItsText) {
    Scrap().PutVectorData(mFirst.get());
    const Bytes picture = Requested(kPictureMime);
    ASSERT_FALSE(picture.empty());
    // The stack object owns the handle and disposes of it at the end of the test.
    StHandleBlock handle(SInt32(picture.size()));
    std::memcpy(*handle.Get(), picture.data(), picture.size());
    // A Pascal string: the length byte 5, then five letters. The escape ends at n only because n
    // is no hexadecimal digit; a word starting with a to f would be drawn into it.
    const unsigned char text[] = "\x05notes";
    Scrap().PutPicData(handle.Get(), text);

    // Putting a picture replaces the pages put before it, on the private side as well.
    EXPECT_TRUE(Scrap().GetPrivateClip().empty());
    EXPECT_FALSE(Scrap().HasVectorData());
    EXPECT_TRUE(Scrap().HasPictData());
    EXPECT_EQ(Requested(kPictureMime), picture);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "notes");
}

TEST_F(Clipboard, APictureThatCannotBeMadeIsNotRenderedNorAskedForAfterQuitting) {
    auto narrow = std::make_unique<CPenList>(0, 0);  // too narrow to draw at the export size
    narrow->SetMetrics(CBoardMetrics(1, 1, 0.0001, 100.0, 0.16, false));
    Scrap().PutVectorData(narrow.get());
    EXPECT_TRUE(Requested(kPictureMime).empty());
    EXPECT_EQ(Pages(Requested(kPagesMime)).size(), 1u) << "the pages are rendered all the same";

    QuitAndEnd();
    const QMimeData* left = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(left, nullptr);
    // The flavour stays listed without data, so asking for it after the end gives an empty answer
    // and does not call on the application that is gone.
    EXPECT_TRUE(left->hasFormat(kPictureMime)) << "still promised";
    EXPECT_TRUE(Requested(kPictureMime).empty());
}

// The application's snapshot list asks the bridge whether it can paste.
class ClipboardInTheWindow : public Clipboard {
protected:
    // The base SetUp has already made the application, so only StartUp remains, and with it the
    // document window whose snapshot list is looked up here.
    void SetUp() override {
        Clipboard::SetUp();
        mApp->StartUp();
        Idle();
        CCorvaneDoc* doc = CCorvaneDoc::FindFrontDoc();
        ASSERT_NE(doc, nullptr);
        auto* window = dynamic_cast<CCorvaneWindow*>(doc->GetDocWindow());
        ASSERT_NE(window, nullptr);
        mList = dynamic_cast<CSnapListView*>(window->FindPaneByID(FourCC("ThmL")));
        ASSERT_NE(mList, nullptr);
    }
    // Asks the list view for the state of Paste as a menu would. The mark and the name are there
    // because the call wants them; only enabled is used.
    bool PasteEnabled() {
        Boolean enabled = false, usesMark = false;
        UInt16 mark = 0;
        Str255 name = {0};
        mList->FindCommandStatus(cmd_Paste, enabled, usesMark, mark, name);
        return enabled;
    }
    CSnapListView* mList = nullptr;
};

TEST_F(ClipboardInTheWindow, PasteIsEnabledWhileTheClipboardHoldsPages) {
    // The window reaches the clipboard through its pane services. If that were not the
    // application's scrap, the checks below would say nothing about it.
    EXPECT_EQ(PaneServices::Of(mList).mClipboard, &Scrap());
    // No resume event comes between these steps, so the state of Paste has to follow the system
    // clipboard itself and not wait for the private clip to be brought up to date.
    QGuiApplication::clipboard()->setText("text");
    EXPECT_FALSE(PasteEnabled());
    Scrap().PutVectorData(mFirst.get());
    EXPECT_TRUE(PasteEnabled());
    QGuiApplication::clipboard()->setText("text again");
    EXPECT_FALSE(PasteEnabled());
}

}  // namespace
