/*
 * Loads the JSON texts into maps at the first lookup that needs them; resources with files of
 * their own are read when asked for. One Store holds it all behind one mutex, and the lookups that
 * need the texts call EnsureLoaded under that lock. GetResource makes a handle from a text or a
 * file, records it in handedOut and gives the same one again until ReleaseResource. SetRoot
 * empties the maps, so the next lookup reads the new folder.
 */
#include "ResourceStore.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <vector>

#include "Diagnostics.h"
#include "MacRoman.h"
#include "ProductIdentity.h"
#include "TextUtils.h"

namespace fs = std::filesystem;

namespace {

// The mutex guards the other fields. LoadFile, EnsureLoaded and ResourceBytes expect their caller
// to hold it and must not lock it again: a std::mutex cannot be taken twice by one thread.
struct Store {
    std::mutex mutex;
    std::string root;  // as set; empty = search from the executable
    bool loaded = false;
    std::map<ResIDT, std::vector<std::string>> lists;
    std::map<std::pair<ResType, ResIDT>, std::string> strings;
    std::map<ResIDT, SAlertTemplate> alerts;
    std::map<std::pair<ResType, ResIDT>, std::string> definedIn;  // the file of each text resource
    std::map<std::pair<ResType, ResIDT>, Handle> handedOut;       // until released
    std::vector<Handle> retired;  // handed out before the root changed; still the holders'
};

// Kept per thread, so a lookup on another thread cannot change what ResError answers here.
// GetResource sets it on each way out, GetIndResource for an index out of range.
thread_local OSErr tResError = noErr;

// Never destroyed: resource handles may be held until the very end.
Store& TheStore() {
    static Store* store = new Store;
    return *store;
}

std::string ExecutableFolder() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

// Beside the program, or in a folder above it (the build tree keeps the
// programs in subfolders and the resources at its top).
std::string DefaultRoot() {
    // An empty folder, when the link could not be read, skips the loop and gives an empty root.
    fs::path folder = ExecutableFolder();
    for (int depth = 0; depth < 8 && !folder.empty(); ++depth) {
        for (const fs::path& candidate :
             {folder / "Resources", folder / "share" / ProductIdentity::Get().mKey / "Resources"}) {
            std::error_code ec;
            // A folder counts as the root when it holds strings/; another folder that happens to
            // be called Resources is passed over.
            if (fs::is_directory(candidate / "strings", ec)) return candidate.string();
        }
        // The parent of "/" is "/" again, so the climb has to end here.
        if (folder == folder.root_path()) break;
        folder = folder.parent_path();
    }
    return {};
}

// stoi throws when there is no number or it overflows int, but stops quietly at a foreign
// character. Comparing used with the length catches that: "12a" uses 2 of 3 characters and is
// refused. The range check keeps the cast to 16 bits from wrapping, so 32768 is refused and does
// not become -32768.
bool ParseID(const std::string& key, ResIDT& out) {
    try {
        size_t used = 0;
        int value = std::stoi(key, &used);
        if (used != key.size() || value < -32768 || value > 32767) return false;
        out = ResIDT(value);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

ResType TypeOf(const std::string& key) {
    char code[5] = {' ', ' ', ' ', ' ', 0};
    for (size_t i = 0; i < 4 && i < key.size(); ++i) code[i] = key[i];
    return FourCC(code);
}

// An alert without buttons of its own gets one that answers 1.
bool ReadAlert(const nlohmann::json& value, SAlertTemplate& out) {
    // On false, out may be partly filled; LoadFile stores the alert after true alone.
    if (!value.is_object()) return false;
    const auto text = value.find("text");
    const auto informative = value.find("informative");
    const auto buttons = value.find("buttons");
    if (text == value.end() || !text->is_string()) return false;
    if (informative != value.end() && !informative->is_string()) return false;
    if (buttons != value.end() && !buttons->is_array()) return false;
    out.text = MacRoman::FromUtf8(text->get<std::string>());
    if (informative != value.end()) out.informative = MacRoman::FromUtf8(informative->get<std::string>());
    if (buttons != value.end()) {
        for (const auto& button : *buttons) {
            if (!button.is_string() || button.get<std::string>().empty()) return false;
            out.buttons.push_back(MacRoman::FromUtf8(button.get<std::string>()));
        }
    }
    if (out.buttons.empty()) out.buttons.push_back("OK");
    // Checked once the button list is final, the added "OK" included: with two buttons 1 and 2
    // pass and 3 fails, and with none given 1 alone passes.
    if (const auto defaultItem = value.find("default"); defaultItem != value.end()) {
        if (!defaultItem->is_number_integer() || defaultItem->get<long long>() < 1 ||
            defaultItem->get<long long>() > static_cast<long long>(out.buttons.size()))
            return false;
        out.defaultItem = SInt16(defaultItem->get<long long>());
    }
    return true;
}

void LoadFile(Store& store, const fs::path& file) {
    std::ifstream in(file);
    // With false as the last argument a syntax error gives a discarded value and no exception. A
    // file that cannot be opened reads as empty input and ends the same way.
    nlohmann::json document = nlohmann::json::parse(in, nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        LogDiagnostic("resource file not read (not a JSON object): " + file.string());
        return;
    }
    for (const auto& [typeKey, entries] : document.items()) {
        if (!entries.is_object() || typeKey.size() != 4) continue;
        ResType type = TypeOf(typeKey);
        for (const auto& [idKey, value] : entries.items()) {
            ResIDT id = 0;
            if (!ParseID(idKey, id)) {
                LogDiagnostic("resource id not a 16-bit number: " + typeKey + " " + idKey + " in " + file.string());
                continue;
            }
            // Two resources of one id would have the later file's stand for both.
            const auto [first, isNew] = store.definedIn.emplace(std::pair{type, id}, file.filename().string());
            // emplace leaves an existing entry as it is, so a third definition is still reported
            // against the first file.
            if (!isNew)
                LogDiagnostic("resource defined twice: " + typeKey + " " + idKey + " in " + first->second + " and " +
                              file.filename().string() + "; the later one is used");
            if (type == FourCC("STR#") && value.is_array()) {
                std::vector<std::string> items;
                // An item that is no string keeps its place as an empty one; dropping it would
                // shift the index of the items after it.
                for (const auto& item : value)
                    items.push_back(item.is_string() ? MacRoman::FromUtf8(item.get<std::string>()) : std::string());
                store.lists[id] = std::move(items);
            } else if (type == FourCC("ALRT")) {
                SAlertTemplate alert;
                if (ReadAlert(value, alert)) {
                    store.alerts[id] = std::move(alert);
                } else {
                    LogDiagnostic(
                        "alert template not read (needs a text, buttons as texts, and a default that is one of them): "
                        "ALRT " +
                        idKey + " in " + file.string());
                }
            } else if (value.is_string()) {
                store.strings[{type, id}] = MacRoman::FromUtf8(value.get<std::string>());
            }
        }
    }
}

void EnsureLoaded(Store& store) {
    if (store.loaded) return;
    // Set before reading, so a missing folder is tried once and not again at each lookup, until
    // SetRoot clears the flag.
    store.loaded = true;
    std::string root = store.root.empty() ? DefaultRoot() : store.root;
    std::error_code ec;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(fs::path(root) / "strings", ec)) {
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    }
    // Directory order is unspecified. Sorting settles which file wins when two define the same id:
    // b.json is loaded after a.json and replaces its text.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) LoadFile(store, file);
}

}  // namespace

namespace ResourceStore {

void SetRoot(const std::string& folder) {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    store.root = folder;
    store.loaded = false;
    store.lists.clear();
    store.strings.clear();
    store.alerts.clear();
    store.definedIn.clear();
    // Handles already handed out stay valid for whoever holds them.
    for (const auto& entry : store.handedOut) store.retired.push_back(entry.second);
    // With the old entries gone, GetResource makes new handles from the new root, while retired
    // still lets ReleaseResource dispose of the old ones.
    store.handedOut.clear();
}

std::string GetRoot() {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    return store.root.empty() ? DefaultRoot() : store.root;
}

std::string GetIndString(ResIDT listID, SInt16 index) {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    EnsureLoaded(store);
    auto it = store.lists.find(listID);
    // Indexes count from 1: in a list of three, 3 reads element 2, and 0 or 4 gives an empty
    // string.
    if (it == store.lists.end() || index < 1 || size_t(index) > it->second.size()) return {};
    return it->second[size_t(index) - 1];
}

std::string GetIndText(ResIDT listID, SInt16 index, const std::string& inFirst, const std::string& inSecond) {
    std::string text = MacRoman::ToUtf8(GetIndString(listID, index));
    // Each mark is replaced at its first place alone. ^0 goes first, so ^1 is looked for in a text
    // that already holds inFirst.
    for (const auto& [mark, value] : {std::pair{"^0", &inFirst}, std::pair{"^1", &inSecond}}) {
        if (const size_t at = text.find(mark); at != std::string::npos) text.replace(at, 2, *value);
    }
    return text;
}

SInt16 CountIndStrings(ResIDT listID) {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    EnsureLoaded(store);
    auto it = store.lists.find(listID);
    // Capped so that a longer list does not turn negative in 16 bits.
    return it == store.lists.end() ? 0 : SInt16(std::min<size_t>(it->second.size(), 32767));
}

bool GetStringResource(ResType type, ResIDT id, std::string& outText) {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    EnsureLoaded(store);
    // Searches the JSON texts and not the resource files; outText stays as it was when nothing is
    // found.
    auto it = store.strings.find({type, id});
    if (it == store.strings.end()) return false;
    outText = it->second;
    return true;
}

bool GetAlertTemplate(ResIDT id, SAlertTemplate& outAlert) {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    EnsureLoaded(store);
    auto it = store.alerts.find(id);
    if (it == store.alerts.end()) return false;
    outAlert = it->second;
    return true;
}

}  // namespace ResourceStore

void GetIndString(Str255 outString, ResIDT listID, SInt16 index) {
    PString::Assign(outString, ResourceStore::GetIndString(listID, index));
}

namespace {

std::string TypeFolderName(ResType type) {
    std::string name;
    // Goes from the highest byte down, so 'snd ' gives "snd_".
    for (int shift = 24; shift >= 0; shift -= 8) {
        char c = char((type >> shift) & 0xFF);
        name += c == ' ' ? '_' : c;
    }
    return name;
}

// id -> file, for the file resources of one type.
std::map<ResIDT, fs::path> ResourceFiles(const std::string& root, ResType type) {
    std::map<ResIDT, fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(fs::path(root) / TypeFolderName(type), ec)) {
        ResIDT id = 0;
        // The whole stem must be an id, so "7.wav" counts and "7b.wav" does not. Of two files with
        // one id, the first the directory yields is kept.
        if (entry.is_regular_file(ec) && ParseID(entry.path().stem().string(), id) && !files.count(id)) {
            files[id] = entry.path();
        }
    }
    return files;
}

Handle HandleFromBytes(const std::string& bytes) {
    Handle h = NewHandle(SInt32(bytes.size()));
    if (h != nullptr && !bytes.empty()) std::memcpy(*h, bytes.data(), bytes.size());
    return h;
}

// One length byte and at most 255 bytes of text: 300 bytes give a length of 255 and lose the last
// 45.
std::string PascalBytes(const std::string& text) {
    std::string bytes(1, char(std::min<size_t>(text.size(), 255)));
    return bytes + text.substr(0, 255);
}

// The bytes of a resource, or false when it does not exist.
bool ResourceBytes(Store& store, ResType type, ResIDT id, std::string& out) {
    if (type == FourCC("STR#")) {
        auto it = store.lists.find(id);
        if (it == store.lists.end()) return false;
        size_t count = std::min<size_t>(it->second.size(), 0xFFFF);
        // The count takes two bytes, high one first, then the strings follow: "ab" and "c" give 00
        // 02 02 61 62 01 63.
        out.assign({char(count >> 8), char(count & 0xFF)});
        for (size_t i = 0; i < count; ++i) out += PascalBytes(it->second[i]);
        return true;
    }
    // A JSON text is found before a file of the same type and id.
    if (auto it = store.strings.find({type, id}); it != store.strings.end()) {
        out = PascalBytes(it->second);
        return true;
    }
    std::string root = store.root.empty() ? DefaultRoot() : store.root;
    auto files = ResourceFiles(root, type);
    auto file = files.find(id);
    if (file == files.end()) return false;
    std::ifstream in(file->second, std::ios::binary);
    out.assign(std::istreambuf_iterator<char>(in), {});
    // A file that could not be opened leaves the stream failed, which GetResource reports as
    // resNotFound.
    return bool(in) || in.eof();
}

}  // namespace

Handle GetResource(ResType type, ResIDT id) {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    EnsureLoaded(store);
    // Holders of one resource share one handle and nothing counts them: a single ReleaseResource
    // ends it for them all.
    if (auto it = store.handedOut.find({type, id}); it != store.handedOut.end()) {
        tResError = noErr;
        return it->second;
    }
    std::string bytes;
    if (!ResourceBytes(store, type, id, bytes)) {
        tResError = resNotFound;
        return nullptr;
    }
    Handle h = HandleFromBytes(bytes);
    if (h == nullptr) {
        tResError = memFullErr;
        return nullptr;
    }
    store.handedOut[{type, id}] = h;
    tResError = noErr;
    return h;
}

Handle Get1Resource(ResType type, ResIDT id) { return GetResource(type, id); }

void ReleaseResource(Handle resource) {
    if (resource == nullptr) return;
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    // The map is keyed by type and id, so the handle is searched for by value. One found neither
    // here nor in retired is left alone, which makes a foreign handle harmless to pass.
    for (auto it = store.handedOut.begin(); it != store.handedOut.end(); ++it) {
        if (it->second == resource) {
            store.handedOut.erase(it);
            DisposeHandle(resource);
            return;
        }
    }
    if (auto it = std::find(store.retired.begin(), store.retired.end(), resource); it != store.retired.end()) {
        store.retired.erase(it);
        DisposeHandle(resource);
    }
}

OSErr ResError() { return tResError; }

SInt16 CountResources(ResType type) {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    // Counts files alone, so the texts need not be loaded, and 'STR#' lists from JSON are not
    // included.
    std::string root = store.root.empty() ? DefaultRoot() : store.root;
    return SInt16(std::min<size_t>(ResourceFiles(root, type).size(), 32767));
}

Handle GetIndResource(ResType type, SInt16 index) {
    ResIDT id = 0;
    {
        // The lock ends with this block, because GetResource takes the same mutex and would
        // otherwise block on it.
        Store& store = TheStore();
        std::lock_guard lock(store.mutex);
        std::string root = store.root.empty() ? DefaultRoot() : store.root;
        auto files = ResourceFiles(root, type);
        if (index < 1 || size_t(index) > files.size()) {
            tResError = resNotFound;
            return nullptr;
        }
        // The map is sorted by id: for files 5, -2 and 9, index 1 gives -2 and index 3 gives 9.
        id = std::next(files.begin(), index - 1)->first;
    }
    return GetResource(type, id);
}

bool GetResInfo(Handle resource, ResIDT* id, ResType* type) {
    if (resource == nullptr) return false;
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    // Searches the live handles alone: after SetRoot a retired handle answers false, as its type
    // and id were dropped. Either output may be null.
    for (const auto& [key, handed] : store.handedOut) {
        if (handed != resource) continue;
        if (type) *type = key.first;
        if (id) *id = key.second;
        return true;
    }
    return false;
}
