/*
 * Turns one line of text into a checked event or a reason for refusing it. ParseMerrowindEvent
 * splits the line into fields and picks a parser by the first word; the parsers then take the
 * remaining fields from one shared cursor, so the order of the reads is the line's format. A
 * parser sets the event only as its last step, so a refused line never yields half a board or a
 * partly filled list.
 */
#include "MerrowindEvent.h"

#include <charconv>
#include <cstdlib>

namespace {

using namespace MerrowindLimits;

// Holds views into the line, not copies, so the line must outlive it. The cursor moves past a
// field even when Number refuses it, so a failed read cannot be retried as another type.
class Fields {
public:
    explicit Fields(std::string_view line) {
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
        size_t start = 0;
        while (start <= line.size()) {
            size_t end = line.find('|', start);
            if (end == std::string_view::npos) end = line.size();
            // An empty field is dropped rather than kept as a blank, so later fields move up:
            // "a||b" gives "a" and "b".
            if (end > start) mFields.push_back(line.substr(start, end - start));
            start = end + 1;
        }
    }
    bool AtEnd() const { return mNext >= mFields.size(); }
    std::optional<std::string_view> Next() {
        if (AtEnd()) return std::nullopt;
        return mFields[mNext++];
    }
    // A decimal integer within [low, high]; nullopt for anything else.
    std::optional<SInt32> Number(SInt32 low, SInt32 high) {
        auto field = Next();
        if (!field) return std::nullopt;
        SInt32 value = 0;
        const char* first = field->data();
        const char* last = first + field->size();
        auto [end, error] = std::from_chars(first, last, value);
        // The end check refuses trailing text such as "12x", and from_chars itself reports an
        // error for a leading space or plus sign and for a value too large for SInt32.
        if (error != std::errc() || end != last || value < low || value > high) return std::nullopt;
        return value;
    }

private:
    std::vector<std::string_view> mFields;
    size_t mNext = 0;
};

bool IsPlainName(std::string_view name) {
    if (name.empty() || name.size() > kMaxNameLength) return false;
    // Read as unsigned, so bytes from 0x80 up, as in accented letters, pass instead of comparing
    // as negative and failing the control character test.
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7F) return false;
    }
    return true;
}

// The six numbers after the two names; false when any is missing or out of range.
bool ReadGeometry(Fields& fields, MerrowindBoard& board, std::string& refusal) {
    SInt32* extents[] = {&board.e1, &board.e2, &board.e3, &board.e4};
    for (SInt32* extent : extents) {
        auto value = fields.Number(0, kMaxRaw);
        if (!value) {
            refusal = "board extent missing or outside 0 to 16383";
            return false;
        }
        *extent = *value;
    }
    auto width = fields.Number(1, kMaxInches);
    auto height = fields.Number(1, kMaxInches);
    if (!width || !height) {
        refusal = "board size missing or outside 1 to 1000 inches";
        return false;
    }
    board.width = *width;
    board.height = *height;
    // Only a remote receiver may have no extent. For another board, e1 = 500 and e3 = 500 give a
    // width of 0 units and the line is refused.
    if (!board.IsRemoteReceiver() && (board.WidthUnits() == 0 || board.HeightUnits() == 0)) {
        refusal = "board of no extent";
        return false;
    }
    return true;
}

// Leaves the refusal empty when a field is missing, so that each caller can word that case itself.
bool ReadNames(Fields& fields, MerrowindBoard& board, std::string& refusal) {
    auto name = fields.Next();
    auto device = fields.Next();
    if (!name || !device) return false;
    if (!IsPlainName(*name)) {
        refusal = "board name not printable or too long";
        return false;
    }
    if (!IsPlainDeviceName(*device)) {
        refusal = "device name is not a plain port name";
        return false;
    }
    board.name = std::string(*name);
    board.device = std::string(*device);
    return true;
}

MerrowindParse ParseBoardList(Fields& fields) {
    MerrowindParse parse;
    // Set before any check, so a refused list also ends the wait of the request.
    parse.endsBoardListWait = true;
    // A zero or negative count passes and gives a list event without boards.
    auto count = fields.Number(-0x7FFFFFFF, 0x7FFFFFFF);
    if (!count) {
        parse.refusal = "board count missing or not a number";
        return parse;
    }
    if (*count > kMaxBoards) {
        parse.refusal = "board count above " + std::to_string(kMaxBoards);
        return parse;
    }
    MerrowindEvent event;
    event.kind = EMerrowindEvent::BoardList;
    // The count is an upper limit: a count of 3 followed by two whole entries gives two boards,
    // while a third entry cut short refuses the whole list. Fields after the counted entries are
    // not read.
    for (SInt32 i = 0; i < *count && !fields.AtEnd(); ++i) {
        MerrowindBoard board;
        if (!ReadNames(fields, board, parse.refusal) || !ReadGeometry(fields, board, parse.refusal)) {
            if (parse.refusal.empty()) parse.refusal = "board entry cut short";
            return parse;
        }
        event.boards.push_back(std::move(board));
    }
    parse.event = std::move(event);
    return parse;
}

MerrowindParse ParseRelease(Fields& fields, EMerrowindEvent kind) {
    MerrowindParse parse;
    MerrowindBoard board;
    if (!ReadNames(fields, board, parse.refusal)) {
        if (parse.refusal.empty()) parse.refusal = "release without board or device name";
        return parse;
    }
    if (!ReadGeometry(fields, board, parse.refusal)) return parse;
    auto flag = fields.Number(-0x7FFFFFFF, 0x7FFFFFFF);
    if (!flag) {
        parse.refusal = "calibration flag missing";
        return parse;
    }
    MerrowindEvent event;
    event.kind = kind;
    // Any other number means no calibration: the text stays empty and the rest of the line is not
    // read.
    if (*flag == 1) {
        auto points = fields.Number(1, kMaxCalibrationPoints);
        if (!points) {
            parse.refusal = "calibration point count missing or outside 1 to 22";
            return parse;
        }
        const std::string count = std::to_string(*points) + "|";
        // One point of 10, 20, 30, 40 gives "1|1|1|1|10|20|30|40|".
        event.projectionText = count + count + count + count;
        for (SInt32 p = 0; p < *points; ++p) {
            auto rawX = fields.Number(0, kMaxRaw);
            auto rawY = fields.Number(0, kMaxRaw);
            auto screenX = fields.Number(-32768, 32767);
            auto screenY = fields.Number(-32768, 32767);
            if (!rawX || !rawY || !screenX || !screenY) {
                parse.refusal = "calibration point missing or out of range";
                return parse;
            }
            for (SInt32 v : {*rawX, *rawY, *screenX, *screenY}) event.projectionText += std::to_string(v) + "|";
        }
    }
    event.boards.push_back(std::move(board));
    parse.event = std::move(event);
    return parse;
}

}  // namespace

bool MerrowindBoard::IsRemoteReceiver() const { return name == "Interactive Panel" || name == "x-RR"; }

// The two edges may come in either order: 16000 and 400 give 15600 units. Parsed values lie within
// 0 to 16383, so the difference cannot overflow.
SInt32 MerrowindBoard::WidthUnits() const { return std::abs(e3 - e1); }

SInt32 MerrowindBoard::HeightUnits() const { return std::abs(e4 - e2); }

// With no slash and no leading dot, a name such as "../x" is refused, and PortPath stays an entry
// directly in /dev.
bool IsPlainDeviceName(std::string_view device) {
    if (device.empty() || device.size() > MerrowindLimits::kMaxNameLength || device.front() == '.') return false;
    for (char c : device) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                           c == '_' || c == '-';
        if (!plain) return false;
    }
    return true;
}

MerrowindParse ParseMerrowindEvent(std::string_view line) {
    Fields fields(line);
    MerrowindParse parse;
    auto word = fields.Next();
    // An empty line, like an unknown first word further down, returns neither an event nor a
    // refusal.
    if (!word) return parse;
    if (*word == Constants::MerrowindStartUp()) {
        parse.event = MerrowindEvent{EMerrowindEvent::StartUp, {}, {}};
    } else if (*word == Constants::MerrowindExit()) {
        parse.event = MerrowindEvent{EMerrowindEvent::Exit, {}, {}};
        // No list will follow once the application has quit, so a waiting request must not run to
        // its timeout.
        parse.endsBoardListWait = true;
    } else if (*word == Constants::BoardListEvent()) {
        parse = ParseBoardList(fields);
    } else if (*word == Constants::BoardReleaseEvent()) {
        parse = ParseRelease(fields, EMerrowindEvent::BoardReleased);
    } else if (*word == Constants::ReleasedOnStartUp()) {
        parse = ParseRelease(fields, EMerrowindEvent::ReleasedOnStartUp);
    }
    return parse;
}
