// The document's ordered list of snapshot pages, which it owns, with every
// operation that changes, searches or steps through it. The list tells its
// owner (the document) what to broadcast and when the document became
// modified, so the order of the messages the views see is fixed here.
#pragma once

#include <vector>

#include "ToolboxTypes.h"

class CPenList;

// What the list needs of the document that holds it.
class ASnapListOwner {
public:
    virtual ~ASnapListOwner() = default;
    // On the document's broadcaster.
    virtual void BroadcastSnapMessage(MessageT message, void* param) = 0;
    // Every change of the list ends here.
    virtual void SnapListModified() = 0;
    // A page added one at a time is followed by the document (title changes and the like).
    virtual void FollowSnapPage(CPenList* page) = 0;
    // The window stops showing a page before it leaves the list.
    virtual void DeselectSnapPage(CPenList* page) = 0;
};

class CSnapList {
public:
    using PageVector = std::vector<CPenList*>;

    explicit CSnapList(ASnapListOwner& owner) : mOwner(owner) {}
    ~CSnapList();  // deletes the pages still in the list
    CSnapList(const CSnapList&) = delete;
    CSnapList& operator=(const CSnapList&) = delete;

    // Before the snapshot at index when 0 <= index < size (the message becomes
    // msg_SnapInserted, followed by msg_SnapListChanged); else appended with the given message.
    void AddSnap(CPenList* page, int index, MessageT message);
    // All pages at min(index, size) taken unsigned (a negative index appends), in their order;
    // with copy the list takes new copies and the caller keeps the originals.
    void AddSnaps(const PageVector& pages, int index, bool copy);
    // Undoes a removal: indices as MakeOrderedGroup gave them, ascending.
    void AddOrderedSnaps(const PageVector& pages, const std::vector<int>& indices);
    // Removed, not deleted; the caller owns the page again.
    void DeleteSnap(CPenList* page);
    void DeleteSnaps(const PageVector& pages);
    // The given snapshots, in document order, end up together before the one that stood at index.
    void MoveSnaps(const PageVector& pages, int index);
    void MoveSnap(CPenList* page, int index);
    // Pages in document order with their positions; foreign and repeated pages are dropped.
    void MakeOrderedGroup(PageVector& ioPages, std::vector<int>& outIndices) const;
    // Deletes every page.
    void DumpSnaps();
    // The pages of a file just read, appended as they stand: no message, no time stamp.
    void TakeReadPages(const PageVector& pages);

    int GetSnapIndex(const CPenList* page) const;
    CPenList* FindNextSnap(const CPenList* page) const;
    // For a page not in the list (the live page) the last snapshot.
    CPenList* FindPreviousSnap(const CPenList* page) const;
    // One step of the navigation order: the snapshots, then the live board (nullptr).
    // false when there is no step that way; outPage may be nullptr.
    bool GetNextSnap(const CPenList* shown, bool shownIsLive, bool forward, CPenList** outPage) const;
    // The pages printing, publishing and mail take for a selection kind; kinds 2 and 3
    // throw err_NilPointer without a live page. Kind 1 gives the selected pages.
    PageVector GetSnapSelection(SInt32 kind, CPenList* livePage, const PageVector& selected) const;

    const PageVector& GetSnaps() const { return mSnaps; }
    SInt32 Count() const { return SInt32(mSnaps.size()); }
    bool IsEmpty() const { return mSnaps.empty(); }
    UInt32 GetChangeCount() const { return mChangeCount; }
    // For changes made to the pages themselves rather than to the list.
    void CountChange() { ++mChangeCount; }

private:
    void Changed();  // change count, msg_SnapListChanged, modified
    void RefuseUnfit(const CPenList* page) const;

    ASnapListOwner& mOwner;
    PageVector mSnaps;
    UInt32 mChangeCount = 0;
};
