/*
 * Parses sizes, extents and the information record into SimGeometry, writes the record out again,
 * and looks up button names in fixed tables. The setters check the whole text before they store
 * anything, so a false return leaves the geometry as it was. A strip button's place follows from
 * the board type, which is derived from the size in inches.
 */
#include "SimLayout.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

struct Row {
    const char* name;
    int action;
    int from;  // top or left edge, flipped raw coordinates (0 at the top)
    int to;
};

// The printed strips of the standard board sizes, top to bottom (left to right
// on the portrait board). Centres are what counts; they lie well inside.
const std::vector<Row> kTenButtons = {
    {"print", 143, 0, 1638},        {"snapshot", 17, 1638, 3276},      {"showboard", 144, 3277, 4915},
    {"red", 32, 4915, 6553},        {"black", 35, 6554, 8193},         {"green", 33, 8192, 9830},
    {"blue", 34, 9830, 11468},      {"small-eraser", 4, 11469, 13107}, {"large-eraser", 5, 13107, 14745},
    {"erase-all", 6, 14746, 16384},
};

const std::vector<Row> kFourteenButtons = {
    {"tool", 147, 0, 1382},
    {"pagedown", 141, 1440, 2514},
    {"pageup", 140, 2582, 3705},
    {"print", 143, 3763, 4857},
    {"snapshot", 17, 4915, 6009},
    {"showboard", 144, 6067, 7161},
    {"projector", 19, 7219, 8313},
    {"red", 32, 8372, 9466},
    {"black", 35, 9525, 10619},
    {"green", 33, 10678, 11772},
    {"blue", 34, 11831, 12925},
    {"small-eraser", 4, 12984, 14078},
    {"large-eraser", 5, 14137, 15231},
    {"erase-all", 6, 15290, 16384},
};

struct Size {
    int height;
    int width;
};
constexpr Size kSizes[6] = {{12, 15}, {24, 36}, {36, 24}, {36, 46}, {45, 63}, {43, 95}};

// Index of the first entry in kSizes within 2 inches both ways, or 6 when none fits.
// StripButtonPoint relies on the order: 0 to 2 have ten buttons, 3 to 5 fourteen, and 2 is the
// portrait board.
int BoardType(const SimGeometry& g) {
    for (int type = 0; type < 6; ++type) {
        if (std::abs(kSizes[type].height - g.heightInches) <= 2 && std::abs(kSizes[type].width - g.widthInches) <= 2)
            return type;
    }
    return 6;
}

void PutWord(std::array<std::uint8_t, 24>& r, int at, int value) {
    r[at] = std::uint8_t((value >> 8) & 0xFF);
    r[at + 1] = std::uint8_t(value & 0xFF);
}

}  // namespace

std::string SimGeometry::RecordHex() const {
    std::array<std::uint8_t, 24> r{};
    if (record) {
        r = *record;
    } else {
        // Words go high byte first, so an xMax of 16000 (0x3E80) is written 3E 80; the bytes after
        // the first ten stay zero.
        PutWord(r, 0, xMin);
        PutWord(r, 2, yMax);
        PutWord(r, 4, xMax);
        PutWord(r, 6, yMin);
        r[8] = std::uint8_t(widthInches);
        r[9] = std::uint8_t(heightInches);
    }
    std::string hex;
    char two[3];
    for (std::uint8_t b : r) {
        std::snprintf(two, sizeof two, "%02X", b);
        hex += two;
    }
    return hex;
}

bool SimGeometry::SetSize(const std::string& text) {
    int w = 0, h = 0;
    char tail = 0;
    // The extra %c catches trailing text: "63x45" converts two items, while "63x45in" converts
    // three and is refused. The limit is 255 because the record holds each size in one byte.
    if (std::sscanf(text.c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w < 1 || h < 1 || w > 255 || h > 255) return false;
    widthInches = w;
    heightInches = h;
    return true;
}

bool SimGeometry::SetExtents(const std::string& text) {
    int v[4];
    char tail = 0;
    if (std::sscanf(text.c_str(), "%d,%d,%d,%d%c", &v[0], &v[1], &v[2], &v[3], &tail) != 4) return false;
    // 16383 is the largest value that fits the two 7-bit halves of a pen packet.
    for (int x : v)
        if (x < 0 || x > 16383) return false;
    if (v[0] >= v[2] || v[1] >= v[3]) return false;
    xMin = v[0];
    yMin = v[1];
    xMax = v[2];
    yMax = v[3];
    return true;
}

bool SimGeometry::SetRecordHex(const std::string& text) {
    if (text.size() != 48) return false;
    std::array<std::uint8_t, 24> r{};
    for (int i = 0; i < 24; ++i) {
        char two[3] = {text[2 * i], text[2 * i + 1], 0};
        char* end = nullptr;
        long value = std::strtol(two, &end, 16);
        // Stopping before the end of the pair means it holds a character that is not hexadecimal.
        if (end != two + 2) return false;
        r[i] = std::uint8_t(value);
    }
    record = r;
    return true;
}

std::optional<SimPoint> StripButtonPoint(const SimGeometry& g, const std::string& name) {
    int type = BoardType(g);
    if (type == 6) return std::nullopt;
    const std::vector<Row>& rows = type <= 2 ? kTenButtons : kFourteenButtons;
    for (const Row& row : rows) {
        if (name != row.name && name != std::to_string(row.action)) continue;
        // Rows count down from the top while raw y grows upward, hence the flip below. On the
        // default 63x45 board "red" spans 8372 to 9466, so its middle 8919 becomes y 7465, and x
        // is 500, halfway between the edge and the writing area.
        int middle = (row.from + row.to) / 2;
        if (type == 2) return SimPoint{middle, g.yMin / 2};  // strip below the writing area
        return SimPoint{g.xMin / 2, 16384 - middle};
    }
    return std::nullopt;
}

namespace {

struct RemoteName {
    const char* name;
    int code;
};
constexpr RemoteName kRemote[] = {
    {"eraser", 8},  {"erase-all", 16}, {"projector", 17}, {"keyboard", 18}, {"dashboard", 19},
    {"pageup", 20}, {"pagedown", 21},  {"annotate", 22},  {"snapshot", 23}, {"print", 24},
    {"red", 25},    {"green", 26},     {"blue", 27},      {"black", 28},
};

}  // namespace

std::optional<int> RemoteButtonCode(const std::string& name) {
    for (const RemoteName& r : kRemote)
        if (name == r.name) return r.code;
    // Base 0 takes "0x19" as well as "25". The test for an empty name is needed because strtol on
    // it also ends at the terminator.
    char* end = nullptr;
    long code = std::strtol(name.c_str(), &end, 0);
    if (!name.empty() && *end == 0 && code >= 0 && code < 128) return int(code);
    return std::nullopt;
}

std::string StripButtonNames() {
    std::string names;
    // The fourteen-button table holds every name the ten-button one has, so it alone gives the
    // full list.
    for (const Row& row : kFourteenButtons) names += std::string(names.empty() ? "" : " ") + row.name;
    return names;
}

std::string RemoteButtonNames() {
    std::string names;
    for (const RemoteName& r : kRemote) names += std::string(names.empty() ? "" : " ") + r.name;
    return names;
}
