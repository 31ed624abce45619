// Picture files read into a page's picture: our own PICT files (and bare PICT
// data) as they are, any other image Qt reads brought down to the largest
// picture a page holds (ImportedImages).
#pragma once

#include <QByteArray>
#include <filesystem>
#include <string>

#include "Pictures.h"

namespace PictureImport {

// A new picture the caller owns; nullptr, with the reason in outError, when
// the file reads as neither.
PicHandle FromFile(const std::filesystem::path& file, std::string* outError = nullptr);
PicHandle FromBytes(const QByteArray& bytes, std::string* outError = nullptr);

}  // namespace PictureImport
