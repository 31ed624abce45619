// Pictures as the images other programs take: a picture drawn into a white
// image of its frame's size, and that image as PNG bytes, for the clipboard
// and drags that offer image/png beside the picture itself.
#pragma once

#include <QByteArray>
#include <QImage>

namespace PictImages {

// The picture's frame at one pixel per point; a null image when the bytes are no picture or its frame is
// empty or larger than 8192 pixels on a side.
QImage ToImage(const QByteArray& inPict);
// The picture as PNG bytes; empty when ToImage gives no image.
QByteArray ToPng(const QByteArray& inPict);

}  // namespace PictImages
