/*
 * Follows a scrap from being filled to losing the clipboard, comparing what the Toolbox-style
 * calls return with what Qt's clipboard shows other programs. Text changes between Mac OS Roman
 * and UTF-8 on the way, and promised data is made by a callback when first read. A second test
 * checks the naming of flavours as MIME types.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QMimeData>

#include "UScrap.h"
#include "WindowTestSupport.h"

TEST(Scrap, PutsFlavoursRendersPromisesOnRequestAndFollowsOtherOwners) {
    TestApp();
    ASSERT_EQ(ClearCurrentScrap(), noErr);
    ScrapRef scrap = nullptr;
    GetCurrentScrap(&scrap);
    const char text[] = "caf\x8E";  // Mac OS Roman
    EXPECT_EQ(PutScrapFlavor(scrap, FourCC("TEXT"), kScrapFlavorMaskNone, 4, text), noErr);
    // Unknown size with null data makes this a promise: the keeper set below supplies the bytes by
    // putting the same type again, this time with a real size.
    EXPECT_EQ(PutScrapFlavor(scrap, FourCC("Tvox"), kScrapFlavorMaskNone, kScrapFlavorSizeUnknown, nullptr), noErr);
    EXPECT_EQ(PutScrapFlavor(scrap, FourCC("tVoX"), kScrapFlavorMaskSenderOnly, 3, "abc"), noErr);
    int rendered = 0;
    SetScrapPromiseKeeper(scrap, [&](ScrapRef s, ScrapFlavorType type) {
        ++rendered;
        return PutScrapFlavor(s, type, kScrapFlavorMaskNone, 5, "pages");
    });

    // Another program sees UTF-8 text and the page flavour, not the sender-only record.
    const QMimeData* shown = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->text(), QString::fromUtf8("caf\xC3\xA9"));
    EXPECT_FALSE(shown->formats().contains(QString::fromStdString(UScrap::MimeTypeOf(FourCC("tVoX")))));
    EXPECT_EQ(shown->data("application/x-corvane-tvox"), QByteArray("pages"));
    EXPECT_EQ(rendered, 1);

    SInt32 size = 0;
    // The promise was kept by the clipboard read above, so the size is now the 5 bytes of "pages"
    // and the keeper is not called again.
    EXPECT_EQ(GetScrapFlavorSize(scrap, FourCC("Tvox"), &size), noErr);
    EXPECT_EQ(size, 5);
    char buffer[3];
    // Goes in as the buffer's capacity and comes out as the bytes copied: 3 of 5 here.
    SInt32 room = 3;
    EXPECT_EQ(GetScrapFlavorData(scrap, FourCC("Tvox"), &room, buffer), noErr);
    EXPECT_EQ(room, 3);  // no more than there is room for
    EXPECT_EQ(GetScrapFlavorSize(scrap, FourCC("PICT"), &size), noTypeErr);
    EXPECT_EQ(CallInScrapPromises(), noErr);
    EXPECT_EQ(rendered, 1);

    // Someone else takes the clipboard: the old scrap is gone, their text reads as 'TEXT'.
    QGuiApplication::clipboard()->setText(QString::fromUtf8("na\xC3\xAFve"));
    EXPECT_EQ(GetScrapFlavorSize(scrap, FourCC("TEXT"), &size), internalScrapErr);
    ScrapRef now = nullptr;
    GetCurrentScrap(&now);
    EXPECT_NE(now, scrap);
    char roman[16];
    room = sizeof roman;
    // The six UTF-8 bytes arrive as five Roman ones, so room drops from 16 to 5; no terminator is
    // counted, hence the explicit length below.
    ASSERT_EQ(GetScrapFlavorData(now, FourCC("TEXT"), &room, roman), noErr);
    EXPECT_EQ(std::string(roman, std::size_t(room)), "na\x95ve");
    EXPECT_EQ(PutScrapFlavor(now, FourCC("TEXT"), 0, 1, "x"), internalScrapErr);  // not ours to add to
}

TEST(Scrap, FlavoursMapToMimeTypesAndBack) {
    for (ScrapFlavorType type : {FourCC("TEXT"), FourCC("PICT"), FourCC("Tvox"), FourCC("abcd")}) {
        EXPECT_EQ(UScrap::FlavorOf(UScrap::MimeTypeOf(type)), type);
    }
    EXPECT_EQ(UScrap::MimeTypeOf(FourCC("PICT")), "image/x-pict");
    // A MIME type with no flavour gives 0.
    EXPECT_EQ(UScrap::FlavorOf("image/png"), 0u);
}
