/*
 * Checks that a stream of tagged objects becomes live windows and panes, and that a damaged one
 * throws and leaves nothing behind. The bytes come from a view resource or are put together by
 * hand, go into a memory stream that is rewound, and are built by UReanimator::ReadObjects.
 * Classes have to be registered and the views folder set first, which the fixture does for each
 * test. The results also depend on shared state: the default view, set for a scope by StDefaults,
 * takes panes that have no view of their own, and the list of windows shows whether a failed read
 * left one.
 */
#include <gtest/gtest.h>

#include <QApplication>

#include "LApplication.h"
#include "LControl.h"
#include "LDrawingAttachments.h"
#include "LException.h"
#include "LHandleStream.h"
#include "LListener.h"
#include "LStaticText.h"
#include "LWindow.h"
#include "UReanimator.h"

namespace {

QApplication& App() {
    static int argc = 1;
    static char name[] = "powerplant_reader_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// The member app is constructed before the constructor's body runs, so in the first test
// LApplication is made before the QApplication exists.
struct ReaderFixture : ::testing::Test {
    ReaderFixture() {
        App();
        URegistrar::RegisterFrameworkClasses();
        UViewResources::SetFolder(READER_VIEWS);
    }
    LApplication app;
};

// Keeps the messages in the order they were heard, so a test can compare order as well as content.
struct Ear : LListener {
    void ListenToMessage(MessageT m, void*) override { heard.push_back(m); }
    std::vector<MessageT> heard;
};

}  // namespace

TEST_F(ReaderFixture, BuildsAWindowWhosePanesAreFoundById) {
    LWindow* window = LWindow::CreateWindow(100, &app);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetSuperCommander(), &app);
    Rect bounds;
    window->GetGlobalBounds(bounds);
    EXPECT_EQ(bounds, (Rect{60, 80, 260, 380}));
    Str255 title;
    window->GetDescriptor(title);
    // Byte 0 of a Pascal string is its length and the text starts at byte 1. The expected literal
    // is split after \x8E because the letters a, d and e are hex digits and would extend the
    // escape.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(title + 1), title[0]),
              "R\x8E"
              "ader");  // Mac OS Roman

    auto* caption = dynamic_cast<LStaticText*>(window->FindPaneByID('capt'));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->GetText(), "Hello");
    auto* box = dynamic_cast<LView*>(window->FindPaneByID('box '));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetSuperView(), window);
    SPoint32 pos;
    box->GetScrollPosition(pos);
    EXPECT_EQ(pos, (SPoint32{20, 0}));
    EXPECT_NE(box->FindAttachment<LColorEraseAttachment>(), nullptr);

    auto* ok = dynamic_cast<LPushButton*>(window->FindPaneByID('OK  '));
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->GetSuperView(), box);
    EXPECT_EQ(ok->GetValueMessage(), 900);
    Rect frame;
    ok->CalcPortFrameRect(frame);
    EXPECT_EQ(frame, (Rect{50, 20, 74, 100}));  // inside the view's image, scrolled by 20

    Ear ear;
    // Listening has to be linked before the controls are used, or their messages would go unheard.
    UReanimator::LinkListenerToBroadcasters(&ear, window, 100);
    ok->SimulateHotSpotClick(1, 0);
    auto* check = dynamic_cast<LCheckBox*>(window->FindPaneByID('chck'));
    ASSERT_NE(check, nullptr);
    check->SetValue(1);
    // The button sends its value message 900; the check box, whose message equals its pane ID,
    // sends it from SetValue alone, without a click.
    EXPECT_EQ(ear.heard, (std::vector<MessageT>{900, MessageT(FourCC("chck"))}));

    // The arguments are amounts to add, width first: 300 by 200 becomes 340 by 220.
    window->ResizeWindowBy(40, 20);  // the bound view follows
    SDimension16 size;
    box->GetFrameSize(size);
    EXPECT_EQ(size, (SDimension16{320, 140}));
    delete window;
}

TEST_F(ReaderFixture, UnknownClassesAndDamagedStreamsThrowAndLeaveNothingBehind) {
    EXPECT_THROW(UReanimator::ReadObjects(FourCC("PPob"), 101), LException);
    EXPECT_THROW(UReanimator::ReadObjects(FourCC("PPob"), 999), LException);

    std::string bytes;
    ASSERT_TRUE(UViewResources::GetResource(FourCC("PPob"), 100, bytes));
    // A sound resource is cut at a third, at half and just four bytes short, the length of one
    // tag, so even a missing last tag has to be noticed.
    for (std::size_t cut : {bytes.size() / 3, bytes.size() / 2, bytes.size() - 4}) {
        LHandleStream stream;
        stream.WriteBlock(bytes.data(), SInt32(cut));
        // Writing leaves the marker at the end. Without the rewind the read would fail at once,
        // and the test would pass for the wrong reason.
        stream.SetMarker(0, streamFrom_Start);
        const std::size_t windows = LWindow::GetWindowList().size();
        EXPECT_THROW(UReanimator::ReadObjects(stream), LException) << cut;
        EXPECT_EQ(LWindow::GetWindowList().size(), windows) << cut;
    }
}

TEST_F(ReaderFixture, TopLevelPanesGoIntoTheDefaultView) {
    LView holder;
    UReanimator::StDefaults defaults(&holder, nullptr);
    SReanimated first = UReanimator::ReadObjects(FourCC("PPob"), 102);
    // Two panes are read, and the result names the first.
    EXPECT_EQ(first.pane, holder.FindPaneByID('top1'));
    ASSERT_EQ(holder.GetSubPanes().size(), 2u);
    EXPECT_EQ(holder.GetSubPanes()[1]->GetPaneID(), PaneIDT(FourCC("top2")));
}

namespace {

// A hand-made object stream: big-endian fields, objects wrapped as the
// resource compiler wraps them.
struct ObjectStream {
    std::string bytes;
    ObjectStream& U8(UInt8 v) {
        bytes.push_back(char(v));
        return *this;
    }
    // The high byte goes first: 0x1234 is written as 0x12, 0x34. U32 builds on this in the same
    // way.
    ObjectStream& U16(UInt16 v) { return U8(UInt8(v >> 8)).U8(UInt8(v)); }
    ObjectStream& U32(UInt32 v) { return U16(UInt16(v >> 16)).U16(UInt16(v)); }
    // The array type admits just four characters and their terminator, so a tag of another length
    // does not compile.
    ObjectStream& Tag(const char (&tag)[5]) { return U32(FourCC(tag)); }
    // The length counts the class tag as well as the data: 30 bytes of pane data are announced as
    // 34.
    ObjectStream& Object(const char (&classID)[5], const ObjectStream& data) {
        Tag("objd").U32(UInt32(4 + data.bytes.size())).Tag(classID);
        bytes += data.bytes;
        return *this;
    }
};

// These defaults make an ordinary view. Each case below changes one field, so a refusal can be
// traced to that number.
struct ViewFields {
    SInt32 left = 0;
    SInt32 top = 0;
    SInt16 width = 100;
    SInt16 height = 50;
    SInt32 imageWidth = 100;
    SInt32 scrollH = 0;
};

// The unsigned casts keep the bits of a negative value, so a width of -5 is written as 0xFFFB and
// reads back as -5.
ObjectStream PaneData(const ViewFields& f) {
    ObjectStream s;
    s.Tag("pane").U16(UInt16(f.width)).U16(UInt16(f.height)).U8(1).U8(1).U32(0);
    return s.U32(UInt32(f.left)).U32(UInt32(f.top)).U32(0).U32(0xFFFFFFFF);
}

// A view's data is a pane's data followed by the view's own fields, so the order of these calls is
// the format.
ObjectStream ViewData(const ViewFields& f) {
    ObjectStream s = PaneData(f);
    return s.U32(UInt32(f.imageWidth)).U32(50).U32(UInt32(f.scrollH)).U32(0).U32(1).U32(1).U16(0);
}

// Views nested `depth` deep, each with the fields given.
std::string Nested(int depth, const ViewFields& f) {
    ObjectStream s;
    // Each object is followed by an opened list, which puts the next object inside it. Depth 2
    // gives object, begs, object, begs, ends, ends; the innermost list is empty.
    for (int i = 0; i < depth; ++i) s.Object("view", ViewData(f)).Tag("begs");
    for (int i = 0; i < depth; ++i) s.Tag("ends");
    return s.Tag("end.").bytes;
}

SReanimated Read(const std::string& bytes) {
    LHandleStream stream;
    stream.WriteBlock(bytes.data(), SInt32(bytes.size()));
    stream.SetMarker(0, streamFrom_Start);
    return UReanimator::ReadObjects(stream);
}

// A stream the reader must refuse as damaged.
struct Refused {
    const char* what;
    std::string bytes;
};

// A plain EXPECT_THROW would accept any LException; this also checks the error code, so a failure
// of another kind does not count as a refusal.
void ExpectRefused(const Refused& inCase) {
    try {
        Read(inCase.bytes);
        ADD_FAILURE() << inCase.what << " was read";
    } catch (const LException& e) {
        EXPECT_EQ(e.GetErrorCode(), UReanimator::err_BadObjectStream) << inCase.what;
    }
}

}  // namespace

TEST_F(ReaderFixture, ViewsWhoseNumbersWouldOverflowAreRefusedWhenRead) {
    LView holder;
    UReanimator::StDefaults defaults(&holder, nullptr);
    // A stream of the same shape with small numbers has to be read first, which shows that the
    // refusals below are not due to the hand-made format. Its pane is deleted so that the holder
    // is empty for the checks in the loop.
    const SReanimated ordinary = Read(Nested(3, ViewFields{.left = 10, .top = 20}));
    ASSERT_NE(ordinary.pane, nullptr);
    delete ordinary.pane;

    // In the first case 2147483632 plus the width of 100 passes 2147483647, the largest SInt32. In
    // the second, 0x80000001 is -2147483647 as a signed number.
    const Refused cases[] = {
        {"an offset near the 32-bit edge", Nested(1, ViewFields{.left = 0x7FFFFFF0})},
        {"a scroll position past it", Nested(1, ViewFields{.scrollH = SInt32(0x80000001)})},
        {"a negative width", Nested(1, ViewFields{.width = -5})},
        {"a negative image size", Nested(1, ViewFields{.imageWidth = -1})},
        {"offsets that add up past it", Nested(40, ViewFields{.left = 1 << 24})},
    };
    for (const Refused& c : cases) {
        ExpectRefused(c);
        EXPECT_TRUE(holder.GetSubPanes().empty()) << c.what << " left panes behind";
    }
}

TEST_F(ReaderFixture, AWindowLargerThanAnyScreenIsRefusedBeforeItsImageIsMade) {
    const std::size_t windows = LWindow::GetWindowList().size();
    ObjectStream window;
    // 30000 fits in 16 bits, so no field overflows; it is the size as a whole, 900 million pixels,
    // that has to be refused.
    window.U8(1).U8('W').U32(0).U16(0).U16(0).U16(30000).U16(30000);  // title, attributes, bounds
    ExpectRefused({"a window larger than any screen", ObjectStream().Object("wind", window).Tag("end.").bytes});
    EXPECT_EQ(LWindow::GetWindowList().size(), windows);
}

namespace {

// A pane that counts the live ones of its kind.
struct CountedPane : LPane {
    // If the base constructor throws, neither this body nor the destructor runs, so the count
    // stays balanced.
    explicit CountedPane(LStream* inStream) : LPane(inStream) { ++sLive; }
    ~CountedPane() override { --sLive; }
    static inline int sLive = 0;
};

}  // namespace

TEST_F(ReaderFixture, ObjectsThatNothingHoldsOrThatReadPastTheirDataAreRefusedAndDeleted) {
    TRegistrar<CountedPane>::Register(FourCC("cntp"));
    const ObjectStream pane = PaneData(ViewFields{});
    const std::string underAPane =
        ObjectStream().Object("cntp", pane).Tag("begs").Object("cntp", pane).Tag("ends").Tag("end.").bytes;
    ObjectStream tooShort;  // its length leaves out most of the pane's data, which follows all the same
    // The length covers the class tag and 8 of the 30 bytes of data. As the other 22 do follow,
    // the stream does not run out, and only a check against the stated length can catch the
    // overrun.
    tooShort.Tag("objd").U32(4 + 8).Tag("cntp");
    tooShort.bytes += pane.bytes;
    const Refused cases[] = {
        {"sub-objects of nothing", ObjectStream().Tag("begs").Object("cntp", pane).Tag("ends").Tag("end.").bytes},
        {"a pane inside a pane, with no view around", underAPane},
        {"a pane that reads past its data", tooShort.Tag("end.").bytes},
        {"a second pane with no view", ObjectStream().Object("cntp", pane).Object("cntp", pane).Tag("end.").bytes},
    };
    for (const Refused& c : cases) {
        ExpectRefused(c);
        // Panes that were already built when the error was found have to be deleted with the rest.
        EXPECT_EQ(CountedPane::sLive, 0) << c.what;
    }

    // Inside a default view the same panes have a home.
    LView holder;
    // The default view is set only now, because the cases above depend on there being none.
    UReanimator::StDefaults defaults(&holder, nullptr);
    const SReanimated made = Read(underAPane);
    // The inner pane cannot live in the outer one, which is no view, so both end up side by side
    // in the holder, the outer one first.
    ASSERT_EQ(holder.GetSubPanes().size(), 2u);
    EXPECT_EQ(made.pane, holder.GetSubPanes().front());
}
