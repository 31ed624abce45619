// A document, clipboard, export service and application that record what the
// snapshot views ask of them, following the document's promised behaviour.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "CPenList.h"
#include "CSnapGroup.h"
#include "LAction.h"
#include "LBroadcaster.h"
#include "LException.h"
#include "LListener.h"
#include "MouseSource.h"
#include "PaneServices.h"
#include "ServingRoot.h"
#include "SnapMessages.h"
#include "SnapServices.h"
#include "ViewMessages.h"

// What a posted action was made for, seen when it runs.
struct SPostedAction {
    // The number the action was made with: the caller's own for plain snap and group actions,
    // otherwise the one fixed by the factory method, such as 12 for a duplicate.
    int index = 0;
    std::vector<CPenList*> pages;
    // Stays -2 for actions made without an insertion place, which keeps them apart from an
    // insertion asked for at -1.
    int insertAt = -2;
};

// Owns its pages and acts on AddSnap by changing its list and broadcasting, while AddSnaps,
// MoveSnaps and the Make methods only leave records. Those records hold bare page pointers, so a
// test must not follow one after its page has been removed.
class FakeSnapDoc : public ASnapDocument {
public:
    FakeSnapDoc() = default;

    // Sets up a page without a broadcast or an entry in added, unlike AddSnap. The document keeps
    // ownership of the returned page.
    CPenList* Append() {
        mPages.push_back(std::make_unique<CPenList>(400, 300));
        return mPages.back().get();
    }
    // Destroys the page as well as unlisting it, and tells no listener. A page that is not in the
    // list changes nothing.
    void Remove(CPenList* page) {
        std::erase_if(mPages, [&](const std::unique_ptr<CPenList>& p) { return p.get() == page; });
    }
    CPenList* At(size_t i) const { return mPages[i].get(); }

    LBroadcaster* GetBroadcaster() override { return &mBroadcaster; }
    LListener* GetListener() override { return &mListener; }
    LBroadcaster* GetReplayBroadcaster() override { return &mReplay; }
    OSType GetPenLineType() const override { return mLineType; }
    std::vector<CPenList*> GetSnaps() const override {
        std::vector<CPenList*> out;
        for (const auto& p : mPages) out.push_back(p.get());
        return out;
    }
    int GetSnapIndex(const CPenList* page) const override {
        for (size_t i = 0; i < mPages.size(); ++i) {
            if (mPages[i].get() == page) return int(i);
        }
        return -1;
    }
    // Takes ownership of the page either way. With three pages, index 2 inserts before the last
    // one, while 3 or -1 appends. The caller's message is sent only on appending; an insertion
    // sends its own two messages instead, after the list has changed, so listeners already find
    // the page in it.
    void AddSnap(CPenList* page, int index, MessageT message) override {
        added.push_back({page, index});
        if (index >= 0 && size_t(index) < mPages.size()) {
            mPages.insert(mPages.begin() + index, std::unique_ptr<CPenList>(page));
            mBroadcaster.BroadcastMessage(msg_SnapInserted, page);
            mBroadcaster.BroadcastMessage(msg_SnapListChanged);
        } else {
            mPages.emplace_back(page);
            mBroadcaster.BroadcastMessage(message, page);
        }
    }
    // The list stays as it was, nothing is broadcast and the pages remain the caller's, even when
    // copy is false.
    void AddSnaps(const std::vector<CPenList*>& pages, int index, bool copy) override {
        addedMany.push_back({pages, index, copy});
    }
    void MoveSnaps(const std::vector<CPenList*>& pages, int index) override { moved.push_back({pages, index}); }
    void DocSetModified(bool modified) override { this->modified = modified; }
    bool CanAddNotes() override { return canAddNotes; }

    LAction* MakeSnapAction(int actionIndex, CPenList* page) override { return Record(actionIndex, {page}); }
    LAction* MakeSnapGroupAction(int actionIndex, CSnapGroup& group) override {
        return Record(actionIndex, group.GetPages());
    }
    LAction* MakeDuplicateSnapGroupAction(CSnapGroup& group, int insertAt) override {
        return Record(12, group.GetPages(), insertAt);
    }
    // Keeps the pages alive in pasted, because the action carries only bare pointers. Another
    // paste replaces pasted and destroys the earlier pages, leaving the pointers of earlier paste
    // records dangling.
    LAction* MakePasteSnapGroupAction(std::vector<std::unique_ptr<CPenList>> pages, int insertAt) override {
        std::vector<CPenList*> raw;
        // The pointers are collected before the move, which empties the vector they are read from.
        for (auto& p : pages) raw.push_back(p.get());
        pasted = std::move(pages);
        return Record(10, raw, insertAt);
    }
    LAction* MakeChangeBackdropAction(CPenList* page, const CPicRef& backdrop) override {
        // A backdrop that holds a picture is recorded as 13, one that holds none as 14.
        return Record(backdrop->HoldsPicture() ? 13 : 14, {page});
    }
    LAction* MakeAddNotesAction(CPenList* page) override { return Record(18, {page}); }

    struct SAdded {
        CPenList* page;
        int index;
    };
    struct SAddedMany {
        std::vector<CPenList*> pages;
        int index;
        bool copy;
    };
    struct SMoved {
        std::vector<CPenList*> pages;
        int index;
    };
    std::vector<SAdded> added;
    std::vector<SAddedMany> addedMany;
    std::vector<SMoved> moved;
    // An action that was made but not run leaves no entry here, so an empty list can also mean
    // that nobody posted it.
    std::vector<SPostedAction> posted;  // in the order they ran
    std::vector<std::unique_ptr<CPenList>> pasted;
    bool modified = false;
    bool canAddNotes = false;
    OSType mLineType = kPenLineMedium;

    struct Heard : LListener {
        void ListenToMessage(MessageT m, void*) override { messages.push_back(m); }
        std::vector<MessageT> messages;
    };
    Heard mListener;
    LBroadcaster mBroadcaster;
    LBroadcaster mReplay;

private:
    // Changes no page when it runs, only appends its description to the document's posted list. It
    // refers to the document directly, so it must not run after the document is gone.
    class RecordedAction : public LAction {
    public:
        // The base class is initialised first, so the index is read before the description is
        // moved into the member.
        RecordedAction(FakeSnapDoc& doc, SPostedAction what)
            : LAction(2102, SInt16(what.index)), mDoc(doc), mWhat(std::move(what)) {}
        // Appends a copy, so an action run twice shows up as two entries.
        void RedoSelf() override { mDoc.posted.push_back(mWhat); }

    private:
        FakeSnapDoc& mDoc;
        SPostedAction mWhat;
    };
    // The document keeps no pointer to the new action; whoever asked for it has to see to its
    // deletion.
    LAction* Record(int index, std::vector<CPenList*> pages, int insertAt = -2) {
        return new RecordedAction(*this, SPostedAction{index, std::move(pages), insertAt});
    }

    // Declared after the broadcasters and therefore destroyed before them, so they still exist
    // while the pages go.
    std::vector<std::unique_ptr<CPenList>> mPages;
};

// Counts the messages of one broadcaster.
struct MessageLog : LListener {
    void ListenToMessage(MessageT m, void*) override { messages.push_back(m); }
    int Count(MessageT m) const { return int(std::count(messages.begin(), messages.end(), m)); }
    std::vector<MessageT> messages;
};

// Its content is just a number: pages says how many blank pages a read yields, and putting data
// leaves that number alone.
class FakeClipboard : public ASnapClipboard {
public:
    bool HasVectorData() override { return pages > 0; }
    // Each call makes new pages that belong to the caller, and reading does not use the clipboard
    // up.
    std::vector<std::unique_ptr<CPenList>> GetGroupVectorData() override {
        std::vector<std::unique_ptr<CPenList>> out;
        for (int i = 0; i < pages; ++i) out.push_back(std::make_unique<CPenList>(200, 100));
        return out;
    }
    // Adds up over calls: putting 2 pages and then 3 gives 5.
    void PutVectorData(const std::vector<CPenList*>& inPages) override { putPages += int(inPages.size()); }
    int pages = 0;
    int putPages = 0;
};

class FakeApplication : public ASnapApplication {
public:
    void MakeASound(SInt32 sound) override { sounds.push_back(sound); }
    void Beep() override { ++beeps; }
    LBroadcaster* GetBroadcaster() override { return &broadcaster; }
    SInt32 GetBoardStatus() const override { return status; }
    SInt32 GetPenKind() override { return penKind; }
    bool IsProjectorModeOn() const override { return projectorOn; }
    // Without a board manager it throws before counting, so wakeUps holds successful calls only.
    void WakeUpBoards() override {
        if (!haveBoardManager) throw LException(err_NilPointer);
        ++wakeUps;
    }
    // An empty tempFolder stands for having none: the answer is false and outFolder is left
    // untouched.
    bool GetTempFolder(std::filesystem::path& outFolder) override {
        if (tempFolder.empty()) return false;
        outFolder = tempFolder;
        return true;
    }
    std::vector<SInt32> sounds;
    int beeps = 0;
    int wakeUps = 0;
    bool haveBoardManager = true;
    SInt32 status = 0;
    SInt32 penKind = msg_BlackPen;
    bool projectorOn = false;
    std::filesystem::path tempFolder;
    LBroadcaster broadcaster;
};

// The export service: records drags, exports and imports.
class FakeExport : public ASnapExport {
public:
    // Answers that the drag was handled, and reports the drop on the trash that the test chose
    // beforehand in toTrash.
    bool HandleDrag(LPane* source, const SMouseDownEvent&, CSnapGroup* group, bool* outToTrash) override {
        drags.push_back({source, group});
        *outToTrash = toTrash;
        return true;
    }
    bool HandlePageDrag(LPane* source, const SMouseDownEvent&, CBoardImage* renderer, const Rect& outline,
                        bool* outToTrash) override {
        pageDrags.push_back({source, renderer, outline});
        *outToTrash = toTrash;
        return true;
    }
    void ExportImage(LCommander*, CPenList* page) override { exported.push_back(page); }
    // Replaces the list where ExportImage appends to it: exporting a, then b and c together,
    // leaves only b and c.
    void ExportImages(LCommander*, const std::vector<CPenList*>& pages) override { exported = pages; }
    bool ImportImage(LCommander*, PicHandle*) override { return false; }
    // The file is noted even when the import fails for want of a picture.
    bool ImportImage(LCommander*, const std::filesystem::path& file, PicHandle* outPicture) override {
        imported.push_back(file);
        if (importedPicture == nullptr) return false;
        *outPicture = importedPicture;
        // Cleared on handing over, so the picture goes to one caller only and a further import
        // fails until the test sets another.
        importedPicture = nullptr;
        return true;
    }
    struct Drag {
        LPane* source;
        CSnapGroup* group;
    };
    struct PageDrag {
        LPane* source;
        CBoardImage* renderer;
        Rect outline;
    };
    std::vector<Drag> drags;
    std::vector<PageDrag> pageDrags;
    std::vector<CPenList*> exported;
    bool toTrash = false;
    std::vector<std::filesystem::path> imported;
    PicHandle importedPicture = nullptr;  // handed over by the next file import
};

// A key press of one character, no modifiers.
inline EventRecord Key(UInt8 c) {
    EventRecord e;
    e.what = keyDown;
    // Only the character in the low byte is set; the key code bits above it stay 0, so code that
    // looks at the key code cannot tell keys apart.
    e.message = c;
    return e;
}

// A path for the mouse: each StillDown is true while points remain, and each
// read takes the next point; after the last the mouse rests there.
struct ScriptedMouse : AMouseSource {
    // Does not advance the path, so a tracking loop ends only if it also reads the mouse.
    bool StillDown() override { return next < path.size(); }
    // With points A and B, the reads give A, B, B and so on, and StillDown turns false once B is
    // taken. An empty path gives rest from the start.
    Point GetGlobalMouse() override { return next < path.size() ? path[next++] : (path.empty() ? rest : path.back()); }
    std::vector<Point> path;
    size_t next = 0;
    Point rest{0, 0};
};

// The clipboard and application a test hands the windows it makes, and the document their panes find.
struct SnapFakes {
    explicit SnapFakes(FakeSnapDoc* doc) : mDoc(doc) {}
    // The services get pointers to this object's members, so it must outlive their use.
    void HandTo(SPaneServices& services) {
        // The document pointer is copied into the function, which answers it for whichever pane
        // asks; null means that panes find no document.
        services.mFindDocument = [doc = mDoc](LPane*) -> ASnapDocument* { return doc; };
        services.mClipboard = &clipboard;
        services.mApplication = &application;
    }
    FakeClipboard clipboard;
    FakeApplication application;
    FakeSnapDoc* mDoc;
};
