// Attachments: small objects hung on a host (a pane, the application, an
// event dispatcher) that run before the host acts on a message and may tell
// it not to act. A host deletes the attachments it owns when it goes.
#pragma once

#include <vector>

#include "FrameworkMessages.h"

class LAttachable;

class LAttachment {
public:
    explicit LAttachment(MessageT inMessage = msg_AnyMessage, bool inExecuteHost = true);
    virtual ~LAttachment();  // leaves its host
    LAttachment(const LAttachment&) = delete;
    LAttachment& operator=(const LAttachment&) = delete;

    // Runs ExecuteSelf when the message is ours; answers whether the host goes on.
    virtual bool Execute(MessageT inMessage, void* ioParam);

    MessageT GetMessage() const { return mMessage; }
    void SetMessage(MessageT inMessage) { mMessage = inMessage; }
    bool GetExecuteHost() const { return mExecuteHost; }
    void SetExecuteHost(bool inExecuteHost) { mExecuteHost = inExecuteHost; }
    LAttachable* GetOwnerHost() const { return mOwnerHost; }
    virtual void SetOwnerHost(LAttachable* inHost) { mOwnerHost = inHost; }

protected:
    virtual void ExecuteSelf(MessageT inMessage, void* ioParam) = 0;

private:
    MessageT mMessage;
    bool mExecuteHost;
    LAttachable* mOwnerHost = nullptr;
};

class LAttachable {
public:
    LAttachable() = default;
    LAttachable(const LAttachable&);  // a copy has no attachments
    LAttachable& operator=(const LAttachable&);
    virtual ~LAttachable();

    // Inserted before inBefore (nullptr: at the end). With inOwnsAttachment the host deletes it.
    virtual void AddAttachment(LAttachment* inAttachment, LAttachment* inBefore = nullptr,
                               bool inOwnsAttachment = true);
    virtual void RemoveAttachment(LAttachment* inAttachment);  // does not delete it
    void RemoveAllAttachments();                               // deletes the owned ones

    // Runs every attachment in order; false when one of them said the host must not act.
    bool ExecuteAttachments(MessageT inMessage, void* ioParam);

    SInt32 CountAttachments() const { return SInt32(mAttachments.size()); }
    LAttachment* GetAttachment(SInt32 inIndex) const;  // 1-based; nullptr out of range

    // The first attachment of type T, as the list's colour source is found.
    template <class T>
    T* FindAttachment() const {
        for (const Entry& entry : mAttachments) {
            if (auto* found = dynamic_cast<T*>(entry.attachment)) {
                return found;
            }
        }
        return nullptr;
    }

    static LAttachable* GetDefaultAttachable() { return sDefaultAttachable; }
    static void SetDefaultAttachable(LAttachable* inHost) { sDefaultAttachable = inHost; }

private:
    struct Entry {
        LAttachment* attachment;
        bool owned;
    };
    std::vector<Entry> mAttachments;
    static LAttachable* sDefaultAttachable;
};
