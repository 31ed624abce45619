/*
 * Keeps a grid of characters in mScreen and shows it as a simple terminal with a cursor. Text goes
 * in through WriteChar, or in runs through WriteStr; both change the grid and mark cells for
 * redrawing, and DrawSelf later paints the cells inside the clip. CursorMoved marks the cells a
 * cursor move affects and restarts the blink period, while SpendTime toggles the cursor in an
 * active, blinking pane.
 */
#include "CTerminalPane.h"

#include <algorithm>
#include <cstring>

#include "EventPump.h"
#include "QDGuards.h"
#include "QuickDraw.h"
#include "Sounds.h"
#include "TextUtils.h"
#include "Ticks.h"

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

bool IsRunCharacter(unsigned char c) { return c >= 32 && c <= 127; }
bool IsMixedPrintable(unsigned char c) { return c >= 32 && c <= 122; }

}  // namespace

CTerminalPane::CTerminalPane(LStream* inStream) : LView(inStream) { InitTerm(); }

CTerminalPane::CTerminalPane(const SPaneInfo& inPaneInfo, const SViewInfo& inViewInfo) : LView(inPaneInfo, inViewInfo) {
    InitTerm();
}

void CTerminalPane::InitTerm() {
    mRows = kRows;
    mColumns = kColumns;
    mCharHeight = 11;
    mCharWidth = 6;
    mCursor = {};
    mLastCursor = {};
    mSameRowMoves = 3;
    mBlinking = false;
    mCursorOn = true;
    mLastBlink = 0;
    ClearScreen();
}

void CTerminalPane::WriteLn() {
    WriteChar(13);
    WriteChar(10);
}

void CTerminalPane::WriteChar(char inChar) {
    // Bytes 0 and 7 leave the cursor alone, and for form feed ClearScreen has already called
    // CursorMoved, so these return early; the other cases reach the call at the end.
    switch (static_cast<unsigned char>(inChar)) {
        case 0:
            return;
        case 7:
            ::SysBeep(1);
            return;
        case 8:
            // Moves back without erasing the cell.
            if (mCursor.column > 0) --mCursor.column;
            break;
        case 9:
            mCursor.column = std::min(mColumns - 1, (mCursor.column + 7) / 8 * 8);
            break;
        case 10:
            // The column stays as it is. On the last row the text moves up instead and the cursor
            // keeps its row.
            if (mCursor.row < mRows - 1) {
                ++mCursor.row;
            } else {
                ScrollTerm();
            }
            break;
        case 12:
            ClearScreen();
            return;
        case 13:
            mCursor.column = 0;
            break;
        default:
            PutCharAt(mCursor, inChar);
            InvalChar(mCursor, 1);
            // There is no line wrap: at the last column further characters overwrite the same
            // cell.
            if (mCursor.column < mColumns - 1) ++mCursor.column;
            break;
    }
    CursorMoved();
}

void CTerminalPane::WriteStr(const char* inString) { WriteStr(inString, int(std::strlen(inString))); }

void CTerminalPane::WriteStr(const char* inString, int inLength) {
    int i = 0;
    while (i < inLength) {
        if (!IsRunCharacter(static_cast<unsigned char>(inString[i]))) {
            WriteChar(inString[i++]);
            continue;
        }
        const TermCharT start = mCursor;
        for (; i < inLength && IsRunCharacter(static_cast<unsigned char>(inString[i])); ++i) {
            PutCharAt(mCursor, inString[i]);
            if (mCursor.column < mColumns - 1) ++mCursor.column;
        }
        // One rectangle covers the whole run. Three characters from column 10 leave the cursor at
        // 13, and the count of 4 takes in its new cell; at the right edge the extra one covers the
        // last character, where the cursor stays.
        InvalChar(start, static_cast<unsigned long>(mCursor.column - start.column + 1));
        CursorMoved();
    }
}

void CTerminalPane::WriteStr(unsigned char* inString) {
    WriteStr(reinterpret_cast<const char*>(inString + 1), inString[0]);
}

void CTerminalPane::WriteBfr(const char* inBytes, long inLength) {
    for (long i = 0; i < inLength; ++i) WriteChar(inBytes[i]);
}

void CTerminalPane::WriteHex(unsigned char* inBytes, int inLength) {
    if (inLength < 1) return;
    WriteChar('[');
    for (int i = 0; i < inLength; ++i) {
        if (i > 0) WriteChar('.');
        WriteChar(kHexDigits[inBytes[i] >> 4]);
        WriteChar(kHexDigits[inBytes[i] & 0x0F]);
    }
    WriteChar(']');
}

void CTerminalPane::WriteMixed(unsigned char* inBytes, int inLength) {
    int i = 0;
    while (i < inLength) {
        // Splits the input into stretches of one kind: the bytes 'O', 'K', 0x0D, 0x0A come out as
        // OK[0d.0a].
        const bool printable = IsMixedPrintable(inBytes[i]);
        const int start = i;
        while (i < inLength && IsMixedPrintable(inBytes[i]) == printable) ++i;
        if (printable) {
            WriteBfr(reinterpret_cast<const char*>(inBytes + start), i - start);
        } else {
            WriteHex(inBytes + start, i - start);
        }
    }
}

void CTerminalPane::WriteCharNum(char inNumber, char inBefore, char inAfter) {
    if (inBefore != 0) WriteChar(inBefore);
    Str255 digits;
    // The cast fixes the sign whatever plain char is on the platform: the byte 200 is written as
    // -56.
    NumToString(static_cast<signed char>(inNumber), digits);
    WriteStr(digits);
    if (inAfter != 0) WriteChar(inAfter);
}

void CTerminalPane::ClearScreen() {
    mCursor = {};
    ClearToEOS(mCursor);
    CursorMoved();
}

void CTerminalPane::ClearToEOL(const TermCharT& inFrom) {
    InvalChar(inFrom, static_cast<unsigned long>(mColumns - inFrom.column));
    std::memset(&mScreen[inFrom.row * kColumns + inFrom.column], ' ', size_t(mColumns - inFrom.column));
}

void CTerminalPane::ClearToEOS(const TermCharT& inFrom) {
    ClearToEOL(inFrom);
    for (SInt32 row = inFrom.row + 1; row < mRows; ++row) ClearToEOL(TermCharT{row, 0});
}

void CTerminalPane::ScrollTerm() {
    // Source and destination overlap, which memmove allows. The first row is lost, and the last is
    // blanked afterwards since it still holds its old text.
    std::memmove(mScreen, mScreen + kColumns, size_t(kColumns * (mRows - 1)));
    ClearToEOL(TermCharT{mRows - 1, 0});
    Refresh();
}

void CTerminalPane::CursorMoved() {
    mCursorOn = true;
    // Keeps the cursor solid for a full caret time after each move.
    mLastBlink = TickCount();
    // Moves on one row are counted down between draws: the first two mark the old and new cell,
    // the third marks everything from the cursor to the row's end. Further moves to the right fall
    // inside that area and mark nothing here; DrawSelf sets the count back to 3.
    if (mCursor.row != mLastCursor.row) {
        InvalChar(mLastCursor, 1);
        InvalChar(mCursor, 1);
        mSameRowMoves = 3;
    } else if (mSameRowMoves > 1) {
        InvalChar(mLastCursor, 1);
        InvalChar(mCursor, 1);
        --mSameRowMoves;
    } else if (mSameRowMoves == 1) {
        InvalChar(mCursor, static_cast<unsigned long>(mColumns - mCursor.column));
        mSameRowMoves = 0;
    }
    mLastCursor = mCursor;
}

void CTerminalPane::SetBlinking(bool inOn) {
    mBlinking = inOn;
    if (inOn && IsActive()) {
        mLastCursor = mCursor;
        CursorMoved();
    } else {
        mCursorOn = true;
        InvalCursor();
    }
}

void CTerminalPane::SpendTime(const EventRecord&) { SpendTime(); }

void CTerminalPane::SpendTime() {
    if (!IsActive() || !mBlinking) return;
    const UInt32 now = TickCount();
    if (now - mLastBlink < GetCaretTime()) return;
    mCursorOn = !mCursorOn;
    mLastBlink = now;
    InvalCursor();
}

void CTerminalPane::InvalChar(const TermCharT& inChar, unsigned long inCount) {
    if (!FocusDraw()) return;
    Rect r;
    if (FetchLocalCharFrame(inChar, r, inCount, 1)) RefreshRect(r);
}

void CTerminalPane::InvertChar(const TermCharT& inChar) {
    Rect r;
    if (!FetchLocalCharFrame(inChar, r, 1, 1)) return;
    InvertRect(&r);
    if (!IsActive()) {
        // Inactive, the cursor is a hollow box.
        InsetRect(&r, 1, 1);
        // Two inversions cancel out, so inverting the inner 4 by 9 pixels again leaves a one-pixel
        // frame of the 6 by 11 cell.
        InvertRect(&r);
    }
}

void CTerminalPane::FetchCharHitBy(const SPoint32& inImagePoint, TermCharT& outChar) {
    // Integer division: the point h 20, v 25 is column 3, row 2. The result is not limited to the
    // grid.
    outChar.row = inImagePoint.v / mCharHeight;
    outChar.column = inImagePoint.h / mCharWidth;
}

bool CTerminalPane::FetchLocalCharFrame(const TermCharT& inChar, Rect& outRect, unsigned long inColumns,
                                        unsigned long inRows) {
    Point topLeft, bottomRight;
    ImageToLocalPoint(SPoint32{inChar.column * mCharWidth, inChar.row * mCharHeight}, topLeft);
    ImageToLocalPoint(SPoint32{SInt32((inChar.column + SInt32(inColumns)) * mCharWidth),
                               SInt32((inChar.row + SInt32(inRows)) * mCharHeight)},
                      bottomRight);
    const Rect cells{topLeft.v, topLeft.h, bottomRight.v, bottomRight.h};
    Rect frame;
    if (!CalcLocalFrameRect(frame)) return false;
    Rect common;
    if (!SectRect(&cells, &frame, &common)) return false;
    // Callers get the full cells even if the frame cuts them; outRect is left alone when false is
    // returned.
    outRect = cells;
    return true;
}

void CTerminalPane::PutCharAt(const TermCharT& inChar, char inValue) {
    mScreen[inChar.row * kColumns + inChar.column] = inValue;
}

char CTerminalPane::GetCharFrom(const TermCharT& inChar) const {
    return mScreen[inChar.row * kColumns + inChar.column];
}

void CTerminalPane::DrawSelf() {
    mSameRowMoves = 3;
    StNewRgn clip;
    GetClip(clip);
    Rect update;
    GetRegionBounds(clip, &update);
    SPoint32 from, to;
    LocalToImagePoint(Point{update.top, update.left}, from);
    // The right and bottom edges of a rectangle lie outside it: a right edge at 12 means column 1,
    // not 2.
    LocalToImagePoint(Point{SInt16(update.bottom - 1), SInt16(update.right - 1)}, to);
    const SInt32 firstRow = std::clamp(from.v / mCharHeight, SInt32(0), mRows - 1);
    const SInt32 lastRow = std::clamp(to.v / mCharHeight, SInt32(0), mRows - 1);
    const SInt32 firstColumn = std::clamp(from.h / mCharWidth, SInt32(0), mColumns - 1);
    const SInt32 lastColumn = std::clamp(to.h / mCharWidth, SInt32(0), mColumns - 1);

    TextFont(kFontIDMonaco);
    TextFace(normal);
    TextSize(9);
    const SInt16 span = SInt16(lastColumn - firstColumn + 1);
    for (SInt32 row = firstRow; row <= lastRow; ++row) {
        Rect cells;
        if (!FetchLocalCharFrame(TermCharT{row, firstColumn}, cells, static_cast<unsigned long>(span), 1)) continue;
        EraseRect(&cells);
        MoveTo(cells.left, SInt16(cells.bottom - 2));
        DrawText(&mScreen[row * kColumns + firstColumn], 0, span);
    }
    // Inversion toggles pixels, so the cursor is added only to a cell freshly erased and drawn
    // above.
    if (mCursorOn && mCursor.row >= firstRow && mCursor.row <= lastRow && mCursor.column >= firstColumn &&
        mCursor.column <= lastColumn) {
        InvertChar(mCursor);
    }
}

void CTerminalPane::ActivateSelf() {
    mCursorOn = true;
    InvalCursor();
    StartIdling();
}

void CTerminalPane::DeactivateSelf() {
    StopIdling();
    // A blink may have left the cursor off, and with idling stopped SpendTime would not bring it
    // back.
    mCursorOn = true;
    InvalCursor();
}
