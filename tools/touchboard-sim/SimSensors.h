// The light-sensing board's 22 sensors: where they sit on the board (raw
// coordinates) and what each one reads. A projector puts a picture (a screen,
// or an image file standing in for one) onto the writing area; a sensor reads
// the brightness of the picture's pixel that falls on it.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "SimLayout.h"

constexpr int kSimSensorCount = 22;

// Where the projected picture lies: the picture points that fall on the
// corners of the board's writing area (its raw extents), top-left, top-right,
// bottom-right and bottom-left; in between a projector's keystone, the
// projective mapping those corners fix.
struct SimProjection {
    // A rectangle of the picture covers the writing area, the picture's top on the board's top.
    SimProjection(double left = 0, double top = 0, double right = 1, double bottom = 1);
    // "left,top,right,bottom", or the four corners' "x,y" one after the other; false on bad text, an empty
    // rectangle or corners no projector gives (three on a line, or crossed edges).
    bool Set(const std::string& text);
    // The picture point at a place of the writing area, as fractions of its width and height from its top-left.
    void At(double fx, double fy, double& outX, double& outY) const;

private:
    bool SetCorners(const std::array<double, 8>& corners);
    std::array<double, 8> mMatrix{};  // x = (m0 u + m1 v + m2) / D, y = (m3 u + m4 v + m5) / D, D = m6 u + m7 v + 1
};

// The brightness (0 black to 255 white) of a picture's pixels; nullopt when
// the picture cannot be read now (it reads as dark).
class SimPicture {
public:
    virtual ~SimPicture() = default;
    virtual bool Load() = 0;  // called once before each reading of all sensors
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual std::optional<int> Brightness(int x, int y) const = 0;
};

class SimSensors {
public:
    explicit SimSensors(const SimGeometry& geometry);

    // The positions: a grid inside the writing area.
    SimPoint Position(int sensor) const { return mPositions[std::size_t(sensor)]; }
    // The 128 hexadecimal digits of the positions reply's first 32 words, then
    // padding words up to 64.
    std::string PositionsHex() const;
    // One reading of every sensor, 44 raw bytes; each reads 500 without a picture.
    std::string Readings(SimPicture* picture, const std::optional<SimProjection>& projection) const;

    // The picture pixel on which a raw board point lies.
    static SimPoint PictureAt(const SimGeometry& geometry, const SimProjection& projection, SimPoint raw);

private:
    SimGeometry mGeometry;
    std::array<SimPoint, kSimSensorCount> mPositions{};
};

// A binary PPM file (P6, 8 bits), read again for each reading.
std::unique_ptr<SimPicture> MakeImageFilePicture(const std::string& path);
// The root window of the X display named by $DISPLAY.
std::unique_ptr<SimPicture> MakeScreenPicture();
