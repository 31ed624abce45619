// A thumbnail's title as the snapshot list draws it under the thumbnail: black
// text in the desktop's small font on a white box as wide as the text, centred
// in the room for it. Laid out and drawn once, into pixels of its own that every
// later draw copies, until the title, the room for it or the small font changes.
// A printout or a picture being recorded gets the text set anew.
#pragma once

#include <QFont>
#include <memory>
#include <string>

#include "LGWorld.h"
#include "QuickDraw.h"

class CSnapTitleImage {
public:
    // Draws the kept drawing of the title in inRoom of the current port; false, with nothing drawn,
    // unless it is the drawing of this title in a room of this size and the port takes pixels.
    bool DrawKept(const std::string& inTitle, const Rect& inRoom) const;
    // Draws the title in inRoom of the current port, the text set anew and nothing kept.
    static void DrawAnew(const std::string& inTitle, const Rect& inRoom);
    // Lays out and draws the title for a room of inRoom's size into pixels of its own, unless they
    // hold that drawing already; without the memory for them, nothing is kept.
    void Keep(const std::string& inTitle, const Rect& inRoom);
    bool Holds(const std::string& inTitle, const Rect& inRoom) const;
    // The memory the kept pixels take.
    size_t Bytes() const;
    void Release();

private:
    // The box the title is drawn in: inRoom narrowed to the text, with two pixels either side.
    static Rect BoxFor(const std::string& inTitle, const Rect& inRoom);
    static void DrawInBox(const std::string& inTitle, const Rect& inBox);
    void Make(const std::string& inTitle, const Rect& inRoom, const QFont& inFont);

    std::string mTitle;
    SInt16 mRoomWidth = 0;
    SInt16 mRoomHeight = 0;
    QFont mFont;
    Rect mBox{0, 0, 0, 0};  // where in the room the pixels go, the room's corner at (0, 0)
    std::unique_ptr<LGWorld> mPixels;
};
