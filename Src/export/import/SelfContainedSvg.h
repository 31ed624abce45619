// The text of an SVG picture made to stand alone before Qt's SVG reader sees
// it: that reader opens any file a picture names (an image's link, even a
// "#name" one, a style sheet's processing instruction, an SVG inside a data
// URI), and a FIFO in a shared folder would keep it waiting for ever. What is
// left draws what the picture holds itself; nothing named outside it is
// opened.
#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <string>

namespace SelfContainedSvg {

// The most text an imported SVG may hold, once inflated and once written out again.
constexpr qsizetype kMaxTextBytes = 16 * 1024 * 1024;
// The deepest an imported SVG may nest its parts (its elements), and the most parts it may have.
constexpr int kMaxDepth = 256;
constexpr qsizetype kMaxParts = 100000;

// The picture's text, written out again without its document type, processing instructions and comments
// (entities expanded), and without every link but those to a part of itself ("#name", on what is no image)
// and data URIs of pictures that are no SVG (their scheme in lower case, as Qt knows it). Empty, with the
// reason in words in outError, when it is no well-formed XML, would grow past kMaxTextBytes, or nests its
// parts deeper than kMaxDepth or has more than kMaxParts.
QByteArray Of(const QByteArray& svgText, std::string* outError);

}  // namespace SelfContainedSvg
