/*
 * Keeps the publishing settings and keeps the FTP password out of the stream. Texts and the folder
 * are subordinates, plain fields go through StreamSelf, and copies are made by streaming. A
 * password found while reading passes through mPasswordSlot to the credential store, if it is to
 * be remembered.
 */
#include "CPublishPrefs.h"

#include "CredentialStore.h"
#include "LHandleStream.h"
#include "MacRoman.h"
#include "SettingsField.h"

using SettingsField::Holds;
using SettingsField::Stream;

CPublishPrefs::CPublishPrefs() {
    AddStreamSubordinate(mHeading, 1);
    AddStreamSubordinate(mFileName, 1);
    AddStreamSubordinate(mFolder, 1);
    AddStreamSubordinate(mURL, 1);
    AddStreamSubordinate(mServer, 4);
    AddStreamSubordinate(mServerPath, 4);
    AddStreamSubordinate(mUserName, 4);
    AddStreamSubordinate(mPasswordSlot, 5);
    InitializeSelf();
}

CPublishPrefs::CPublishPrefs(const CPublishPrefs& other) : CPublishPrefs() { *this = other; }

CPublishPrefs& CPublishPrefs::operator=(const CPublishPrefs& other) {
    // StreamSelf is not const, hence the cast.
    if (this != &other) StreamCopy(const_cast<CPublishPrefs&>(other), *this);
    return *this;
}

void CPublishPrefs::InitializeSelf() {
    mPagesToPublish = 3;
    mQuality = 3;
    mImageSize = 1;
    mFormat = 2;
    mToServer = false;
    mPortrait = false;
    mStoredFlag1 = true;
    mStoredFlag2 = false;
    // The password is no registered subordinate, so it is reset by hand.
    mPassword.InitializeSelf();
    mStoredValue = 5;
    mRememberPassword = false;
}

void CPublishPrefs::StreamSelf(const CStreamData& data) {
    Stream(data, mPagesToPublish);
    Stream(data, mQuality);
    Stream(data, mImageSize);
    Stream(data, mToServer);
    if (Holds(data, 2)) Stream(data, mFormat);
    if (Holds(data, 3)) Stream(data, mPortrait);
    if (Holds(data, 4)) {
        Stream(data, mStoredFlag1);
        Stream(data, mStoredFlag2);
        Stream(data, mStoredValue);
    }
    if (Holds(data, 5)) Stream(data, mRememberPassword);
    // Comes last because it depends on mRememberPassword, read just above. It also counts on the
    // server, user name and slot having been read before this body.
    if (data.mIsReading) AdoptStoredPassword();
}

void CPublishPrefs::AdoptStoredPassword() {
    // An empty slot leaves the credential store's entry as it is.
    if (mPasswordSlot.IsEmpty()) return;
    if (mRememberPassword) {
        GetCredentialStore().Store(MacRoman::ToUtf8(mServer.GetString()), MacRoman::ToUtf8(mUserName.GetString()),
                                   MacRoman::ToUtf8(mPasswordSlot.GetString()));
    }
    // Emptied even when the password was not to be remembered, so the next save does not write it
    // back.
    mPasswordSlot.InitializeSelf();
}
