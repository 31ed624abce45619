// One event line from the Merrowind panel application, parsed and checked
// field by field before anything acts on it. Lines are "|"-separated; empty
// fields are skipped, as the panel application's own reader does.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ToolboxTypes.h"

// The words of the FIFO protocol.
class Constants {
public:
    static const char* Delimeter() { return "|"; }
    static const char* BoardListRequest() { return "eBoardList"; }
    static const char* BoardReleaseRequest() { return "eBoardRelease"; }
    static const char* BoardAvailableRequest() { return "eBoardAvailable"; }
    static const char* BoardScanRequest() { return "eBoardScan"; }
    static const char* ReleaseOnStartUp() { return "ReleaseOnStartUp"; }
    static const char* BoardListEvent() { return "eBoardList"; }
    static const char* BoardReleaseEvent() { return "eBoardReleased"; }
    static const char* ReleasedOnStartUp() { return "ReleasedOnStartUp"; }
    static const char* MerrowindStartUp() { return "MerrowindStartUp"; }
    static const char* MerrowindExit() { return "MerrowindExit"; }
};

// A board the panel application drives or hands over.
struct MerrowindBoard {
    std::string name;
    std::string device;  // a port's first name, checked to be a plain file name
    // Raw board coordinates: the touch board reads them as y maximum, x
    // minimum, y minimum and x maximum.
    SInt32 e1 = 0;
    SInt32 e2 = 0;
    SInt32 e3 = 0;
    SInt32 e4 = 0;
    SInt32 width = 0;   // whole inches
    SInt32 height = 0;  // whole inches

    // "Interactive Panel" and "x-RR", letter case included, are remote receivers.
    bool IsRemoteReceiver() const;
    SInt32 WidthUnits() const;
    SInt32 HeightUnits() const;
    // The port's device path: "/dev/" and the device name.
    std::string PortPath() const { return "/dev/" + device; }

    friend bool operator==(const MerrowindBoard&, const MerrowindBoard&) = default;
};

enum class EMerrowindEvent { StartUp, Exit, BoardList, BoardReleased, ReleasedOnStartUp };

struct MerrowindEvent {
    EMerrowindEvent kind = EMerrowindEvent::StartUp;
    // The list's boards, or the one released board.
    std::vector<MerrowindBoard> boards;
    // For a release: the calibration as the projector reads it (the point
    // count four times, then each point's four fields, every field followed
    // by "|"), or empty.
    std::string projectionText;
};

struct MerrowindParse {
    std::optional<MerrowindEvent> event;
    // Why a line was refused; empty for a line of a word nobody handles.
    std::string refusal;
    // The line answered a board-list request (a list or the application's
    // exit), even when it was refused: the waiting request ends either way.
    bool endsBoardListWait = false;
};

namespace MerrowindLimits {
constexpr SInt32 kMaxBoards = 16;
constexpr SInt32 kMaxRaw = 16383;
constexpr SInt32 kMaxInches = 1000;
constexpr SInt32 kMaxCalibrationPoints = 22;
constexpr size_t kMaxNameLength = 63;
}  // namespace MerrowindLimits

MerrowindParse ParseMerrowindEvent(std::string_view line);

// A device name is a plain file name: letters, digits, ".", "_" and "-",
// not starting with ".".
bool IsPlainDeviceName(std::string_view device);
