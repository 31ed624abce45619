// Which pages print: 1 the selected snapshots, 2 the live board, 3 all.
#pragma once

#include "CStreamable.h"

class CPrintPrefs : public CStreamable {
public:
    CPrintPrefs() { InitializeSelf(); }

    void InitializeSelf() override { mPagesToPrint = 3; }
    void StreamSelf(const CStreamData& data) override;

    SInt32 mPagesToPrint;
};
