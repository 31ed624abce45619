/*
 * Builds objects from tagged streams and keeps the compiled resources those streams come from.
 * ReadObjects by id copies the bytes out of the store, wraps them in a memory stream and hands
 * that to the tag loop, which has the registrar make each object. The default view and default
 * commander are shared state: the loop switches them at each sub-object list, so that new objects
 * land in the right container. The store fills itself on the first lookup and again when its
 * folder changes.
 */
#include "UReanimator.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

#include "BigEndian.h"
#include "LBroadcaster.h"
#include "LHandleStream.h"
#include "LListener.h"
#include "LStream.h"
#include "LView.h"
#include "ResourceStore.h"

namespace {

constexpr SInt32 tag_ObjectData = SInt32(FourCC("objd"));
constexpr SInt32 tag_BeginSubs = SInt32(FourCC("begs"));
constexpr SInt32 tag_EndSubs = SInt32(FourCC("ends"));
constexpr SInt32 tag_End = SInt32(FourCC("end."));

// One level of nesting: the object whose sub-objects follow, and the defaults outside it.
struct Level {
    SReanimated owner;
    LView* savedView;
    LCommander* savedCommander;
};

// Deletes an object the reader made, by the first of its kinds.
void Discard(const SReanimated& inObject) {
    // An object that is both a pane and a commander fills two fields, so just one branch may run
    // or it would be deleted twice.
    if (inObject.pane != nullptr)
        delete inObject.pane;
    else if (inObject.commander != nullptr)
        delete inObject.commander;
    else if (inObject.attachment != nullptr)
        delete inObject.attachment;
    else
        delete inObject.imp;
}

}  // namespace

SReanimated UReanimator::ReadObjects(LStream& inStream) {
    // first is the result. last is the object that a following 'begs', or an attachment at the top
    // level, refers to. For A, 'begs', B, C, 'ends', 'end.' the list makes A the owner, B and C
    // are made inside it, 'ends' makes A last again, and A is returned.
    SReanimated first, last;
    std::vector<Level> levels;
    std::vector<LPane*> made;
    std::vector<SReanimated> tops;  // the top-level objects: they own whatever is below them
    const UReanimator::StDefaults outer(LView::GetDefaultView(), LCommander::GetDefaultCommander());
    try {
        for (;;) {
            SInt32 tag = 0;
            inStream >> tag;
            if (tag == tag_End) {
                break;
            }
            if (tag == tag_ObjectData) {
                SInt32 length = 0;
                inStream >> length;
                const SInt32 start = inStream.GetMarker();
                // The length covers the 4-byte class id, so 10 bytes of data give 14. It is
                // compared with the bytes remaining, since start + length could overflow on a
                // damaged length.
                if (length < 4 || length > inStream.GetLength() - start) {
                    Throw_(err_BadObjectStream);
                }
                ClassIDT classID = 0;
                inStream >> classID;
                SReanimated object = URegistrar::CreateObject(classID, &inStream);
                if (inStream.GetMarker() > start + length) {
                    Discard(object);
                    Throw_(err_BadObjectStream);  // the class read past its own data
                }
                // A class may leave part of its data unread; the next tag is at start + length
                // regardless.
                inStream.SetMarker(start + length, streamFrom_Start);
                if (object.attachment != nullptr) {
                    // On the object whose list holds it; at the top level, on the object before it.
                    LAttachable* host = !levels.empty() ? static_cast<LAttachable*>(levels.back().owner.pane) : nullptr;
                    if (host == nullptr && !levels.empty()) host = levels.back().owner.commander;
                    if (host == nullptr)
                        host = last.pane != nullptr ? static_cast<LAttachable*>(last.pane) : last.commander;
                    if (host == nullptr) {
                        // Not yet in tops, so the cleanup below would miss it.
                        delete object.attachment;
                        Throw_(err_BadObjectStream);
                    }
                    // An attachment does not become last, so several in a row at the top level all
                    // go on the same object.
                    host->AddAttachment(object.attachment);
                } else if (object.imp != nullptr) {
                    Discard(object);  // a control's implementation is no object of a view
                    Throw_(err_BadObjectStream);
                } else {
                    // Stream order puts a container ahead of its contents, and FinishCreate later
                    // runs in this order.
                    if (object.pane != nullptr) made.push_back(object.pane);
                    // An object in neither a view nor a commander is held by the caller alone, which is
                    // handed the first object only: any later one would belong to nobody.
                    const bool inView = object.pane != nullptr && object.pane->GetSuperView() != nullptr;
                    const bool underCommander =
                        object.commander != nullptr && object.commander->GetSuperCommander() != nullptr;
                    const bool heldByCaller = !object.IsEmpty() && !inView && !underCommander;
                    // Recorded before the check that may throw, so the cleanup also deletes the
                    // object being refused.
                    if (levels.empty() || heldByCaller) tops.push_back(object);
                    if (heldByCaller && !first.IsEmpty()) Throw_(err_BadObjectStream);
                    if (first.IsEmpty()) first = object;
                    last = object;
                }
            } else if (tag == tag_BeginSubs) {
                if (last.IsEmpty()) Throw_(err_BadObjectStream);  // a list of sub-objects with no object
                // The outer defaults are saved before the owner replaces them. An owner that is no
                // view, or no commander, leaves that default as it was.
                levels.push_back(Level{last, LView::GetDefaultView(), LCommander::GetDefaultCommander()});
                if (auto* view = dynamic_cast<LView*>(last.pane)) LView::SetDefaultView(view);
                if (last.commander != nullptr) LCommander::SetDefaultCommander(last.commander);
            } else if (tag == tag_EndSubs) {
                if (levels.empty()) Throw_(err_BadObjectStream);
                LView::SetDefaultView(levels.back().savedView);
                LCommander::SetDefaultCommander(levels.back().savedCommander);
                // The owner counts as the latest object again, so what follows its list refers to
                // it and not to its last sub-object.
                last = levels.back().owner;
                levels.pop_back();
            } else {
                // Only 'objd' carries a length, so there is no way to skip an unknown tag.
                Throw_(err_BadObjectStream);
            }
        }
    } catch (...) {
        // Nothing half-built stays behind.
        for (auto it = tops.rbegin(); it != tops.rend(); ++it) Discard(*it);
        throw;
    }
    // Waits until the whole stream is read, so a pane finishing its setup can already find the
    // others.
    for (LPane* pane : made) {
        pane->FinishCreate();
    }
    return first;
}

SReanimated UReanimator::ReadObjects(ResType inType, ResIDT inID) {
    std::string bytes;
    if (!UViewResources::GetResource(inType, inID, bytes)) {
        Throw_(resNotFound);
    }
    LHandleStream stream;
    stream.WriteBlock(bytes.data(), SInt32(bytes.size()));
    // Writing left the marker at the end; reading has to start from 0.
    stream.SetMarker(0, streamFrom_Start);
    return ReadObjects(stream);
}

void UReanimator::LinkListenerToBroadcasters(LListener* inListener, LView* inContainer, ResIDT inRidLID) {
    std::string bytes;
    // A missing resource, or one too short for its count, links nothing and is no error.
    if (!UViewResources::GetResource(FourCC("RidL"), inRidLID, bytes) || bytes.size() < 2) {
        return;
    }
    const auto* data = reinterpret_cast<const UInt8*>(bytes.data());
    const std::size_t count = BigEndian::Read16(data);
    // Stops at the count or at the last whole id, whichever comes first: with a count of 3 in 10
    // bytes, the ids ending at 6 and 10 are read, and the third would end at 14.
    for (std::size_t i = 0; i < count && 2 + 4 * (i + 1) <= bytes.size(); ++i) {
        const PaneIDT id = PaneIDT(BigEndian::Read32(data + 2 + 4 * i));
        // An id with no pane, or whose pane is no broadcaster, gives null here and is skipped.
        if (auto* broadcaster = dynamic_cast<LBroadcaster*>(inContainer->FindPaneByID(id))) {
            broadcaster->AddListener(inListener);
        }
    }
}

// ---- The compiled resources ----------------------------------------------------------

namespace {

struct ViewStore {
    std::string folder;  // as set
    // The folder the map was filled from, kept apart from the one set because an empty setting
    // follows the resource root.
    std::string loadedFrom;
    bool loaded = false;
    std::map<std::pair<ResType, ResIDT>, std::string> resources;
};

ViewStore& Store() {
    static ViewStore store;
    return store;
}

// A file: repeated [type 4][id 2][length 4][bytes]. A damaged tail is ignored.
void LoadFile(const std::filesystem::path& inPath, ViewStore& ioStore) {
    std::ifstream in(inPath, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto* data = reinterpret_cast<const UInt8*>(bytes.data());
    std::size_t at = 0;
    // 10 is the size of the header: 4 for the type, 2 for the id and 4 for the length.
    while (at + 10 <= bytes.size()) {
        const ResType type = BigEndian::Read32(data + at);
        const ResIDT id = ResIDT(BigEndian::Read16(data + at + 4));
        const UInt32 length = BigEndian::Read32(data + at + 6);
        at += 10;
        // at is within the file here, so the subtraction cannot wrap; at + length might.
        if (length > bytes.size() - at) {
            break;
        }
        // A repeated type and id replaces the earlier bytes. Directory iteration has no fixed
        // order, so pairs should be unique across the files.
        ioStore.resources[{type, id}] = bytes.substr(at, length);
        at += length;
    }
}

}  // namespace

void UViewResources::SetFolder(const std::string& inFolder) {
    Store().folder = inFolder;
    // Only marks the store stale; the files are read at the next GetResource.
    Store().loaded = false;
}

bool UViewResources::GetResource(ResType inType, ResIDT inID, std::string& outBytes) {
    ViewStore& store = Store();
    // Worked out on every call, so a changed resource root is noticed and causes a reload.
    const std::string folder = store.folder.empty() ? ResourceStore::GetRoot() + "/views" : store.folder;
    if (!store.loaded || store.loadedFrom != folder) {
        store.resources.clear();
        // With an error code a missing folder gives an empty loop instead of an exception. The
        // store still counts as loaded, so the folder is not tried again until it changes or
        // SetFolder is called.
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
            if (entry.path().extension() == ".rsrc") {
                LoadFile(entry.path(), store);
            }
        }
        store.loaded = true;
        store.loadedFrom = folder;
    }
    auto it = store.resources.find({inType, inID});
    if (it == store.resources.end()) {
        return false;
    }
    outBytes = it->second;
    return true;
}
