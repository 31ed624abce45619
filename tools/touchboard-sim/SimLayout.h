// What the simulated board looks like: its size, the raw extents of its
// writing area, the information record it reports, and where its printed strip
// buttons and remote buttons are.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

struct SimGeometry {
    int widthInches = 63;
    int heightInches = 45;
    int xMin = 1000;  // raw, the strip lies left of it on landscape boards
    int yMin = 600;   // raw, y grows upward; a portrait board's strip lies below it
    int xMax = 16000;
    int yMax = 16000;
    // 24 bytes as reported; built from the fields above unless given whole.
    std::optional<std::array<std::uint8_t, 24>> record;

    // The 48 upper-case hexadecimal digits of the record.
    std::string RecordHex() const;
    // Parses "WxH" (inches) and "xmin,ymin,xmax,ymax"; false on bad text.
    bool SetSize(const std::string& text);
    bool SetExtents(const std::string& text);
    bool SetRecordHex(const std::string& text);
};

struct SimPoint {
    int x = 0;
    int y = 0;  // raw: 0 at the bottom
};

// The raw point in the middle of the strip button called name ("red",
// "snapshot", ... or the button's action number), on a board of this geometry.
// Empty when the board has no such button or no strip at all.
std::optional<SimPoint> StripButtonPoint(const SimGeometry& geometry, const std::string& name);

// The remote's button code for a name ("eraser", "red", ...) or a number.
std::optional<int> RemoteButtonCode(const std::string& name);

// Names accepted by the two functions above, for the help text.
std::string StripButtonNames();
std::string RemoteButtonNames();
