/*
 * Counts, finds and edits strokes in a page's sample list by watching where the pen goes from down
 * to up. Edits of mPens raise mChangeCount, call DumpThumbImage and, unless quiet, broadcast two
 * messages, either through StrokesChanged or, in CopyList and Erase, by themselves. Edits of
 * mReplay alone do none of this.
 */
#include "CPenList.h"

// A stroke counts at its pen-up sample, so one still open at the end is left out: down, down, up,
// down gives 1.
int CPenList::CountStrokes() const {
    int count = 0;
    for (size_t i = 1; i < mPens.size(); ++i) {
        if (mPens[i - 1].mPenDown && !mPens[i].mPenDown) ++count;
    }
    return count;
}

// n counts from 0, and last is the index of the closing pen-up sample. With down, down, up, down,
// up and n = 1, first is 3 and last is 4. Without such a stroke the outputs stay untouched.
bool CPenList::FindStroke(int n, int* first, int* last) const {
    bool previousDown = false;
    int passed = 0;
    int start = 0;
    for (int i = 0; i < int(mPens.size()); ++i) {
        const bool down = mPens[i].mPenDown;
        if (previousDown && !down) {
            if (passed == n) {
                if (first != nullptr) *first = start;
                if (last != nullptr) *last = i;
                return true;
            }
            ++passed;
        }
        if (down && !previousDown) start = i;
        previousDown = down;
    }
    return false;
}

// A stroke left open at the end is closed by a pen-up copy of its last position.
void CPenList::ClosesOpenStroke() {
    if (!mPens.empty() && mPens.back().mPenDown) {
        CPenPosition closing = mPens.back();
        closing.mPenDown = false;
        mPens.push_back(closing);
    }
}

void CPenList::StrokesChanged() {
    ++mChangeCount;
    DumpThumbImage();
    BroadcastMessage(msg_PenListStrokesChanged, nullptr);
    BroadcastMessage(msg_PenListChanged, nullptr);
}

void CPenList::AddStroke(const PenVector& stroke) {
    if (stroke.empty()) return;
    // The stroke may be this page's own list; append from a copy then.
    const PenVector copy = &stroke == &mPens ? stroke : PenVector();
    const PenVector& source = &stroke == &mPens ? copy : stroke;
    ClosesOpenStroke();
    mPens.insert(mPens.end(), source.begin(), source.end());
    StrokesChanged();
}

void CPenList::InsertStroke(const PenVector& stroke, int index) {
    if (stroke.empty()) return;
    // The cast turns a negative index into a huge one, so it appends just as an index at or past
    // the end does.
    if (unsigned(index) >= mPens.size()) {
        AddStroke(stroke);
        return;
    }
    const PenVector copy = &stroke == &mPens ? stroke : PenVector();
    const PenVector& source = &stroke == &mPens ? copy : stroke;
    ClosesOpenStroke();
    mPens.insert(mPens.begin() + index, source.begin(), source.end());
    StrokesChanged();
}

void CPenList::RollBackStroke(int count) {
    if (count < 0 || mPens.size() <= size_t(count)) return;
    mPens.resize(size_t(count));
    StrokesChanged();
}

void CPenList::RollBackReplay(int count) {
    if (count < 0 || mReplay.size() <= size_t(count)) return;
    mReplay.resize(size_t(count));
}

void CPenList::SetPens(const PenVector& list) {
    if (&list != &mPens) mPens = list;
    StrokesChanged();
}

void CPenList::SetReplay(const PenVector& list) {
    if (&list != &mReplay) mReplay = list;
}

void CPenList::CopyList(const CPenList& page) {
    DumpThumbImage();
    mBackdrop = page.mBackdrop;
    mPens = page.mPens;
    mMetrics = page.mMetrics;
    mCustomColor = page.mCustomColor;
    mReplay = page.mReplay;
    // Unfrozen only now, so a frozen thumbnail outlives the copy.
    mThumbFrozen = false;
    ++mChangeCount;
    BroadcastMessage(msg_PenListStrokesChanged, nullptr);
    BroadcastMessage(msg_PenListChanged, nullptr);
}

// Both ends are included and clamped: with 10 samples, Erase(8, 20) removes samples 8 and 9.
void CPenList::Erase(int first, int last, bool quiet) {
    if (mPens.empty()) return;
    const int lastIndex = int(mPens.size()) - 1;
    if (first < 0) first = 0;
    if (last > lastIndex) last = lastIndex;
    if (last < first) return;
    if (first == 0 && last == lastIndex)
        mPens.clear();
    else
        mPens.erase(mPens.begin() + first, mPens.begin() + last + 1);
    ++mChangeCount;
    DumpThumbImage();
    if (!quiet) {
        BroadcastMessage(msg_PenListStrokesChanged, nullptr);
        BroadcastMessage(msg_PenListChanged, nullptr);
    }
}

void CPenList::Erase(bool quiet) {
    // On an empty page last is -1 and the call returns at once, yet the replay list is still
    // cleared.
    Erase(0, int(mPens.size()) - 1, quiet);
    mReplay.clear();
}
