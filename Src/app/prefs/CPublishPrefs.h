// Publishing pages as HTML or a PDF, to a folder or to an FTP server. The
// FTP password is held for the run only: the file stores an empty text in
// its place, and a remembered password lives in the credential store.
#pragma once

#include "CFSSpec.h"
#include "CStreamable.h"
#include "CString.h"

class CPublishPrefs : public CStreamable {
public:
    CPublishPrefs();
    CPublishPrefs(const CPublishPrefs& other);
    // Copies through a stream, so the copy never holds the password.
    CPublishPrefs& operator=(const CPublishPrefs& other);

    SInt32 CurrentVersion() override { return 5; }
    void InitializeSelf() override;
    void StreamSelf(const CStreamData& data) override;

    SInt32 mPagesToPublish;
    SInt32 mQuality;
    SInt32 mImageSize;
    SInt32 mFormat;  // 1 HTML, 2 PDF
    CString mHeading;
    CString mFileName;
    CFSSpec mFolder;
    CString mURL;
    bool mToServer;
    bool mPortrait;
    bool mStoredFlag1;
    bool mStoredFlag2;
    CString mServer;
    CString mUserName;
    CString mServerPath;
    CString mPassword;  // never streamed
    SInt32 mStoredValue;
    bool mRememberPassword;

private:
    // Hands a password found in an older file to the credential store.
    void AdoptStoredPassword();

    // Takes the password's place in the stream: written empty, and what a
    // file holds there is moved out once the body is read.
    CString mPasswordSlot;
};
