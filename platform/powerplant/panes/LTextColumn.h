// A table of one column of texts: each row holds its own text, drawn in the
// column's text traits. Selection, clicks and messages are the column view's.
#pragma once

#include <string>
#include <vector>

#include "LColumnView.h"

class LTextColumn : public LColumnView {
public:
    // The column view's data, then the text traits of the rows (16 bits).
    explicit LTextColumn(LStream* inStream);

    // inData, when not nullptr, is a zero-ended text that each new row takes; otherwise they are empty.
    void InsertRows(UInt32 inCount, TableIndexT inAfterRow, void* inData, bool inRefresh) override;
    void RemoveRows(UInt32 inCount, TableIndexT inFromRow, bool inRefresh) override;
    // Empty outside the table.
    std::string GetText(TableIndexT inRow) const;
    void SetText(TableIndexT inRow, const std::string& inText);
    ResIDT GetTextTraitsID() const { return mTextTraitsID; }

protected:
    void DrawCell(const STableCell& inCell, const Rect& inLocalRect) override;

private:
    std::vector<std::string> mTexts;  // one for each row, in row order
    ResIDT mTextTraitsID = 0;
};
