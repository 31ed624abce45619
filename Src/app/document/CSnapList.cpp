/*
 * Keeps the ordered vector of snapshots and owns the pages in it: the destructor and DumpSnaps
 * delete them, while DeleteSnap and DeleteSnaps only take them out and leave them to the caller.
 * Edits that end in Changed raise mChangeCount, by which the undoable actions see that the list
 * has moved on, and then tell the owner. A negative index counts as past the end: adding appends,
 * moving does nothing.
 */
#include "CSnapList.h"

#include <algorithm>

#include "CPenList.h"
#include "DocumentMessages.h"
#include "LException.h"

namespace {

// Last first: whoever hears the pages (the document) finds each one at the end of its list, so
// that a document of thousands of pages closes in linear time.
void DeletePages(const CSnapList::PageVector& pages) {
    for (auto it = pages.rbegin(); it != pages.rend(); ++it) delete *it;
}

}  // namespace

CSnapList::~CSnapList() { DeletePages(mSnaps); }

void CSnapList::Changed() {
    // Raised before the broadcast, so a listener that reads the count gets the new one.
    ++mChangeCount;
    mOwner.BroadcastSnapMessage(msg_SnapListChanged, nullptr);
    mOwner.SnapListModified();
}

// A page in the list twice would be deleted twice.
void CSnapList::RefuseUnfit(const CPenList* page) const {
    ThrowIfNil_(page);
    if (GetSnapIndex(page) >= 0) Throw_(err_AssertFailed);
}

void CSnapList::AddSnap(CPenList* page, int index, MessageT message) {
    RefuseUnfit(page);
    const bool inserting = index >= 0 && index < Count();
    if (inserting) {
        mSnaps.insert(mSnaps.begin() + index, page);
        message = msg_SnapInserted;
    } else {
        mSnaps.push_back(page);
    }
    ++mChangeCount;
    page->SetTimeStamp(0);
    mOwner.FollowSnapPage(page);
    mOwner.BroadcastSnapMessage(message, page);
    if (inserting) mOwner.BroadcastSnapMessage(msg_SnapListChanged, nullptr);
    mOwner.SnapListModified();
}

void CSnapList::AddSnaps(const PageVector& pages, int index, bool copy) {
    // An index of -1 becomes 4294967295 and is cut down to the list's size, so the pages are
    // appended.
    const size_t at = std::min(size_t(UInt32(index)), mSnaps.size());
    // The pages are checked before the list is touched, so a refused one leaves it as it was.
    // Originals to be copied may be in the list already.
    for (CPenList* page : pages) {
        if (copy) {
            ThrowIfNil_(page);
        } else {
            RefuseUnfit(page);
        }
    }
    PageVector taken;
    taken.reserve(pages.size());
    for (CPenList* page : pages) taken.push_back(copy ? new CPenList(*page) : page);
    mSnaps.insert(mSnaps.begin() + std::ptrdiff_t(at), taken.begin(), taken.end());
    for (CPenList* page : taken) {
        if (page->GetTimeStamp() == 0) page->SetTimeStamp(0);
    }
    Changed();
}

void CSnapList::AddOrderedSnaps(const PageVector& pages, const std::vector<int>& indices) {
    for (size_t k = 0; k < pages.size() && k < indices.size(); ++k) {
        RefuseUnfit(pages[k]);
        const size_t at = std::min(size_t(UInt32(indices[k])), mSnaps.size());
        mSnaps.insert(mSnaps.begin() + std::ptrdiff_t(at), pages[k]);
    }
    Changed();
}

void CSnapList::DeleteSnap(CPenList* page) {
    auto found = std::find(mSnaps.begin(), mSnaps.end(), page);
    if (page == nullptr || found == mSnaps.end()) return;
    mSnaps.erase(found);
    Changed();
}

void CSnapList::DeleteSnaps(const PageVector& pages) {
    bool removed = false;
    for (size_t k = 0; k < mSnaps.size();) {
        CPenList* page = mSnaps[k];
        if (std::find(pages.begin(), pages.end(), page) != pages.end()) {
            // Deselected while still listed. After the erase k stays put, because the next page
            // has moved into that place.
            mOwner.DeselectSnapPage(page);
            mSnaps.erase(mSnaps.begin() + std::ptrdiff_t(k));
            removed = true;
        } else {
            ++k;
        }
    }
    if (removed) Changed();
}

void CSnapList::MoveSnaps(const PageVector& pages, int index) {
    const size_t target = size_t(UInt32(index));
    if (target > mSnaps.size()) return;
    PageVector gathered;
    PageVector rest;
    size_t insertAt = 0;
    for (size_t k = 0; k < mSnaps.size(); ++k) {
        // The index counts the list before the move, so the gathered pages ahead of it are
        // subtracted. Moving B and D of A B C D E to 4 gives 4 - 2 = 2 in A C E, hence A C B D E.
        if (k == target) insertAt = target - gathered.size();
        CPenList* page = mSnaps[k];
        if (std::find(pages.begin(), pages.end(), page) != pages.end()) {
            gathered.push_back(page);
        } else {
            rest.push_back(page);
        }
    }
    // The loop stops short of an index equal to the size, so a move to the end is worked out here.
    if (target == mSnaps.size()) insertAt = target - gathered.size();
    rest.insert(rest.begin() + std::ptrdiff_t(insertAt), gathered.begin(), gathered.end());
    mSnaps.swap(rest);
    Changed();
}

void CSnapList::MoveSnap(CPenList* page, int index) {
    const size_t target = size_t(UInt32(index));
    if (target > mSnaps.size()) return;
    const int from = GetSnapIndex(page);
    if (from < 0) {
        mOwner.SnapListModified();
        return;
    }
    if (size_t(from) == target) return;
    mSnaps.erase(mSnaps.begin() + from);
    // Taking the page out shifts later places down by one: A of A B C D moved to 3 goes in at 2,
    // giving B C A D.
    const size_t at = target > size_t(from) ? target - 1 : target;
    mSnaps.insert(mSnaps.begin() + std::ptrdiff_t(at), page);
    Changed();
}

void CSnapList::MakeOrderedGroup(PageVector& ioPages, std::vector<int>& outIndices) const {
    outIndices.clear();
    PageVector ordered;
    for (size_t k = 0; k < mSnaps.size(); ++k) {
        auto found = std::find(ioPages.begin(), ioPages.end(), mSnaps[k]);
        if (found == ioPages.end()) continue;
        ordered.push_back(*found);
        // A match leaves ioPages, so a page given twice is listed once; whatever remains there is
        // dropped by the swap.
        ioPages.erase(found);
        outIndices.push_back(int(k));
    }
    ioPages.swap(ordered);
}

void CSnapList::DumpSnaps() {
    PageVector doomed;
    // The list is emptied first, so anyone who asks it while the pages are dying finds none of
    // them.
    doomed.swap(mSnaps);
    DeletePages(doomed);
    ++mChangeCount;
}

void CSnapList::TakeReadPages(const PageVector& pages) {
    for (CPenList* page : pages) RefuseUnfit(page);
    mSnaps.insert(mSnaps.end(), pages.begin(), pages.end());
}

int CSnapList::GetSnapIndex(const CPenList* page) const {
    // Searched from the end to match DeletePages, where the dying page is the last one.
    for (size_t k = mSnaps.size(); k-- > 0;) {
        if (mSnaps[k] == page) return int(k);
    }
    return -1;
}

CPenList* CSnapList::FindNextSnap(const CPenList* page) const {
    const int at = GetSnapIndex(page);
    if (at < 0 || at + 1 >= Count()) return nullptr;
    return mSnaps[size_t(at) + 1];
}

CPenList* CSnapList::FindPreviousSnap(const CPenList* page) const {
    const int at = GetSnapIndex(page);
    // A page not in the list, nullptr included, steps back to the last snapshot; GetNextSnap
    // relies on this to leave the live page.
    if (at < 0) return mSnaps.empty() ? nullptr : mSnaps.back();
    return at == 0 ? nullptr : mSnaps[size_t(at) - 1];
}

bool CSnapList::GetNextSnap(const CPenList* shown, bool shownIsLive, bool forward, CPenList** outPage) const {
    CPenList* next = nullptr;
    if (forward) {
        if (shownIsLive) return false;
        // This is nullptr after the last snapshot, yet the result is still true, so callers must
        // look at outPage. Going back past the first returns false and leaves outPage alone.
        next = FindNextSnap(shown);
    } else {
        next = FindPreviousSnap(shownIsLive ? nullptr : shown);
        if (next == nullptr) return false;
    }
    if (outPage != nullptr) *outPage = next;
    return true;
}

CSnapList::PageVector CSnapList::GetSnapSelection(SInt32 kind, CPenList* livePage, const PageVector& selected) const {
    switch (kind) {
        case kSnapSelection_Selected: {
            // In the document's order, whatever order they were clicked in; pages of no place after.
            PageVector ordered = selected;
            // An unlisted page gets the list's size as its place: with A B C listed, the selection
            // C, X, A comes out as A, C, X.
            const auto place = [this](CPenList* page) {
                return size_t(std::find(mSnaps.begin(), mSnaps.end(), page) - mSnaps.begin());
            };
            std::stable_sort(ordered.begin(), ordered.end(),
                             [&place](CPenList* a, CPenList* b) { return place(a) < place(b); });
            return ordered;
        }
        case kSnapSelection_LivePage:
            ThrowIfNil_(livePage);
            return {livePage};
        case kSnapSelection_All: {
            ThrowIfNil_(livePage);
            PageVector all = mSnaps;
            all.push_back(livePage);
            return all;
        }
        default:
            return {};
    }
}
