/*
 * Keeps login passwords in the desktop's Secret Service and reports failures as text for the user.
 * Storing, looking up and clearing build the same two attributes, profile and user, under one
 * shared schema, so an item stored by one call is found by the others. Each of these three blocks
 * its caller while a Deadline on the stack runs a second thread that cancels the call once the
 * bound has passed. The availability check talks to the session bus directly instead, with a bound
 * on each query.
 */
#include "settings/Keyring.h"

#include <libsecret/secret.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "win32/Text.h"

namespace {

using tovisk::win32::FromUtf8;
using tovisk::win32::ToUtf8;

// Built once, on first use, and handed out by reference. The schema name and the attribute names
// are part of how an item is matched, so changing them leaves passwords already stored out of
// reach.
const SecretSchema& Schema() {
    static const SecretSchema schema = [] {
        SecretSchema made{};
        made.name = "org.tovisk.Login";
        made.flags = SECRET_SCHEMA_NONE;
        made.attributes[0] = {"profile", SECRET_SCHEMA_ATTRIBUTE_STRING};
        made.attributes[1] = {"user", SECRET_SCHEMA_ATTRIBUTE_STRING};
        // The null name ends the attribute list.
        made.attributes[2] = {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING};
        return made;
    }();
    return schema;
}

// Cancels the call it guards when the call takes longer than the bound (a keyring waiting for a
// prompt nobody answers, a bus that does not reply).
class Deadline {
public:
    Deadline() : m_cancellable(g_cancellable_new()), m_watch([this] { Watch(); }) {}
    ~Deadline() {
        {
            // Set under the mutex, so that the watch cannot check the flag, miss the notification
            // and then sleep out the whole bound.
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_done = true;
        }
        m_wake.notify_one();
        // The watch may be cancelling at this very moment, so the cancellable is released only
        // after the join.
        m_watch.join();
        g_object_unref(m_cancellable);
    }
    Deadline(const Deadline&) = delete;
    Deadline& operator=(const Deadline&) = delete;

    GCancellable* Cancellable() const { return m_cancellable; }

private:
    void Watch() {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The predicate covers a call that finishes before this thread starts waiting: m_done is
        // then already true and nothing is cancelled. False comes back only when the bound passes
        // with the call still running.
        if (!m_wake.wait_for(lock, std::chrono::milliseconds(kKeyringTimeoutMs), [this] { return m_done; })) {
            g_cancellable_cancel(m_cancellable);
        }
    }

    GCancellable* m_cancellable;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_done = false;
    // Declared last because members are initialised in order: the thread uses the mutex, the
    // condition and the flag as soon as it starts.
    std::thread m_watch;
};

// Takes ownership of the error and frees it; `otherwise` is the text when a call failed without
// setting one.
std::wstring TakeError(GError* error, const wchar_t* otherwise) {
    if (error == nullptr) {
        return otherwise;
    }
    std::wstring text = FromUtf8(error->message);
    g_error_free(error);
    return text;
}

}  // namespace

bool KeyringAvailable(std::wstring& why) {
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (bus == nullptr) {
        why = L"No desktop session bus: " + TakeError(error, L"none found");
        return false;
    }
    // The Secret Service's name is owned by a running keyring, or activatable by the bus.
    bool found = false;
    // A running keyring settles it with the first query; the second finds one that the bus would
    // start on demand. Each has its own bound, so two silent queries take up to 10 seconds.
    for (const char* method : {"NameHasOwner", "ListActivatableNames"}) {
        GVariant* parameters = std::strcmp(method, "NameHasOwner") == 0
                                   ? g_variant_new("(s)", "org.freedesktop.secrets")
                                   : nullptr;
        GVariant* reply = g_dbus_connection_call_sync(
            bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", method, parameters,
            nullptr, G_DBUS_CALL_FLAGS_NONE, kKeyringTimeoutMs, nullptr, nullptr);
        // A query that fails counts as a no, and the next one is still tried.
        if (reply == nullptr) {
            continue;
        }
        if (std::strcmp(method, "NameHasOwner") == 0) {
            gboolean owned = FALSE;
            g_variant_get(reply, "(b)", &owned);
            found = owned != FALSE;
        } else {
            GVariantIter* names = nullptr;
            g_variant_get(reply, "(as)", &names);
            const gchar* name = nullptr;
            // "&s" lends a pointer into the reply instead of copying the name, so the reply must
            // outlive this loop.
            while (!found && g_variant_iter_next(names, "&s", &name)) {
                found = std::strcmp(name, "org.freedesktop.secrets") == 0;
            }
            g_variant_iter_free(names);
        }
        g_variant_unref(reply);
        if (found) {
            break;
        }
    }
    g_object_unref(bus);
    if (!found) {
        why = L"No keyring (Secret Service) runs in this desktop session";
    }
    return found;
}

bool StorePassword(const std::wstring& profile, const std::wstring& userName, const std::wstring& password,
                   std::wstring& why) {
    const std::string profileText = ToUtf8(profile);
    const std::string userText = ToUtf8(userName);
    std::string secret = ToUtf8(password);
    const std::string label = "Tovisk login " + userText + " on " + profileText;
    GError* error = nullptr;
    gboolean stored = FALSE;
    {
        // The inner block ends the watch before the result is read. A cancelled call returns like
        // any failed one, with the error set.
        const Deadline deadline;
        // An item with the same profile and user is replaced, so a changed password leaves no
        // second entry.
        stored = secret_password_store_sync(&Schema(), SECRET_COLLECTION_DEFAULT, label.c_str(),
                                            secret.c_str(), deadline.Cancellable(), &error, "profile",
                                            profileText.c_str(), "user", userText.c_str(), nullptr);
    }
    // The copy goes as soon as the keyring has it.
    std::fill(secret.begin(), secret.end(), '\0');
    if (stored == FALSE) {
        why = TakeError(error, L"the keyring did not take the password");
        return false;
    }
    return true;
}

bool LookUpPassword(const std::wstring& profile, const std::wstring& userName, std::wstring& password,
                    std::wstring& why) {
    const std::string profileText = ToUtf8(profile);
    const std::string userText = ToUtf8(userName);
    GError* error = nullptr;
    gchar* secret = nullptr;
    {
        const Deadline deadline;
        secret = secret_password_lookup_sync(&Schema(), deadline.Cancellable(), &error, "profile",
                                             profileText.c_str(), "user", userText.c_str(), nullptr);
    }
    // Null without an error means that no item matched: `why` becomes empty, which lets the caller
    // tell a missing password from a keyring that could not be asked.
    if (secret == nullptr) {
        why = TakeError(error, L"");
        return false;
    }
    password = FromUtf8(secret);
    // libsecret wipes the memory it hands back as it frees it.
    secret_password_free(secret);
    return true;
}

bool ForgetPassword(const std::wstring& profile, const std::wstring& userName, std::wstring& why) {
    const std::string profileText = ToUtf8(profile);
    const std::string userText = ToUtf8(userName);
    GError* error = nullptr;
    {
        const Deadline deadline;
        secret_password_clear_sync(&Schema(), deadline.Cancellable(), &error, "profile", profileText.c_str(),
                                   "user", userText.c_str(), nullptr);
    }
    // The call's own result is also false when nothing matched, so only the error tells a failure.
    if (error != nullptr) {
        why = TakeError(error, L"");
        return false;
    }
    return true;
}
