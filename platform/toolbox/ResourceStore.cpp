#include "ResourceStore.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <vector>

#include "Diagnostics.h"
#include "MacRoman.h"
#include "TextUtils.h"

namespace fs = std::filesystem;

namespace {

struct Store {
    std::mutex mutex;
    std::string root;  // as set; empty = search from the executable
    bool loaded = false;
    std::map<ResIDT, std::vector<std::string>> lists;
    std::map<std::pair<ResType, ResIDT>, std::string> strings;
};

Store& TheStore() {
    static Store store;
    return store;
}

std::string ExecutableFolder() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

// Beside the program, or in a folder above it (the build tree keeps the
// programs in subfolders and the resources at its top).
std::string DefaultRoot() {
    fs::path folder = ExecutableFolder();
    for (int depth = 0; depth < 8 && !folder.empty(); ++depth) {
        for (fs::path candidate : {folder / "Resources", folder / "share" / "corvane" / "Resources"}) {
            std::error_code ec;
            if (fs::is_directory(candidate / "strings", ec)) return candidate.string();
        }
        if (folder == folder.root_path()) break;
        folder = folder.parent_path();
    }
    return {};
}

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

void LoadFile(Store& store, const fs::path& file) {
    std::ifstream in(file);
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
            if (type == FourCC("STR#") && value.is_array()) {
                std::vector<std::string> items;
                for (const auto& item : value) items.push_back(item.is_string() ? MacRoman::FromUtf8(item.get<std::string>()) : std::string());
                store.lists[id] = std::move(items);
            } else if (value.is_string()) {
                store.strings[{type, id}] = MacRoman::FromUtf8(value.get<std::string>());
            }
        }
    }
}

void EnsureLoaded(Store& store) {
    if (store.loaded) return;
    store.loaded = true;
    std::string root = store.root.empty() ? DefaultRoot() : store.root;
    std::error_code ec;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(fs::path(root) / "strings", ec)) {
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    }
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
    if (it == store.lists.end() || index < 1 || size_t(index) > it->second.size()) return {};
    return it->second[size_t(index) - 1];
}

SInt16 CountIndStrings(ResIDT listID) {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    EnsureLoaded(store);
    auto it = store.lists.find(listID);
    return it == store.lists.end() ? 0 : SInt16(std::min<size_t>(it->second.size(), 32767));
}

bool GetStringResource(ResType type, ResIDT id, std::string& outText) {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    EnsureLoaded(store);
    auto it = store.strings.find({type, id});
    if (it == store.strings.end()) return false;
    outText = it->second;
    return true;
}

}  // namespace ResourceStore

void GetIndString(Str255 outString, ResIDT listID, SInt16 index) {
    PString::Assign(outString, ResourceStore::GetIndString(listID, index));
}
