// A stand-in for the maker's session framework, loaded by the board session
// tests. Built twice: with and without the for-client entry.
#include <string>

using Callback = bool (*)(void* context, unsigned long event);

namespace {
long gResults[8] = {};
int gResultCount = 0;
int gRequests = 0;
int gEnds = 0;
std::string gLastEntry;
Callback gCallback = nullptr;

long Answer(Callback callback) {
    gCallback = callback;
    const long result = gRequests < gResultCount ? gResults[gRequests] : 0;
    ++gRequests;
    return result;
}
}  // namespace

extern "C" {

// The answers of the coming requests, in order; 0 after them.
void FakeSession_Script(const long* results, int count) {
    gResultCount = count > 8 ? 8 : count;
    for (int i = 0; i < gResultCount; ++i) gResults[i] = results[i];
    gRequests = 0;
    gEnds = 0;
    gLastEntry.clear();
    gCallback = nullptr;
}
int FakeSession_Requests() { return gRequests; }
int FakeSession_Ends() { return gEnds; }
const char* FakeSession_LastEntry() { return gLastEntry.c_str(); }
// Calls the callback the last request handed over.
void FakeSession_Fire(unsigned long event) {
    if (gCallback != nullptr) gCallback(nullptr, event);
}

long KSRequestSession(Callback callback, void*, unsigned long) {
    gLastEntry = "KSRequestSession";
    return Answer(callback);
}

#ifdef FAKE_SESSION_FOR_CLIENT
long KSRequestSessionForClient(const char* client, Callback callback, void*, unsigned long) {
    gLastEntry = std::string("KSRequestSessionForClient:") + client;
    return Answer(callback);
}
#endif

void KSEndSession() { ++gEnds; }
}
