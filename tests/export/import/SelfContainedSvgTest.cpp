// An SVG picture made to stand alone keeps what it draws of its own: parts
// it uses by name and pictures held in data URIs, whatever the case of their
// scheme; its entities and its parts stay bounded.
#include <gtest/gtest.h>

#include <QImage>
#include <string>
#include <tuple>

#include "ColourPng.h"
#include "ImportedImages.h"
#include "SelfContainedSvg.h"

// The picture is a row of four tiles, each 10 pixels wide, and each shows one kind of reference: x
// 0 to 9 a part used by name, 10 to 19 a data URI, 20 to 29 a file's name, 30 to 39 a data URI
// with a leading space and an upper-case scheme. Sampling at x 5, 15, 25 and 35 reads the middle
// of each tile, away from edges that scaling the 4 by 4 PNGs might blend.
TEST(SelfContainedSvg, WhatThePictureHoldsItselfIsDrawn) {
    const QByteArray svg =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE svg [<!ENTITY blue \"#0000ff\">]>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
        "width=\"40\" height=\"10\"><!-- a comment -->"
        "<defs><rect id=\"r\" width=\"10\" height=\"10\" fill=\"&blue;\"/></defs>"
        "<use xlink:href=\"#r\"/>"
        "<image x=\"10\" width=\"10\" height=\"10\" xlink:href=\"data:image/png;base64," +
        PngOf(Qt::red).toBase64() +
        "\"/><image x=\"20\" width=\"10\" height=\"10\" xlink:href=\"elsewhere.png\"/>"
        "<image x=\"30\" width=\"10\" height=\"10\" xlink:href=\" DATA:image/png;base64," +
        PngOf(Qt::green).toBase64() + "\"/></svg>";
    std::string error;
    const QImage image = ImportedImages::ReadFitted(svg, &error);
    ASSERT_FALSE(image.isNull()) << error;
    EXPECT_EQ(image.size(), QSize(40, 10));
    EXPECT_EQ(QColor(image.pixel(5, 5)), QColor(Qt::blue)) << "the part used by name, its colour an entity";
    EXPECT_EQ(QColor(image.pixel(15, 5)), QColor(Qt::red)) << "the picture held in a data URI";
    EXPECT_EQ(qAlpha(image.pixel(25, 5)), 0) << "the file named is not read";
    EXPECT_EQ(QColor(image.pixel(35, 5)), QColor(Qt::green)) << "a data URI whose scheme is in upper case";

    // The drawing is checked above; this looks at the rewritten text itself. With the DOCTYPE gone
    // the entity's declaration goes too, so its value has to stand in the text where it was
    // referred to.
    const QByteArray alone = SelfContainedSvg::Of(svg, &error);
    for (const char* gone : {"DOCTYPE", "comment", "elsewhere"})
        EXPECT_FALSE(alone.contains(gone)) << gone << " in " << alone.left(400).toStdString();
}

TEST(SelfContainedSvg, TextThatGrowsPastTheLimitIsRefusedUnexpanded) {
    // One long entity referred to a million times, and entities of ten references each, nested.
    QByteArray flat = "<!DOCTYPE svg [<!ENTITY e \"" + QByteArray(4000, 'x') + "\">]>";
    QByteArray nested = "<!DOCTYPE svg [<!ENTITY e0 \"xxxxxxxxxx\">";
    // Each level refers ten times to the one below: e0 is 10 characters, e1 is 100, and e6 is 10
    // million, so the 100 references to e6 below stand for a billion characters.
    for (int level = 1; level <= 6; ++level)
        nested += "<!ENTITY e" + QByteArray::number(level) + " \"" +
                  QByteArray("&e" + QByteArray::number(level - 1) + ";").repeated(10) + "\">";
    nested += "]>";
    // The flat case would expand to 4000 times 1,048,576 characters, about 4.2 billion, from some
    // 3 MB of references. The tuple is taken by value because svg is appended to in the loop.
    for (auto [svg, reference, times] : {std::tuple{flat, "&e;", 1024 * 1024}, std::tuple{nested, "&e6;", 100}}) {
        svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1\" height=\"1\"><desc>" +
               QByteArray(reference).repeated(times) + "</desc></svg>";
        std::string error;
        EXPECT_TRUE(SelfContainedSvg::Of(svg, &error).isEmpty()) << reference;
        EXPECT_NE(error.find("too large"), std::string::npos) << reference << ": " << error;
    }
    std::string error;
    // The unclosed rect makes this malformed XML, which must be reported as damage and not as a
    // matter of size.
    EXPECT_TRUE(SelfContainedSvg::Of("<svg xmlns=\"http://www.w3.org/2000/svg\"><rect></svg>", &error).isEmpty());
    EXPECT_NE(error.find("damaged"), std::string::npos) << error;
}

// The parts of a picture are bounded as they are written out, however they nest: the bound itself is met.
TEST(SelfContainedSvg, PartsNestedTooDeeplyOrTooManyAreRefused) {
    // The svg element around the parts counts as a part and as a level itself. That is why
    // kMaxDepth - 1 groups, or kMaxParts - 1 of them side by side, just meet the bound and are
    // kept, while one more is refused.
    const auto svgHolding = [](const QByteArray& parts) {
        return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1\" height=\"1\">" + parts + "</svg>";
    };
    const auto nested = [](qsizetype depth) {
        return QByteArray("<g>").repeated(depth) + QByteArray("</g>").repeated(depth);
    };
    const struct {
        QByteArray svg;
        const char* refusal;  // nullptr: kept
    } cases[] = {
        {svgHolding(nested(SelfContainedSvg::kMaxDepth - 1)), nullptr},
        {svgHolding(nested(SelfContainedSvg::kMaxDepth)), "nested too deeply"},
        {svgHolding(QByteArray("<g/>").repeated(SelfContainedSvg::kMaxParts - 1)), nullptr},
        {svgHolding(QByteArray("<g/>").repeated(SelfContainedSvg::kMaxParts)), "too many parts"},
    };
    for (const auto& c : cases) {
        // A new string for each case, so that words left by an earlier refusal cannot satisfy a
        // later check.
        std::string error;
        const QByteArray alone = SelfContainedSvg::Of(c.svg, &error);
        if (c.refusal == nullptr) {
            EXPECT_FALSE(alone.isEmpty()) << c.svg.size() << " bytes: " << error;
        } else {
            EXPECT_TRUE(alone.isEmpty()) << c.refusal;
            EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
        }
    }
}
