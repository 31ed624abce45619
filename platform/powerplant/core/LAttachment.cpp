/*
 * Keeps a host's ordered list of attachments and runs them on a message before the host acts. The
 * list entry and the attachment's owner pointer are set and cleared together, so either side can
 * go first. Ownership is a flag in the host's entry, not in the attachment.
 */
#include "LAttachment.h"

#include <algorithm>

LAttachable* LAttachable::sDefaultAttachable = nullptr;

LAttachment::LAttachment(MessageT inMessage, bool inExecuteHost) : mMessage(inMessage), mExecuteHost(inExecuteHost) {}

LAttachment::~LAttachment() {
    // Leaving the host here keeps a deleted attachment out of its list.
    if (mOwnerHost != nullptr) {
        mOwnerHost->RemoveAttachment(this);
    }
}

bool LAttachment::Execute(MessageT inMessage, void* ioParam) {
    if (mMessage != msg_AnyMessage && mMessage != inMessage) {
        return true;
    }
    ExecuteSelf(inMessage, ioParam);
    // Read after ExecuteSelf, so a change made there counts for this message.
    return mExecuteHost;
}

LAttachable::LAttachable(const LAttachable&) {}

// The target keeps its own attachments; sharing entries could delete one twice.
LAttachable& LAttachable::operator=(const LAttachable&) { return *this; }

LAttachable::~LAttachable() {
    RemoveAllAttachments();
    if (sDefaultAttachable == this) {
        sDefaultAttachable = nullptr;
    }
}

void LAttachable::AddAttachment(LAttachment* inAttachment, LAttachment* inBefore, bool inOwnsAttachment) {
    if (inAttachment == nullptr) {
        return;
    }
    // Done before the search below, as the old host may be this one and the erase would invalidate
    // the position.
    if (LAttachable* oldHost = inAttachment->GetOwnerHost()) {
        oldHost->RemoveAttachment(inAttachment);
    }
    auto where = std::find_if(mAttachments.begin(), mAttachments.end(),
                              [inBefore](const Entry& e) { return inBefore != nullptr && e.attachment == inBefore; });
    mAttachments.insert(where, Entry{inAttachment, inOwnsAttachment});
    inAttachment->SetOwnerHost(this);
}

void LAttachable::RemoveAttachment(LAttachment* inAttachment) {
    auto it = std::find_if(mAttachments.begin(), mAttachments.end(),
                           [inAttachment](const Entry& e) { return e.attachment == inAttachment; });
    if (it == mAttachments.end()) {
        return;
    }
    mAttachments.erase(it);
    inAttachment->SetOwnerHost(nullptr);
}

void LAttachable::RemoveAllAttachments() {
    while (!mAttachments.empty()) {
        Entry entry = mAttachments.front();
        // Unlinked before the delete, so the destructor finds no host to leave. An override must
        // still erase the entry, or this loop never ends.
        RemoveAttachment(entry.attachment);
        if (entry.owned) {
            delete entry.attachment;
        }
    }
}

bool LAttachable::ExecuteAttachments(MessageT inMessage, void* ioParam) {
    // A copy: an attachment may remove or delete itself, or add another, as it runs.
    std::vector<Entry> running = mAttachments;
    bool executeHost = true;
    for (const Entry& entry : running) {
        bool stillHere = std::any_of(mAttachments.begin(), mAttachments.end(),
                                     [&entry](const Entry& e) { return e.attachment == entry.attachment; });
        // Presence is checked before the pointer is used. A refusal does not stop the later
        // attachments from running.
        if (stillHere && !entry.attachment->Execute(inMessage, ioParam)) {
            executeHost = false;
        }
    }
    return executeHost;
}

LAttachment* LAttachable::GetAttachment(SInt32 inIndex) const {
    if (inIndex < 1 || inIndex > SInt32(mAttachments.size())) {
        return nullptr;
    }
    return mAttachments[std::size_t(inIndex - 1)].attachment;
}
