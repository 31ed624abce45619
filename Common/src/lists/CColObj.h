// A row of an object column list: it describes itself with a text and draws
// itself in pieces, piece i under column i of the list's header (the whole
// row without a header). Rows compare by their descriptors.
#pragma once

#include <string>

#include "LColumnView.h"

class CObjectColumn;

class CColObj {
public:
    virtual ~CColObj() = default;

    virtual std::string GetDescriptor() const { return std::string(); }
    // The descriptor as one piece, in the list's text traits.
    virtual void DrawSelf(CObjectColumn& inList, const STableCell& inCell, const Rect& inCellRect);
    // Where piece inPiece lies in the row: between the header's boundaries, cut to the row.
    virtual Rect GetOneRect(CObjectColumn& inList, int inPiece, Rect inRowRect, bool inUseTextOffset);
    // Text of at most 255 bytes, shortened with an ellipsis to the piece's width.
    virtual void DrawOnePiece(CObjectColumn& inList, const std::string& inText, int inPiece, Rect inRowRect,
                              int inJustification);
    // An icon family of 16 or 32 pixels (whichever is nearer the row's height, at most the piece).
    virtual void PlotSuiteOnePiece(CObjectColumn& inList, SInt16 inIconID, int inPiece, Rect inRowRect, bool inCenter);
    virtual bool IsEqual(const CColObj* inOther) const;
    virtual bool LessThan(const CColObj* inOther) const;

    // The row rectangle of a cell: the cell inset by 2 pixels left and right.
    static Rect RowRect(const Rect& inCellRect);
    // The square an icon of a piece of that size takes (see PlotSuiteOnePiece).
    static Rect IconSquare(const Rect& inPiece, bool inCenter);
};
