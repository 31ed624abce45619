/*
 * Works out what each light sensor reports when a picture lies on the board. The constructor fixes
 * the sensor places once, in raw coordinates; each call of Readings loads the picture afresh, maps
 * every place through the projection to a pixel and scales its brightness to a two-byte reading.
 * The projection is held as eight coefficients computed from four corners, so mapping a point
 * takes only arithmetic. Load has to come before the size and brightness calls, since a picture
 * has no size until it has loaded.
 */
#include "SimSensors.h"

#include <algorithm>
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
        // Zero sizes put every point outside the picture, so after a failed load Brightness gives
        // nullopt even though mPixels may hold part of a new image. The sizes are set only when
        // all pixels are in.
        mWidth = mHeight = 0;
        std::ifstream in(mPath, std::ios::binary);
        std::string magic;
        int width = 0, height = 0, maximum = 0;
        if (!(in >> magic >> width >> height >> maximum) || magic != "P6" || maximum != 255) return false;
        if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return false;
        // The >> above stops at the single whitespace byte after the maximum; left unread, it
        // would shift every colour by one byte.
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

SimProjection::SimProjection(double left, double top, double right, double bottom) {
    SetCorners({left, top, right, top, right, bottom, left, bottom});
}

bool SimProjection::Set(const std::string& text) {
    std::vector<double> numbers;
    std::istringstream in(text);
    for (double number = 0; in >> number;) {
        numbers.push_back(number);
        char comma = 0;
        if (!(in >> comma)) break;
        if (comma != ',') return false;
    }
    if (!in.eof()) return false;
    if (numbers.size() == 4) {
        if (numbers[2] <= numbers[0] || numbers[3] <= numbers[1]) return false;
        *this = SimProjection(numbers[0], numbers[1], numbers[2], numbers[3]);
        return true;
    }
    if (numbers.size() != 8) return false;
    std::array<double, 8> corners{};
    std::copy(numbers.begin(), numbers.end(), corners.begin());
    return SetCorners(corners);
}

// The unit square onto the corners (Heckbert's square-to-quadrilateral mapping).
bool SimProjection::SetCorners(const std::array<double, 8>& c) {
    // A projector's picture is a convex quadrilateral: every turn along its edges goes the same way.
    int turns = 0;
    // Four turns of one sign add up to 4 or -4, so a mirrored picture passes as well. A straight
    // corner counts 0 and a crossed outline turns both ways, so neither gets there.
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4, k = (i + 2) % 4;
        const double cross = (c[2 * j] - c[2 * i]) * (c[2 * k + 1] - c[2 * j + 1]) -
                             (c[2 * j + 1] - c[2 * i + 1]) * (c[2 * k] - c[2 * j]);
        turns += cross > 0 ? 1 : cross < 0 ? -1 : 0;
    }
    if (turns != 4 && turns != -4) return false;
    // dx3 and dy3 are zero for a parallelogram; g and h are then zero and the mapping has no
    // perspective.
    const double dx1 = c[2] - c[4], dx2 = c[6] - c[4], dx3 = c[0] - c[2] + c[4] - c[6];
    const double dy1 = c[3] - c[5], dy2 = c[7] - c[5], dy3 = c[1] - c[3] + c[5] - c[7];
    // Cannot be zero here: it is the turn at the bottom-right corner with its sign reversed, and
    // the test above has required that turn.
    const double det = dx1 * dy2 - dx2 * dy1;
    const double g = (dx3 * dy2 - dx2 * dy3) / det;
    const double h = (dx1 * dy3 - dx3 * dy1) / det;
    mMatrix = {c[2] - c[0] + g * c[2],
               c[6] - c[0] + h * c[6],
               c[0],
               c[3] - c[1] + g * c[3],
               c[7] - c[1] + h * c[7],
               c[1],
               g,
               h};
    return true;
}

void SimProjection::At(double fx, double fy, double& outX, double& outY) const {
    const double d = mMatrix[6] * fx + mMatrix[7] * fy + 1;
    outX = (mMatrix[0] * fx + mMatrix[1] * fy + mMatrix[2]) / d;
    outY = (mMatrix[3] * fx + mMatrix[4] * fy + mMatrix[5]) / d;
}

SimSensors::SimSensors(const SimGeometry& geometry) : mGeometry(geometry) {
    // Six columns and four rows, inset from the writing area's edges.
    const int rows = (kSimSensorCount + kGridColumns - 1) / kGridColumns;
    // Each sensor takes the centre of a grid cell, with rows counted from yMin. 22 sensors give
    // (22 + 5) / 6 = 4 rows, the last with four sensors. With y from 600 to 16000 the first row is
    // at 600 + 15400 / 8 = 2525.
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
        // x and y of the 22 sensors alternate through the first 44 words; the other 20 are 0000.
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
    // Raw y grows upward and picture y downward, hence yMax minus y. Both spans are divisors, so
    // the extents must differ on each axis.
    const double fy = double(geometry.yMax - raw.y) / double(geometry.yMax - geometry.yMin);
    double x = 0, y = 0;
    projection.At(fx, fy, x, y);
    // Floor, not a plain cast: -0.5 must become -1, outside the picture, where a cast would make
    // it pixel 0.
    return {int(std::floor(x)), int(std::floor(y))};
}

std::string SimSensors::Readings(SimPicture* picture, const std::optional<SimProjection>& projection) const {
    const bool loaded = picture != nullptr && picture->Load();
    const SimProjection whole(0, 0, loaded ? picture->Width() : 1, loaded ? picture->Height() : 1);
    const SimProjection& onBoard = projection ? *projection : whole;
    std::string bytes;
    for (const SimPoint& position : mPositions) {
        // Kept only when there is no picture at all. A picture that fails to load, or a sensor
        // outside it, counts as brightness 0 and reads 80.
        int reading = kNoPictureReading;
        if (picture != nullptr) {
            const SimPoint at = PictureAt(mGeometry, onBoard, position);
            const std::optional<int> brightness = loaded ? picture->Brightness(at.x, at.y) : std::nullopt;
            // Brightness 128 gives 80 + 128 * 1920 / 255 = 1043, stored high byte first as 04 13.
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
