/*
 * Posts page-turning keystrokes for whatever program is in front. One shared handler reads the
 * mappings into a table by program name when it is built; each request then looks up the front
 * program, picks its codes or the defaults, and posts them in order. Changed mappings take effect
 * only after Forget.
 */
#include "APreviousNextHandler.h"

#include <charconv>
#include <string_view>

#include "AppDefaults.h"
#include "CCursorDeviceLike.h"
#include "Diagnostics.h"

namespace {

constexpr const char* kMappingsKey = "PreviousNextMappings";

std::unique_ptr<APreviousNextHandler> gHandler;

}  // namespace

APreviousNextHandler::APreviousNextHandler() : mPoster(CCursorDeviceLike::OpenPosterOrThrow()) {
    for (const auto& [key, codes] : AppDefaults::GetEntriesUnder(kMappingsKey)) {
        // Split at the last slash, so a program name may itself contain one: "A/B/Next" maps
        // "Next" for "A/B".
        const std::size_t slash = key.rfind('/');
        if (slash == std::string::npos || slash == 0) continue;
        const std::string which = key.substr(slash + 1);
        SMapping& mapping = mMappings[key.substr(0, slash)];
        if (which == "Next") mapping.next = codes;
        if (which == "Previous") mapping.previous = codes;
    }
}

APreviousNextHandler::~APreviousNextHandler() = default;

APreviousNextHandler& APreviousNextHandler::Instance() {
    // If the constructor throws, gHandler stays null and the next request tries again.
    if (gHandler == nullptr) gHandler.reset(new APreviousNextHandler());
    return *gHandler;
}

void APreviousNextHandler::HandleNext() { Instance().Send(true); }

void APreviousNextHandler::HandlePrevious() { Instance().Send(false); }

void APreviousNextHandler::Forget() { gHandler.reset(); }

void APreviousNextHandler::Send(bool next) {
    std::string codes = next ? kDefaultNext : kDefaultPrevious;
    const auto it = mMappings.find(mPoster->FrontProgramName());
    if (it != mMappings.end()) {
        const std::string& mapped = next ? it->second.next : it->second.previous;
        // An empty mapping keeps the default, so a program may map one direction only.
        if (!mapped.empty()) codes = mapped;
    }
    SendKeystrokes(codes);
}

// Each code is its own press and release; no modifier is held across codes.
void APreviousNextHandler::SendKeystrokes(const std::string& codes) {
    std::size_t start = 0;
    while (start <= codes.size()) {
        const std::size_t end = std::min(codes.find(';', start), codes.size());
        const std::string_view text = AppDefaults::Trimmed(std::string_view(codes).substr(start, end - start));
        const char* last = text.data() + text.size();
        long code = 0;
        const auto [stop, error] = std::from_chars(text.data(), last, code);
        // The whole piece must be a number: "12x", an empty piece or an overflowing value is
        // logged, and the remaining codes still go out.
        if (error != std::errc() || stop != last) {
            LogDiagnostic("Page keys: \"" + std::string(text) + "\" is not a key code; passed over");
        } else {
            // Wraps into 0 to 255, negatives included: 377 gives 121 and -1 gives 255.
            const auto key = UInt8(((code % 256) + 256) % 256);
            mPoster->PostKey(key, true);
            mPoster->PostKey(key, false);
        }
        start = end + 1;
    }
}
