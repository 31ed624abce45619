// The byte-level vocabulary of the touch-board protocol shared by the touch
// board, the remote receiver and the light-sensor search: framing bytes, the
// touch-pad bit order, the sound data of the "AT" command and the LED data of
// the "LS" command.
#pragma once

#include <string>

#include "ToolboxTypes.h"

namespace TouchWire {

constexpr UInt8 kSOH = 0x01;  // starts every command and reply line
constexpr UInt8 kCR = 0x0D;   // ends them
// Packets from the board start with a byte that has this bit set.
constexpr UInt8 kPacketBit = 0x80;
constexpr UInt8 kPenDownStatus = 0xC0;
constexpr UInt8 kPenUpStatus = 0x80;

// The reply code of a one-character status line "0".
constexpr UInt16 kReplySuccess = '0';
constexpr UInt16 kReplyPositive = '1';

// Touch-pad motion bytes travel bit 0 first: bit i of the result is bit 7-i.
UInt8 ByteWithReversedBits(UInt8 b);

// The two motion bytes of a touch-pad packet as sent: dx and dy are 7-bit
// two's-complement numbers (-64 to 63).
struct STouchPadMotion {
    int dx = 0;
    int dy = 0;
    bool firstButton = false;
    bool secondButton = false;
};
STouchPadMotion DecodeTouchPad(UInt8 first, UInt8 second);

}  // namespace TouchWire

// Sound numbers a touch board plays by itself ("AT" data).
enum ETouchBoardSound : SInt32 {
    kSoundDoNothing = 0,
    kSoundLoudBeep = 1,
    kSoundLoudFanFare = 2,
    kSoundLoudFlop = 3,
    kSoundSoftBeep = 4,
    kSoundSoftFanFare = 5,
    kSoundSoftFlop = 6,
    kSoundLoudClickNext = 7,
    kSoundLoudHumNext = 8,
    kSoundSoftClickNext = 9,
    kSoundSoftHumNext = 10,
    kSoundLoudClickNow = 11,
    kSoundLoudHumNow = 12,
    kSoundSoftClickNow = 13,
    kSoundSoftHumNow = 14,
    kSoundIgnoreFreeze = 15,
};

// The "AT" data of sound n; numbers outside 1-15 give the do-nothing sound.
std::string GetSoundString(int n);
// The variant the board plays while an eraser touches: bit 2 of the first
// hexadecimal digit set.
std::string EraserSoundVariant(const std::string& soundData);

// "LS" data of a strip LED word: four upper-case digits, low byte first.
std::string StripLEDData(UInt16 word);
// The light-sensing and short-LED models take "00" and the low byte only.
std::string ShortStripLEDData(UInt16 word);
// What those two models take before the LEDs are set again, and at the end.
inline const char* const kShortLEDRefresh = "1f00";
inline const char* const kShortLEDFinal = "5f00";

// Panel LED codes: the LED, then its state.
inline const char* const kMerrowindLEDPowerGreenOff = "10";
inline const char* const kMerrowindLEDPowerGreenOn = "1E";
inline const char* const kMerrowindLEDInUseOff = "20";
inline const char* const kMerrowindLEDInUseOn = "2E";
inline const char* const kMerrowindLEDPenModeOff = "30";
inline const char* const kMerrowindLEDPenModeOn = "3E";
inline const char* const kMerrowindLEDProjectorOff = "40";
inline const char* const kMerrowindLEDProjector70 = "45";
inline const char* const kMerrowindLEDProjectorOn = "4E";
inline const char* const kMerrowindLEDPowerYellowOff = "50";
inline const char* const kMerrowindLEDPowerYellow50 = "53";
inline const char* const kMerrowindLEDPowerYellow10 = "56";
inline const char* const kMerrowindLEDPowerYellowOn = "5F";
