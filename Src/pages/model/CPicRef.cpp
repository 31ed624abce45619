/*
 * Keeps a shared picture alive by holding one count of its CPicHandle from construction to
 * destruction, and passes emptying and streaming on to that handle, so every holder sees the
 * result.
 */
#include "CPicRef.h"

#include <algorithm>

#include "LException.h"
#include "LStream.h"

InstanceList<CPicRef> CPicRef::sList;

CPicRef::CPicRef() : mPicHandle(new CPicHandle()) { sList.Add(this); }

CPicRef::CPicRef(CPicHandle* adopted) : mPicHandle(adopted) {
    ThrowIfNil_(adopted);
    sList.Add(this);
}

CPicRef::CPicRef(const CPicRef& other) : CStreamable(other), mPicHandle(other.mPicHandle) {
    mPicHandle->AddRef();
    sList.Add(this);
}

CPicRef& CPicRef::operator=(const CPicRef& other) {
    CStreamable::operator=(other);
    if (other.mPicHandle != mPicHandle) {
        // The new handle is counted before the old one is released, as that release may delete the
        // old one.
        other.mPicHandle->AddRef();
        mPicHandle->Release();
        mPicHandle = other.mPicHandle;
    }
    return *this;
}

CPicRef::~CPicRef() {
    mPicHandle->Release();
    sList.Remove(this);
}

void CPicRef::InitializeSelf() { mPicHandle->Initialize(); }

void CPicRef::StreamSelf(const CStreamData& data) {
    if (data.mIsReading)
        mPicHandle->StreamIn(*data.mStream, false);
    else
        mPicHandle->StreamOut(*data.mStream, false);
}
