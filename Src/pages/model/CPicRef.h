// The counted reference to a shared picture that pages and actions hold.
// Copying a reference shares the picture; it always names a handle, perhaps
// one without a picture.
#pragma once

#include <vector>

#include "CPicHandle.h"
#include "InstanceList.h"

class CPicRef : public CStreamable {
public:
    CPicRef();  // a new handle without a picture
    // Takes over the initial count of a handle that was just made.
    explicit CPicRef(CPicHandle* adopted);
    CPicRef(const CPicRef& other);
    CPicRef& operator=(const CPicRef& other);
    ~CPicRef() override;

    CPicHandle* GetPicHandle() const { return mPicHandle; }
    CPicHandle* operator->() const { return mPicHandle; }

    // Empties the picture for every holder of the handle.
    void InitializeSelf() override;
    void StreamSelf(const CStreamData& data) override;

    static InstanceList<CPicRef> sList;

private:
    CPicHandle* mPicHandle;
};
