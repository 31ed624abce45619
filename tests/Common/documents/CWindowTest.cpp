// Document windows: the place record, closing through the document, pane
// and owner lookups, and the display a window calls home.
#include "AlertSink.h"
#include "CErr.h"
#include "CWindow.h"
#include "CWindowPlace.h"
#include "DocumentTestSupport.h"
#include "LDocApplication.h"
#include "LHandleStream.h"
#include "UReanimator.h"
#include "ViewResourceWriter.h"

namespace {

// These tests build windows alone, under a TextDoc or from a view resource, then check what they
// write, which display they pick and how they find their document. Displays come from a fake list,
// so the results do not depend on the machine. A window made through CreateDocWindow has the
// document as its super commander, and AttemptClose goes through that document, which may hide the
// window, close itself or refuse. Tests whose document survives delete it themselves.
const unsigned char kTitle[] = "\x04Test";

// Rect lists top, left, bottom, right, so the default window starts 40 down and 20 across and is
// 600 wide and 400 high. The title is a Pascal string, whose first byte counts the four letters.
CWindow* MakeWindow(LCommander* super, const Rect& bounds = Rect{40, 20, 440, 620}) {
    return new CWindow(super, bounds, kTitle);
}

// The length comes from the handle because the record may contain zero bytes, at which a plain C
// string would end.
std::string BytesOf(LHandleStream& stream) {
    Handle h = stream.GetDataHandle();
    return std::string(*h, size_t(GetHandleSize(h)));
}

class Windows : public ::testing::Test {
protected:
    // The Qt application has to exist before a window is made. The main display is 1920 wide and
    // 1080 high.
    void SetUp() override {
        TestQtApp();
        mDisplays.AddDisplay(Rect{0, 0, 1080, 1920}, true);
    }
    FakeDisplayList mDisplays;
};

}  // namespace

TEST_F(Windows, ThePlaceIsFourBigEndianNumbersAndReadsBack) {
    std::unique_ptr<CWindow> window(MakeWindow(nullptr));
    LHandleStream place;
    window->SavePlace(&place);
    // Two bytes each for top, left, bottom and right: 40 is 0028, 20 is 0014, 440 is 01B8 and 620
    // is 026C. The explicit 8 is needed because the first byte is zero.
    EXPECT_EQ(BytesOf(place), std::string("\x00\x28\x00\x14\x01\xB8\x02\x6C", 8));

    // The window is moved away first, so that the old bounds can come only from the record. The
    // marker stands behind the eight written bytes and must go back to the start before reading.
    window->DoSetBounds(Rect{100, 100, 200, 200});
    place.SetMarker(0, streamFrom_Start);
    window->RestorePlace(&place);
    Rect bounds;
    window->GetGlobalBounds(bounds);
    EXPECT_EQ(bounds.top, 40);
    EXPECT_EQ(bounds.left, 20);
    EXPECT_EQ(bounds.bottom, 440);
    EXPECT_EQ(bounds.right, 620);
}

TEST_F(Windows, APlaceOnADisplayNoLongerAttachedIsIgnored) {
    std::unique_ptr<CWindow> window(MakeWindow(nullptr));
    LHandleStream place;
    // The left edge at 2000 lies beyond the main display, which ends at 1920. Restoring such a
    // record would put the window out of reach, so it keeps the bounds it was made with.
    CWindowPlace::Write(place, Rect{100, 2000, 400, 2400});  // where a second display used to be
    place.SetMarker(0, streamFrom_Start);
    window->RestorePlace(&place);
    Rect bounds;
    window->GetGlobalBounds(bounds);
    EXPECT_EQ(bounds.left, 20);
    EXPECT_EQ(bounds.top, 40);
}

TEST_F(Windows, ClosingTheLastVisibleWindowClosesTheDocumentAndOneOfTwoOnlyHides) {
    auto* doc = new TextDoc;
    CWindow* first = doc->CreateDocWindow([](LCommander* super) { return MakeWindow(super); }, true);
    CWindow* second = doc->CreateDocWindow([](LCommander* super) { return MakeWindow(super); }, true);
    EXPECT_EQ(first->GetOwnerDoc(), doc);
    Str255 title;
    EXPECT_EQ(PString::ToString(first->GetDescriptor(title)), "untitled");
    first->Show();
    second->Show();

    // What counts is how many windows are visible, not how many exist. Hiding keeps the window in
    // the document, so the count stays at 2.
    second->AttemptClose();
    EXPECT_FALSE(second->IsVisible());
    EXPECT_TRUE(CDoc::IsValidDocument(doc));
    EXPECT_EQ(doc->GetWindowCount(), 2);

    // This call deletes the document, so neither it nor its windows may be used afterwards.
    first->AttemptClose();  // the only visible one, though a hidden one remains
    EXPECT_TRUE(CDoc::mDocList.empty());
}

TEST_F(Windows, AWindowWhoseDocumentRefusesStaysVisible) {
    RecordingAlertSink alerts;
    ScriptedNavDialogs dialogs;
    LDocApplication app;
    auto* doc = new TextDoc;
    doc->mModified = true;
    CWindow* window = doc->CreateDocWindow([](LCommander* super) { return MakeWindow(super); }, false);
    window->Show();
    dialogs.mSaveChangesAnswers.push_back(kNavUserActionCancel);
    window->AttemptClose();
    EXPECT_TRUE(window->IsVisible());
    EXPECT_TRUE(CDoc::IsValidDocument(doc));
    // The refused close left the document alive. It is deleted here while the application and
    // dialogs declared above it still exist.
    delete doc;
}

TEST_F(Windows, AMissingPaneThrowsAReportNamingIt) {
    std::unique_ptr<CWindow> window(MakeWindow(nullptr));
    try {
        window->FindPaneByIDOrFail(FourCC("Prog"));
        FAIL();
    } catch (CErr& e) {
        ASSERT_NE(e.mCMessage, nullptr);
        // The number is the four letters read as one big-endian value: 50 72 6F 67 in hex is
        // 1349676903. The action of -1 makes a report without action text.
        EXPECT_STREQ(e.mCMessage, "bad pane id: 'Prog' (1349676903)");
        EXPECT_EQ(e.mActionID, -1);
    }
}

TEST_F(Windows, TheHomeDisplayHoldsMostOfTheWindowOrItsCorner) {
    GDHandle main = GetMainDevice();
    GDHandle right = mDisplays.AddDisplay(Rect{0, 1920, 1080, 3840}, false);
    struct Case {
        Rect bounds;
        GDHandle expected;
    };
    // The displays meet at column 1920. Bounds from 1800 to 2000 put 120 columns on the main
    // display and 80 on the right one, so main is expected; from 1840 to 2200 it is 80 against
    // 280, so right. A window that touches neither falls back to the main display.
    const std::vector<Case> cases = {
        {{100, 100, 300, 300}, main},     {{100, 2000, 300, 2300}, right},
        {{100, 1800, 300, 2000}, main},    // split evenly: the corner's display wins
        {{100, 1840, 300, 2200}, right},   // more on the right, corner on the main
        {{-900, -900, -500, -500}, main},  // on no display at all
    };
    for (const Case& c : cases) {
        std::unique_ptr<CWindow> window(MakeWindow(nullptr, c.bounds));
        EXPECT_EQ(window->FindHomeDevice(), c.expected) << c.bounds.left;
    }
}

TEST_F(Windows, OwnerLookupsWalkUpToTheWindow) {
    auto* doc = new TextDoc;
    CWindow* window = doc->CreateDocWindow([](LCommander* super) { return MakeWindow(super); }, false);
    SPaneInfo info;
    info.width = 10;
    info.height = 10;
    info.superView = window;
    auto* pane = new LPane(info);
    EXPECT_EQ(CWindow::FindOwnerWind(pane), window);
    // The search starts with the pane itself, so a window is its own owner, and null gives null.
    EXPECT_EQ(CWindow::FindOwnerWind(window), window);
    EXPECT_EQ(CWindow::FindOwnerDoc(pane), doc);
    EXPECT_EQ(CWindow::FindOwnerWind(nullptr), nullptr);

    // A plain LWindow is a window but not a CWindow. The walk reaches the top without finding one
    // and answers null.
    LWindow plain(nullptr, Rect{0, 0, 10, 10}, kTitle);
    info.superView = &plain;
    EXPECT_EQ(CWindow::FindOwnerWind(new LPane(info)), nullptr);
    delete doc;
}

TEST_F(Windows, ADocumentWindowComesFromItsViewResourceKnowingItsDocument) {
    struct OwnerAwareWindow : CWindow {
        explicit OwnerAwareWindow(LStream* stream) : CWindow(stream) {}
        // Records the owner at the moment the window finishes building. Subclasses look up their
        // document here, so the link must exist by then and not just after CreateDocWindow
        // returns.
        void FinishCreateSelf() override { ownerAtFinish = GetOwnerDoc(); }
        CDoc* ownerAtFinish = nullptr;
    };
    TempFolder folder;
    ViewResourceWriter writer;
    writer.Window(FourCC("tWin"), "Board", Rect{60, 80, 460, 680});
    writer.Save(folder.Path(), FourCC("PPob"), 1000);
    writer.Window(FourCC("wind"), "Plain", Rect{60, 80, 460, 680});
    writer.Save(folder.Path(), FourCC("PPob"), 1001);
    // The folder and the class registrations must be in place before CreateDocWindow, which finds
    // the resource by number and builds the class named in it.
    UViewResources::SetFolder(folder.Path().string());
    URegistrar::RegisterFrameworkClasses();
    TRegistrar<OwnerAwareWindow>::Register(FourCC("tWin"));

    auto* doc = new TextDoc;
    auto* window = dynamic_cast<OwnerAwareWindow*>(doc->CreateDocWindow(1000, true));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->ownerAtFinish, doc);
    EXPECT_EQ(window->GetSuperCommander(), doc);
    EXPECT_EQ(doc->GetFirstWindow(), window);
    Str255 title;
    EXPECT_EQ(PString::ToString(window->GetDescriptor(title)), "untitled");
    // The static must be null again once the window is built, or a window made later could be
    // taken for this document's.
    EXPECT_EQ(CDoc::sCreatingDoc, nullptr);

    try {
        doc->CreateDocWindow(1001, true);  // not a document window
        FAIL();
    } catch (const LException& e) {
        EXPECT_EQ(e.GetErrorCode(), err_NilPointer);
    }
    // The failed attempt must not leave an entry behind in the document's window list.
    EXPECT_EQ(doc->GetWindowCount(), 1);
    delete doc;
    UViewResources::SetFolder("");
}
