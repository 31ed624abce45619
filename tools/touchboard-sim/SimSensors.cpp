#include "SimSensors.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

namespace {

constexpr int kGridColumns = 6;
constexpr int kDarkReading = 80;
constexpr int kBrightReading = 2000;
constexpr int kNoPictureReading = 500;

class ImageFilePicture : public SimPicture {
public:
    explicit ImageFilePicture(std::string path) : mPath(std::move(path)) {}

    bool Load() override {
        mWidth = mHeight = 0;
        std::ifstream in(mPath, std::ios::binary);
        std::string magic;
        int width = 0, height = 0, maximum = 0;
        if (!(in >> magic >> width >> height >> maximum) || magic != "P6" || maximum != 255) return false;
        if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return false;
        in.get();
        mPixels.resize(std::size_t(width) * std::size_t(height) * 3);
        if (!in.read(reinterpret_cast<char*>(mPixels.data()), std::streamsize(mPixels.size()))) return false;
        mWidth = width;
        mHeight = height;
        return true;
    }
    int Width() const override { return mWidth; }
    int Height() const override { return mHeight; }
    std::optional<int> Brightness(int x, int y) const override {
        if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) return std::nullopt;
        const unsigned char* p = &mPixels[(std::size_t(y) * std::size_t(mWidth) + std::size_t(x)) * 3];
        return (p[0] * 30 + p[1] * 59 + p[2] * 11) / 100;
    }

private:
    std::string mPath;
    std::vector<unsigned char> mPixels;
    int mWidth = 0;
    int mHeight = 0;
};

int Interpolate(int from, int to, double fraction) { return from + int(std::floor((to - from) * fraction)); }

}  // namespace

bool SimProjection::Set(const std::string& text) {
    SimProjection p;
    char c1 = 0, c2 = 0, c3 = 0;
    std::istringstream in(text);
    if (!(in >> p.left >> c1 >> p.top >> c2 >> p.right >> c3 >> p.bottom) || c1 != ',' || c2 != ',' || c3 != ',')
        return false;
    if (p.right <= p.left || p.bottom <= p.top) return false;
    *this = p;
    return true;
}

SimSensors::SimSensors(const SimGeometry& geometry) : mGeometry(geometry) {
    // Six columns and four rows, inset from the writing area's edges.
    const int rows = (kSimSensorCount + kGridColumns - 1) / kGridColumns;
    for (int i = 0; i < kSimSensorCount; ++i) {
        const int column = i % kGridColumns;
        const int row = i / kGridColumns;
        const double fx = (column + 0.5) / kGridColumns;
        const double fy = (row + 0.5) / rows;
        mPositions[std::size_t(i)] = {Interpolate(geometry.xMin, geometry.xMax, fx),
                                      Interpolate(geometry.yMin, geometry.yMax, fy)};
    }
}

std::string SimSensors::PositionsHex() const {
    std::string hex;
    char word[8];
    for (int i = 0; i < 64; ++i) {
        int value = 0;
        if (i < 2 * kSimSensorCount) {
            const SimPoint& p = mPositions[std::size_t(i / 2)];
            value = i % 2 == 0 ? p.x : p.y;
        }
        std::snprintf(word, sizeof word, "%04X", value & 0xFFFF);
        hex += word;
    }
    return hex;
}

SimPoint SimSensors::PictureAt(const SimGeometry& geometry, const SimProjection& projection, SimPoint raw) {
    const double fx = double(raw.x - geometry.xMin) / double(geometry.xMax - geometry.xMin);
    const double fy = double(geometry.yMax - raw.y) / double(geometry.yMax - geometry.yMin);
    return {int(std::floor(projection.left + fx * (projection.right - projection.left))),
            int(std::floor(projection.top + fy * (projection.bottom - projection.top)))};
}

std::string SimSensors::Readings(SimPicture* picture, const std::optional<SimProjection>& projection) const {
    const bool loaded = picture != nullptr && picture->Load();
    SimProjection whole{0, 0, loaded ? picture->Width() : 1, loaded ? picture->Height() : 1};
    const SimProjection& onBoard = projection ? *projection : whole;
    std::string bytes;
    for (const SimPoint& position : mPositions) {
        int reading = kNoPictureReading;
        if (picture != nullptr) {
            const SimPoint at = PictureAt(mGeometry, onBoard, position);
            const std::optional<int> brightness = loaded ? picture->Brightness(at.x, at.y) : std::nullopt;
            reading = kDarkReading + brightness.value_or(0) * (kBrightReading - kDarkReading) / 255;
        }
        bytes += char((reading >> 8) & 0xFF);
        bytes += char(reading & 0xFF);
    }
    return bytes;
}

std::unique_ptr<SimPicture> MakeImageFilePicture(const std::string& path) {
    return std::make_unique<ImageFilePicture>(path);
}
