/*
 * Keeps server passwords as items in the desktop's Secret Service through libsecret's synchronous
 * calls. MakeSystemCredentialStore asks the session bus whether the service is there and picks
 * this store or the one that remembers nothing. Store, Find and Remove address an item by the same
 * schema and the same three attributes, so a change to these in one must be made in the others.
 * Each passes its error to Report, which owns it from then on.
 */
#include "SecretServiceStore.h"

#include <libsecret/secret.h>

#include <cstdlib>
#include <memory>

#include "Diagnostics.h"
#include "ProductIdentity.h"

namespace {

// "<application id>.ServerPassword", fixed at the first use.
const SecretSchema* PasswordSchema() {
    // Static because the schema keeps only the pointer from c_str(). The name is matched at lookup
    // too, so under a changed application id the passwords stored before are no longer found.
    static const std::string name = ProductIdentity::Get().mAppID + ".ServerPassword";
    static const SecretSchema schema = {name.c_str(),
                                        SECRET_SCHEMA_NONE,
                                        {{"server", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                         {"user", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                         {"protocol", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                         {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                        0,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr};
    return &schema;
}

struct ErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};
using UniqueError = std::unique_ptr<GError, ErrorFree>;

struct ObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};

// Logs a failure without the password, which never reaches any message.
bool Report(GError* raw, const char* what) {
    // Takes over the error, which may be null: no error means success.
    UniqueError error(raw);
    if (error == nullptr) return true;
    LogDiagnostic(std::string("Secret Service: ") + what + " failed: " + error->message);
    return false;
}

}  // namespace

bool SecretServiceStore::IsServiceRunning() {
    // Without an address GLib would try to start a bus of its own.
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address == nullptr || *address == '\0') return false;
    GError* raw = nullptr;
    std::unique_ptr<GDBusConnection, ObjectUnref> bus(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &raw));
    UniqueError error(raw);
    if (bus == nullptr) return false;
    // GLib wants the error pointer null on entry; the holder above owns whatever it pointed to.
    raw = nullptr;
    // Asks the bus itself who owns the name, so the service is not started by the question. The
    // wait is at most 2000 ms, and a failed call counts as no service.
    GVariant* reply =
        g_dbus_connection_call_sync(bus.get(), "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                    "NameHasOwner", g_variant_new("(s)", "org.freedesktop.secrets"),
                                    G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NO_AUTO_START, 2000, nullptr, &raw);
    UniqueError callError(raw);
    if (reply == nullptr) return false;
    gboolean owned = FALSE;
    g_variant_get(reply, "(b)", &owned);
    g_variant_unref(reply);
    return owned != FALSE;
}

bool SecretServiceStore::Store(const std::string& server, const std::string& user, const std::string& password) {
    GError* error = nullptr;
    // The text keyring tools show to the user; lookups go by the attributes, not by this.
    std::string label = ProductIdentity::Get().mName + ": " + user + "@" + server;
    // An item with the same attributes is replaced. The attribute pairs are variable arguments and
    // need the closing nullptr.
    secret_password_store_sync(PasswordSchema(), SECRET_COLLECTION_DEFAULT, label.c_str(), password.c_str(), nullptr,
                               &error, "server", server.c_str(), "user", user.c_str(), "protocol", "ftp", nullptr);
    return Report(error, "storing a password");
}

std::optional<std::string> SecretServiceStore::Find(const std::string& server, const std::string& user) {
    GError* error = nullptr;
    gchar* found = secret_password_lookup_sync(PasswordSchema(), nullptr, &error, "server", server.c_str(), "user",
                                               user.c_str(), "protocol", "ftp", nullptr);
    // A lookup that matches nothing returns null without an error, so a missing password is not
    // logged but still answers nullopt.
    if (!Report(error, "finding a password") || found == nullptr) return std::nullopt;
    std::string password(found);
    secret_password_free(found);  // wipes the copy
    return password;
}

bool SecretServiceStore::Remove(const std::string& server, const std::string& user) {
    GError* error = nullptr;
    secret_password_clear_sync(PasswordSchema(), nullptr, &error, "server", server.c_str(), "user", user.c_str(),
                               "protocol", "ftp", nullptr);
    // Finding nothing to remove sets no error and so counts as success.
    return Report(error, "removing a password");
}

std::unique_ptr<CredentialStore> MakeSystemCredentialStore() {
    if (SecretServiceStore::IsServiceRunning()) return std::make_unique<SecretServiceStore>();
    return std::make_unique<NoCredentialStore>();
}
