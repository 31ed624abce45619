// Text kept gzip-compressed in a file (a compressed SVG), inflated in bounded
// memory: a few kilobytes can inflate to gigabytes, so the inflating stops
// as soon as the text grows past what its reader is willing to take.
#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace GzipText {

enum class EInflate { kText, kTooLarge, kDamaged };

// Whether bytes begin as gzip data does.
bool IsGzip(const QByteArray& bytes);

// The text that the gzip data inflates to, in outText, when it is at most limitBytes long: kTooLarge as
// soon as it grows past them, kDamaged when the data is no whole gzip stream. Members written one after
// another inflate to their texts one after another, as gzip reads them.
EInflate Inflate(const QByteArray& bytes, qsizetype limitBytes, QByteArray& outText);

}  // namespace GzipText
