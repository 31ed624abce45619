/*
 * Checks that the system credential store says it cannot remember passwords when there is no
 * session bus, and also when a bus runs without a secret service. Each test sets
 * DBUS_SESSION_BUS_ADDRESS through a ScopedEnv before it makes the store.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "CredentialStore.h"
#include "PrivateBus.h"
#include "SecretServiceStore.h"

namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : mName(name) {
        const char* old = std::getenv(name);
        // Unset and empty are different states, so the flag lets the destructor remove a variable
        // that was not there before.
        mHad = old != nullptr;
        if (mHad) mOld = old;
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (mHad) {
            setenv(mName.c_str(), mOld.c_str(), 1);
        } else {
            unsetenv(mName.c_str());
        }
    }

private:
    std::string mName;
    std::string mOld;
    bool mHad = false;
};

}  // namespace

TEST(CredentialStore, WithoutASessionBusNothingIsRemembered) {
    ScopedEnv noBus("DBUS_SESSION_BUS_ADDRESS", nullptr);
    EXPECT_FALSE(SecretServiceStore::IsServiceRunning());
    EXPECT_FALSE(MakeSystemCredentialStore()->CanRemember());
}

TEST(CredentialStore, ABusWithoutASecretServiceRemembersNothing) {
    AppTest::PrivateBus bus;
    if (bus.Address().isEmpty()) GTEST_SKIP() << "dbus-daemon is not available";
    // Declared after the bus, so the old address is back before the bus goes away.
    ScopedEnv address("DBUS_SESSION_BUS_ADDRESS", bus.Address().toStdString().c_str());
    EXPECT_FALSE(SecretServiceStore::IsServiceRunning());
    auto store = MakeSystemCredentialStore();
    EXPECT_FALSE(store->CanRemember());
    EXPECT_FALSE(store->Find("ftp.example.org", "teacher").has_value());
}
