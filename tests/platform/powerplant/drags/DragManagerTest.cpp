// Drags of this process and of other programs read through the drag manager:
// flavours as MIME types, data made on request, sender-only flavours kept at
// home, and the run of a drag with its image or outlines.
#include <gtest/gtest.h>

#include <QDrag>
#include <QImage>
#include <QUrl>
#include <cstring>
#include <stdexcept>

#include "DragTestSupport.h"
#include "FileManager.h"
#include "PictImages.h"
#include "TempFolder.h"
#include "UDragManager.h"
#include "UFlavorTable.h"
#include "WindowTestSupport.h"

namespace {

// Neither flavour may reach another program: the first test adds this one with flavorSenderOnly
// and kPane with no flag at all, so both ways of keeping a flavour at home are covered.
constexpr FlavorType kPrivate = FourCC("Priv");
constexpr FlavorType kPane = FourCC("Pane");
// The page stream, a flavour of the program's own in the tests' identity.
constexpr FlavorType kPageStreamFlavor = FourCC("Tvox");

QString MimeOf(FlavorType type) { return QString::fromStdString(UScrap::MimeTypeOf(type)); }

// Asks for the size first, then reads into a buffer of that size. A failure gives an empty array,
// just as empty data would, so a caller that must tell them apart passes outErr; it gets the first
// error met, because the read is skipped once the size call has failed.
QByteArray Bytes(DragRef drag, ItemReference item, FlavorType type, OSErr* outErr = nullptr) {
    Size size = 0;
    OSErr err = GetFlavorDataSize(drag, item, type, &size);
    QByteArray bytes(size, '\0');
    if (err == noErr) err = GetFlavorData(drag, item, type, bytes.data(), &size, 0);
    if (outErr != nullptr) *outErr = err;
    return err == noErr ? bytes.left(size) : QByteArray();
}

QByteArray RedPicture() {
    QImage image(12, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    return PictImages::FromImage(image);
}

// A send procedure that makes 'Tvox' data on request and counts the requests.
struct Sender {
    // Counts the request before anything can go wrong, so failed ones count too. A set error wins
    // over throwing, and throwing over silence. The refCon is the Sender given to SetDragSendProc,
    // which must live as long as the drag may ask.
    static OSErr Send(FlavorType type, void* refCon, ItemReference item, DragRef drag) {
        auto* self = static_cast<Sender*>(refCon);
        ++self->requests;
        if (self->fail != noErr) return self->fail;
        if (self->throws) throw std::runtime_error("no page");
        if (self->silent) return noErr;
        const QByteArray bytes = "page " + QByteArray::number(int(item));
        // Stores the bytes in the drag itself, so a later read of the same item finds them there;
        // item 2 gets the six bytes "page 2".
        return SetDragItemFlavorData(drag, item, type, bytes.constData(), Size(bytes.size()), 0);
    }
    int requests = 0;
    OSErr fail = noErr;
    bool throws = false;
    bool silent = false;
};

}  // namespace

TEST(DragManager, OwnFlavoursTravelAsMimeTypesAndSenderOnlyOnesStayInTheProcess) {
    TestApp();
    OpaqueDragRef drag;
    const char roman[] = "caf\x8E";  // café in Mac OS Roman
    const QByteArray pict = RedPicture();
    SInt32 secret = 42;
    // Four bytes: three letters and one for the é, without the closing null.
    AddDragItemFlavor(&drag, 1, kScrapFlavorTypeText, roman, 4, 0);
    AddDragItemFlavor(&drag, 1, kScrapFlavorTypePicture, pict.constData(), Size(pict.size()), 0);
    AddDragItemFlavor(&drag, 1, kPrivate, &secret, sizeof secret, flavorSenderOnly);
    AddDragItemFlavor(&drag, 1, kPane, &secret, sizeof secret, 0);
    EXPECT_EQ(AddDragItemFlavor(&drag, 1, kPane, &secret, sizeof secret, 0), duplicateFlavorErr);
    LDragData data(&drag);

    const QStringList formats = data.formats();
    // The one picture flavour is offered twice, as its own bytes and converted to PNG. The lists
    // are compared in order, so the order of offering counts as well.
    EXPECT_EQ(formats, (QStringList{"text/plain", "image/x-pict", "image/png"}));
    EXPECT_EQ(data.text(), QString::fromUtf8("café"));
    EXPECT_EQ(data.data("image/x-pict"), pict);
    QImage png;
    ASSERT_TRUE(png.loadFromData(data.data("image/png"), "PNG"));
    EXPECT_EQ(png.size(), QSize(12, 8));
    EXPECT_TRUE(data.data(MimeOf(kPrivate)).isEmpty());
    EXPECT_TRUE(data.data(MimeOf(kPane)).isEmpty());

    // Inside the process a receiver reads every flavour, sender-only ones too.
    OpaqueDragRef received(data, Point{5, 6});
    SInt32 back = 0;
    Size size = sizeof back;
    ASSERT_EQ(GetFlavorData(&received, 1, kPrivate, &back, &size, 0), noErr);
    EXPECT_EQ(back, 42);
    FlavorFlags flags = 0;
    ASSERT_EQ(GetFlavorFlags(&received, 1, kPrivate, &flags), noErr);
    EXPECT_EQ(flags, flavorSenderOnly);
    DragAttributes attributes = 0;
    GetDragAttributes(&received, &attributes);
    EXPECT_TRUE(attributes & kDragInsideSenderApplication);

    // The same MIME types from elsewhere never carry them.
    QMimeData foreign;
    for (const QString& format : formats) foreign.setData(format, data.data(format));
    // The private type is put in by hand under its MIME name, so the refusal below comes from the
    // reading side and not from the type being absent.
    foreign.setData(MimeOf(kPrivate), QByteArray(4, '\1'));
    OpaqueDragRef other(foreign, Point{});
    EXPECT_EQ(GetFlavorFlags(&other, 1, kPrivate, &flags), badDragFlavorErr);
    EXPECT_EQ(Bytes(&other, 1, kScrapFlavorTypePicture), pict);
}

TEST(DragManager, DataLeftForLaterIsMadeOnceBySendProcedure) {
    OpaqueDragRef drag;
    Sender sender;
    AddDragItemFlavor(&drag, 1, kPageStreamFlavor, nullptr, 0, 0);
    AddDragItemFlavor(&drag, 2, kPageStreamFlavor, nullptr, 0, 0);
    SetDragSendProc(&drag, &Sender::Send, &sender);

    UInt16 count = 0;
    ItemReference second = 0;
    ASSERT_EQ(CountDragItems(&drag, &count), noErr);
    EXPECT_EQ(count, 2);
    ASSERT_EQ(GetDragItemReferenceNumber(&drag, 2, &second), noErr);
    // Items are counted from 1, so 3 is past the end. The failed call gets the same variable, and
    // the reads below need it to still hold the second item's reference.
    EXPECT_EQ(GetDragItemReferenceNumber(&drag, 3, &second), badDragItemErr);
    EXPECT_EQ(Bytes(&drag, second, kPageStreamFlavor), "page 2");
    EXPECT_EQ(Bytes(&drag, second, kPageStreamFlavor), "page 2");
    // Two reads, each with a size call and a data call, cost one request.
    EXPECT_EQ(sender.requests, 1);

    // Part of the data, from an offset.
    char part[3] = {};
    Size size = 3;
    ASSERT_EQ(GetFlavorData(&drag, second, kPageStreamFlavor, part, &size, 2), noErr);
    EXPECT_EQ(size, 3);
    // Offset 2 into "page 2" skips "pa", and three bytes from there are "ge ". The buffer has no
    // room for a closing null, hence the explicit length.
    EXPECT_EQ(std::string(part, 3), "ge ");

    struct Case {
        const char* what;
        OSErr fail;
        bool silent;
        FlavorType type;
        OSErr expected;
    };
    const Case cases[] = {
        {"the sender's error", memFullErr, false, kPageStreamFlavor, memFullErr},
        {"a sender that gives nothing", noErr, true, kPageStreamFlavor, cantGetFlavorErr},
        {"a flavour the item lacks", noErr, false, kPrivate, badDragFlavorErr},
    };
    // Item 1 has not been read before, so its data is still to be made and the first two rows do
    // reach the sender. Both switches are set on each turn, so one row's failure doesn't leak into
    // the next; in the last row the sender is willing and the error comes from the missing
    // flavour.
    for (const Case& c : cases) {
        sender.fail = c.fail;
        sender.silent = c.silent;
        OSErr err = noErr;
        Bytes(&drag, 1, c.type, &err);
        EXPECT_EQ(err, c.expected) << c.what;
    }
}

TEST(DragManager, OtherProgramsDragsReadAsAPictureFilesOrText) {
    TestApp();
    TempFolder folder("corvane-drag");
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QMimeData picture;
    picture.setImageData(image);
    OpaqueDragRef fromPicture(picture, Point{});
    const QImage back = PictImages::ToImage(Bytes(&fromPicture, 1, kScrapFlavorTypePicture));
    EXPECT_EQ(back.size(), QSize(20, 10));

    const std::string path = folder / "notes.png";
    FSSpec spec = folder.Spec("notes.png");
    ASSERT_EQ(FSpCreate(&spec, FourCC("ogle"), FourCC("PNGf"), 0), noErr);
    QMimeData files;
    // Three addresses, one item: the web address is no local file and gone.png was never created,
    // which leaves notes.png.
    files.setUrls({QUrl("https://example.invalid/a.png"), QUrl::fromLocalFile(QString::fromStdString(path)),
                   QUrl::fromLocalFile(QString::fromStdString(folder / "gone.png"))});
    OpaqueDragRef fromFiles(files, Point{});
    UInt16 count = 0;
    CountDragItems(&fromFiles, &count);
    EXPECT_EQ(count, 1) << "local files that exist, nothing else";
    HFSFlavor file;
    ASSERT_EQ(GetHFSFlavorFromDragReference(&fromFiles, 1, &file), noErr);
    EXPECT_EQ(FileSystem::PathOf(file.fileSpec), path);
    EXPECT_EQ(file.fileType, FourCC("PNGf"));

    QMimeData text;
    text.setText(QString::fromUtf8("café"));
    OpaqueDragRef fromText(text, Point{});
    EXPECT_EQ(Bytes(&fromText, 1, kScrapFlavorTypeText), QByteArray("caf\x8E"));
    EXPECT_EQ(GetHFSFlavorFromDragReference(&fromText, 1, &file), badDragFlavorErr);
}

TEST(DragManager, AFileRecordTooShortForItsNameIsRefused) {
    OpaqueDragRef drag;
    HFSFlavor file;
    FileSystem::MakeSpec("/tmp/some-file", file.fileSpec);
    // The bytes up to the file spec plus those the spec needs for this name, which may be fewer
    // than the whole struct holds. One byte less and the record is refused.
    const int whole = int(offsetof(HFSFlavor, fileSpec)) + MinimumBytesForFSSpec(&file.fileSpec);
    AddDragItemFlavor(&drag, 1, kDragFlavorTypeHFS, &file, whole - 1, 0);
    AddDragItemFlavor(&drag, 2, kDragFlavorTypeHFS, &file, whole, 0);
    HFSFlavor out;
    EXPECT_EQ(GetHFSFlavorFromDragReference(&drag, 1, &out), cantGetFlavorErr);
    ASSERT_EQ(GetHFSFlavorFromDragReference(&drag, 2, &out), noErr);
    EXPECT_EQ(FileSystem::PathOf(out.fileSpec), "/tmp/some-file");
}

TEST(DragTask, RunsWithItsImageOrTheOutlinesOfItsItems) {
    TestApp();
    EventRecord down;
    down.where = Point{110, 220};
    QSize shown;
    QPoint hotSpot;
    Qt::DropAction answer = Qt::CopyAction;
    // Stands in for the desktop's drag loop. It captures by reference, so the answer can be
    // changed between the two drags.
    ScopedDragRunner runner([&](QDrag& drag) {
        shown = drag.pixmap().size();
        hotSpot = drag.hotSpot();
        return answer;
    });

    LDragTask one(down);
    one.AddFlavor(1, kScrapFlavorTypeText, "a", 1);
    one.AddRectDragItem(1, Rect{100, 200, 150, 300});
    QImage image(100, 50, QImage::Format_RGB32);
    image.fill(Qt::white);
    one.SetDragImage(image, Point{0, 0});
    EXPECT_EQ(one.DoDrag(), noErr);
    EXPECT_TRUE(one.WasDropped());
    EXPECT_EQ(shown, QSize(100, 50));
    // Points are vertical first: the mouse at 220 across and 110 down, less the image's corner at
    // 200 and 100, gives 20 and 10.
    EXPECT_EQ(hotSpot, QPoint(20, 10));

    LDragTask two(down);
    two.AddRectDragItem(1, Rect{100, 200, 150, 300});
    two.AddRectDragItem(2, Rect{100, 310, 150, 410});
    answer = Qt::IgnoreAction;
    EXPECT_EQ(two.DoDrag(), userCanceledErr);
    EXPECT_FALSE(two.WasDropped());
    // From the left edge 200 to the right edge 410 is 210, gap included; both items run from 100
    // to 150 in height.
    EXPECT_EQ(shown, QSize(210, 50)) << "the outlines of both items";
}

TEST(DragTask, AFailureWhileAnotherProgramAskedIsRaisedAfterTheDrag) {
    TestApp();
    Sender sender;
    sender.throws = true;
    LDragTask task(EventRecord{});
    task.AddFlavor(1, kPageStreamFlavor, nullptr, 0);
    SetDragSendProc(task.GetDragReference(), &Sender::Send, &sender);
    ScopedDragRunner runner([](QDrag& drag) {
        // The send procedure throws inside this call, yet the asker merely gets empty data; the
        // exception is held and raised by DoDrag, ahead of the cancelled result that the ignored
        // drop would give.
        EXPECT_TRUE(drag.mimeData()->data(MimeOf(kPageStreamFlavor)).isEmpty());
        return Qt::IgnoreAction;
    });
    EXPECT_THROW(task.DoDrag(), std::runtime_error);
}
