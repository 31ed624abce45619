/*
 * Keeps the rows' texts in a vector parallel to the base class's cells, whose pointers stay null.
 * Both must have the same length, because IsValidCell checks the cells while the index goes into
 * the texts. Inserting and removing therefore clamp their arguments once and apply them to both.
 */
#include "LTextColumn.h"

#include <algorithm>

#include "LStream.h"
#include "UTextTraits.h"

namespace {
constexpr SInt16 kTextIndent = 4;
}

LTextColumn::LTextColumn(LStream* inStream) : LColumnView(inStream) { *inStream >> mTextTraitsID; }

void LTextColumn::InsertRows(UInt32 inCount, TableIndexT inAfterRow, void* inData, bool inRefresh) {
    if (inCount == 0) return;
    const TableIndexT after = std::min(inAfterRow, GetRowCount());
    const std::string text = inData != nullptr ? std::string(static_cast<const char*>(inData)) : std::string();
    // Texts change before the base class is called, since that call may refresh the view.
    mTexts.insert(mTexts.begin() + after, inCount, text);
    LColumnView::InsertRows(inCount, after, nullptr, inRefresh);
}

void LTextColumn::RemoveRows(UInt32 inCount, TableIndexT inFromRow, bool inRefresh) {
    if (inFromRow == 0 || inFromRow > GetRowCount() || inCount == 0) return;
    const UInt32 count = std::min<UInt32>(inCount, GetRowCount() - inFromRow + 1);
    // Done before the base call, which may broadcast a selection change to listeners that read the
    // texts.
    mTexts.erase(mTexts.begin() + (inFromRow - 1), mTexts.begin() + (inFromRow - 1 + count));
    LColumnView::RemoveRows(count, inFromRow, inRefresh);
}

std::string LTextColumn::GetText(TableIndexT inRow) const {
    return IsValidCell({inRow, 1}) ? mTexts[inRow - 1] : std::string();
}

void LTextColumn::SetText(TableIndexT inRow, const std::string& inText) {
    if (!IsValidCell({inRow, 1})) return;
    mTexts[inRow - 1] = inText;
    RefreshCell({inRow, 1});
}

void LTextColumn::DrawCell(const STableCell& inCell, const Rect& inLocalRect) {
    if (!IsValidCell(inCell)) return;
    const std::string& text = mTexts[inCell.row - 1];
    ApplyForeAndBackColors();
    const SInt16 justification = UTextTraits::SetPortTextTraits(mTextTraitsID);
    Rect area = inLocalRect;
    // In a very narrow cell the indent stops at the right edge, so the area never turns inside
    // out.
    area.left = SInt16(std::min<SInt32>(area.left + kTextIndent, area.right));
    UTextDrawing::DrawWithJustification(reinterpret_cast<const unsigned char*>(text.data()), SInt32(text.size()), area,
                                        justification);
}
