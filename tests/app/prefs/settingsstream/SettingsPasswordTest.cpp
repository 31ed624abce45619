/*
 * Checks that a publishing password never ends up in the settings stream. Reading an old record
 * that still has one hands it to the credential store if it is to be remembered and drops it
 * otherwise, and a password typed in this run stays in memory only. The tests build such records
 * by hand, install a store of their own and look into the password slot of what is written back.
 * The installed store and the notice are shared by the whole program, so each test puts the
 * previous ones back.
 */
#include <gtest/gtest.h>

#include <map>

#include "CCorvaneSettings.h"
#include "CredentialStore.h"
#include "SettingsBytes.h"

namespace {

// Installs itself as the credential store for as long as it lives. Declared first in a test, it
// outlives the records that use it.
class FakeStore : public CredentialStore {
public:
    // Members are built in the order of their declaration, and mEntries comes before mPrevious, so
    // the map is ready by the time the store is installed.
    FakeStore() : mPrevious(SetCredentialStore(this)) {}
    ~FakeStore() override { SetCredentialStore(mPrevious); }

    bool CanRemember() override { return true; }
    bool Store(const std::string& server, const std::string& user, const std::string& password) override {
        mEntries[{server, user}] = password;
        return true;
    }
    std::optional<std::string> Find(const std::string& server, const std::string& user) override {
        auto found = mEntries.find({server, user});
        if (found == mEntries.end()) return std::nullopt;
        return found->second;
    }
    // Removing an entry that is not there also counts as success.
    bool Remove(const std::string& server, const std::string& user) override {
        mEntries.erase({server, user});
        return true;
    }

    std::map<std::pair<std::string, std::string>, std::string> mEntries;

private:
    CredentialStore* mPrevious;
};

// A version 5 publishing record whose password slot holds a text.
Bytes PublishWithPassword(const std::string& password, bool remember) {
    ByteWriter w;
    w.I32(5).Text("").Text("").NoFile().Text("ftp://teacher@ftp.example.org/www");
    w.Text("ftp.example.org").Text("www").Text("teacher").Text(password);
    w.I32(3).I32(3).I32(1).Bool(true).I32(1).Bool(false).Bool(true).Bool(false).I32(5).Bool(remember);
    return w.Get();
}

// The password slot is the eighth subordinate: after the version word and
// seven texts and file references.
std::string PasswordSlot(const Bytes& record) {
    size_t at = 4;
    for (int i = 0; i < 7; ++i) {
        // Each entry is a version word, a length word and that many bytes. An empty one moves the
        // offset on by 8, and "ftp.example.org" with its 15 characters by 23.
        const SInt32 count = SInt32(UInt32(record[at + 4]) << 24 | UInt32(record[at + 5]) << 16 |
                                    UInt32(record[at + 6]) << 8 | UInt32(record[at + 7]));
        at += 8 + size_t(count);
    }
    // The low byte of the length is enough for the short passwords used here.
    const size_t count = size_t(record[at + 7]);
    return std::string(record.begin() + long(at + 8), record.begin() + long(at + 8 + count));
}

}  // namespace

TEST(SettingsPassword, StoredPasswordMovesToTheCredentialStoreWhenRemembered) {
    FakeStore store;
    CPublishPrefs publish;
    ReadBytes(publish, PublishWithPassword("s3cret", true));
    EXPECT_EQ(store.Find("ftp.example.org", "teacher"), std::optional<std::string>("s3cret"));
    // The move empties the field in memory too, so the password is left only in the store.
    EXPECT_TRUE(publish.mPassword.IsEmpty());
    EXPECT_EQ(PasswordSlot(StreamBytes(publish)), "");
}

TEST(SettingsPassword, StoredPasswordIsDroppedWhenNotRemembered) {
    FakeStore store;
    CPublishPrefs publish;
    // The same record with the flag off: nothing may reach the store, and the password is still
    // gone from the stream.
    ReadBytes(publish, PublishWithPassword("s3cret", false));
    EXPECT_TRUE(store.mEntries.empty());
    EXPECT_EQ(PasswordSlot(StreamBytes(publish)), "");
}

TEST(SettingsPassword, TypedPasswordIsNeverWrittenNorCopied) {
    FakeStore store;
    CCorvaneSettings settings;
    settings.mPublish.mServer = CString("ftp.example.org");
    settings.mPublish.mPassword = CString("typed");
    settings.mPublish.mRememberPassword = true;
    // The remember flag is on, yet writing neither puts the password into the stream nor hands it
    // to the store, which is still empty at the end of the test.
    const Bytes bytes = StreamBytes(settings);
    const std::string asText(bytes.begin(), bytes.end());
    EXPECT_EQ(asText.find("typed"), std::string::npos);
    EXPECT_EQ(settings.mPublish.mPassword.GetString(), "typed");  // kept for this run

    CCorvaneSettings copy(settings);
    EXPECT_TRUE(copy.mPublish.mPassword.IsEmpty());
    EXPECT_EQ(copy.mPublish.mServer.GetString(), "ftp.example.org");
    // Assignment is checked apart from the copy constructor, since both must leave the password
    // out while the other fields come across.
    CPublishPrefs assigned;
    assigned = settings.mPublish;
    EXPECT_TRUE(assigned.mPassword.IsEmpty());
    EXPECT_TRUE(assigned.mRememberPassword);
    EXPECT_TRUE(store.mEntries.empty());
}

TEST(SettingsPassword, StoreWithoutSecretServiceRemembersNothingAndTellsOnce) {
    // The notice is given only once, so an earlier test may have used it up; resetting it makes
    // the count independent of the order of the tests.
    ResetCredentialUnavailableNotice();
    int told = 0;
    auto previous = SetCredentialUnavailableNotice([&] { ++told; });
    NoCredentialStore none;
    CredentialStore* before = SetCredentialStore(&none);
    CPublishPrefs first;
    ReadBytes(first, PublishWithPassword("one", true));
    CPublishPrefs second;
    ReadBytes(second, PublishWithPassword("two", true));
    // Two records with passwords were read, but the user is told only the first time.
    EXPECT_EQ(told, 1);
    EXPECT_FALSE(none.Find("ftp.example.org", "teacher").has_value());
    // The password is dropped even though no store could take it.
    EXPECT_TRUE(first.mPassword.IsEmpty());
    SetCredentialStore(before);
    // The notice refers to the local counter, so it must be replaced before the test returns.
    SetCredentialUnavailableNotice(previous);
}
