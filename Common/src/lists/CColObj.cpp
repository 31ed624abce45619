/*
 * Gives a list row its default drawing and ordering. DrawSelf sets the list's text traits and
 * draws the descriptor as piece 0; DrawOnePiece and PlotSuiteOnePiece draw under a given header
 * column, and both take their rectangle from GetOneRect. DrawOnePiece sets no traits itself, so
 * they must be in the port before it is called.
 */
#include "CColObj.h"

#include <algorithm>
#include <cstring>

#include "CObjectColumn.h"
#include "CSubviewExtender.h"
#include "Icons.h"
#include "LStaticText.h"
#include "UTextTraits.h"

namespace {
constexpr unsigned char kEllipsis = 0xC9;
}

Rect CColObj::RowRect(const Rect& inCellRect) {
    Rect row = inCellRect;
    row.left = SInt16(row.left + 2);
    row.right = SInt16(row.right - 2);
    return row;
}

void CColObj::DrawSelf(CObjectColumn& inList, const STableCell&, const Rect& inCellRect) {
    const SInt16 justification = UTextTraits::SetPortTextTraits(inList.GetTextTraitsID());
    DrawOnePiece(inList, GetDescriptor(), 0, RowRect(inCellRect), justification);
}

Rect CColObj::GetOneRect(CObjectColumn& inList, int inPiece, Rect inRowRect, bool inUseTextOffset) {
    const CListHeaderView* header = inList.GetListHeader();
    if (header == nullptr) return inRowRect;
    const std::vector<SInt32>& positions = header->GetPositions();
    const std::vector<SInt32>& offsets = header->GetTextOffsets();
    // A piece past the header's columns has no room.
    if (inPiece < 0 || std::size_t(inPiece) + 1 >= positions.size()) {
        return Rect{inRowRect.top, inRowRect.left, inRowRect.bottom, inRowRect.left};
    }
    Rect piece = inRowRect;
    // With those positions, a text offset of 4 and a row from 2 to 198, piece 1 runs from 84 to
    // 198. In a narrow row the right edge can end up left of the left one, so callers must test
    // for that.
    const SInt32 left = positions[inPiece] + (inUseTextOffset ? offsets[inPiece] : 0);
    piece.left = SInt16(std::max<SInt32>(left, inRowRect.left));
    piece.right = SInt16(std::min<SInt32>(positions[inPiece + 1], inRowRect.right));
    return piece;
}

void CColObj::DrawOnePiece(CObjectColumn& inList, const std::string& inText, int inPiece, Rect inRowRect,
                           int inJustification) {
    const Rect piece = GetOneRect(inList, inPiece, inRowRect, true);
    if (piece.right <= piece.left) return;
    Str255 text;
    const std::size_t length = std::min<std::size_t>(inText.size(), 255);
    text[0] = UInt8(length);
    std::memcpy(text + 1, inText.data(), length);
    // TruncString marks just what it cuts itself, so text already cut at 255 bytes gets its
    // ellipsis here.
    if (inText.size() > 255) text[255] = kEllipsis;
    TruncString(SInt16(piece.right - piece.left), text, truncEnd);
    UTextDrawing::DrawWithJustification(text + 1, text[0], piece, SInt16(inJustification));
}

Rect CColObj::IconSquare(const Rect& inPiece, bool inCenter) {
    const SInt16 w = SInt16(inPiece.right - inPiece.left);
    const SInt16 h = SInt16(inPiece.bottom - inPiece.top);
    // A height of 20 is nearer 16 (4 against 12). At 24 the distances are equal and 32 is chosen,
    // which the lines below reduce to 24, or to the width if that is smaller.
    SInt16 size = (h - 16 < 32 - h) ? 16 : 32;
    size = std::min(size, w);
    if (size > h) size = h;
    Rect square;
    square.top = SInt16(inPiece.top + (h - size) / 2);
    square.left = SInt16(inPiece.left + (inCenter ? (w - size) / 2 : 0));
    square.bottom = SInt16(square.top + size);
    square.right = SInt16(square.left + size);
    return square;
}

void CColObj::PlotSuiteOnePiece(CObjectColumn& inList, SInt16 inIconID, int inPiece, Rect inRowRect, bool inCenter) {
    const Rect square = IconSquare(GetOneRect(inList, inPiece, inRowRect, !inCenter), inCenter);
    // A missing icon draws nothing.
    (void)::PlotIconID(&square, kAlignAbsoluteCenter, kTransformNone, inIconID);
}

bool CColObj::IsEqual(const CColObj* inOther) const {
    return inOther != nullptr && GetDescriptor() == inOther->GetDescriptor();
}

// The order is by bytes, so capitals come before small letters: "Zed" is less than "apple". A null
// row gives false, as in IsEqual.
bool CColObj::LessThan(const CColObj* inOther) const {
    return inOther != nullptr && std::strcmp(GetDescriptor().c_str(), inOther->GetDescriptor().c_str()) < 0;
}
