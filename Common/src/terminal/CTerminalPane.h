// A diagnostic character terminal: a fixed screen of 24 rows of 80
// characters with a cursor, the usual control characters, scrolling,
// hexadecimal dumps and a blinking cursor. Nothing in the program writes to
// one; a view resource places it ('TERM') when a debugging layout needs it.
#pragma once

#include "LPeriodical.h"
#include "LView.h"

// A character cell, counted from 0.
struct TermCharT {
    SInt32 row = 0;
    SInt32 column = 0;
    friend bool operator==(const TermCharT&, const TermCharT&) = default;
};

class CTerminalPane : public LView, public LPeriodical {
public:
    static constexpr ClassIDT class_ID = FourCC("TERM");
    static constexpr SInt32 kRows = 24;
    static constexpr SInt32 kColumns = 80;

    explicit CTerminalPane(LStream* inStream);
    CTerminalPane(const SPaneInfo& inPaneInfo, const SViewInfo& inViewInfo);

    virtual void WriteLn();
    virtual void WriteChar(char inChar);
    virtual void WriteStr(const char* inString);
    // Printable runs are stored cell by cell and invalidated together; other characters as WriteChar.
    virtual void WriteStr(const char* inString, int inLength);
    // A length-prefixed string.
    virtual void WriteStr(unsigned char* inString);
    virtual void WriteBfr(const char* inBytes, long inLength);
    // "[01.ff]": the bytes in lower-case hexadecimal, dot-separated.
    virtual void WriteHex(unsigned char* inBytes, int inLength);
    // Printable runs (32 to 122) as they are, the others as hexadecimal.
    virtual void WriteMixed(unsigned char* inBytes, int inLength);
    // The number in decimal between the two characters (each left out when 0).
    virtual void WriteCharNum(char inNumber, char inBefore, char inAfter);
    virtual void ClearScreen();
    virtual void SetBlinking(bool inOn);
    void SpendTime(const EventRecord& inMacEvent) override;
    virtual void SpendTime();
    virtual void ClearToEOL(const TermCharT& inFrom);
    virtual void ClearToEOS(const TermCharT& inFrom);
    virtual void ScrollTerm();
    // Marks the cells to redraw for the cursor; a cursor that keeps to one row redraws the rest of the
    // row once after three moves and then stops asking until it changes rows or the pane is drawn.
    virtual void CursorMoved();
    virtual void InvalChar(const TermCharT& inChar, unsigned long inCount);
    virtual void InvertChar(const TermCharT& inChar);
    virtual void FetchCharHitBy(const SPoint32& inImagePoint, TermCharT& outChar);
    // False when that block of cells lies outside the frame; otherwise the block in local coordinates.
    virtual bool FetchLocalCharFrame(const TermCharT& inChar, Rect& outRect, unsigned long inColumns,
                                     unsigned long inRows);
    virtual void PutCharAt(const TermCharT& inChar, char inValue);
    virtual char GetCharFrom(const TermCharT& inChar) const;

    const TermCharT& GetCursor() const { return mCursor; }
    bool IsCursorOn() const { return mCursorOn; }

protected:
    void DrawSelf() override;
    void ActivateSelf() override;
    void DeactivateSelf() override;

private:
    void InitTerm();
    void InvalCursor() { InvalChar(mCursor, 1); }

    char mScreen[kRows * kColumns];
    SInt32 mRows = kRows;
    SInt32 mColumns = kColumns;
    SInt32 mCharHeight = 11;
    SInt32 mCharWidth = 6;
    TermCharT mCursor;
    TermCharT mLastCursor;
    SInt16 mSameRowMoves = 3;
    bool mBlinking = false;
    bool mCursorOn = true;
    UInt32 mLastBlink = 0;
};
