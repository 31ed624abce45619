/*
 * Tracks installed notices as a list of the caller's own record pointers and passes them to the
 * current sink, if there is one. A record must therefore stay alive until NMRemove. Answering a
 * notice runs its routine but does not itself take the record off the list.
 */
#include "Notifications.h"

#include <algorithm>
#include <vector>

#include "MacRoman.h"

namespace {

ANotificationSink* gSink = nullptr;
std::vector<NMRec*> gInstalled;

std::string Utf8Of(ConstStringPtr inText) {
    if (inText == nullptr) return {};
    return MacRoman::ToUtf8(std::string_view(reinterpret_cast<const char*>(inText + 1), inText[0]));
}

}  // namespace

ANotificationSink* SetNotificationSink(ANotificationSink* inSink) {
    ANotificationSink* previous = gSink;
    // Records installed earlier are not posted to the new sink.
    gSink = inSink;
    return previous;
}

ANotificationSink* GetNotificationSink() { return gSink; }

bool NMIsInstalled(const NMRec* inRec) {
    return std::find(gInstalled.begin(), gInstalled.end(), inRec) != gInstalled.end();
}

OSErr NMInstall(NMRec* inRec) {
    if (inRec == nullptr || inRec->qType != nmType) return nmTypErr;
    if (NMIsInstalled(inRec)) return noErr;
    // Listed before Post, so a sink that answers at once finds the record installed.
    gInstalled.push_back(inRec);
    if (gSink != nullptr) {
        SNotice notice;
        notice.text = Utf8Of(inRec->nmStr);
        if (inRec->nmAction != nullptr) notice.action = Utf8Of(inRec->nmActionStr);
        notice.icon = inRec->nmIcon;
        notice.markApplication = inRec->nmMark != 0;
        notice.alertSound = inRec->nmSound == -1;
        gSink->Post(inRec, notice);
    }
    return noErr;
}

OSErr NMRemove(NMRec* inRec) {
    auto it = std::find(gInstalled.begin(), gInstalled.end(), inRec);
    if (it == gInstalled.end()) return qErr;
    gInstalled.erase(it);
    if (gSink != nullptr) gSink->Withdraw(inRec);
    return noErr;
}

void NMAnswered(NMRec* inRec) {
    // The list is searched by address first, so a removed record is not read.
    if (!NMIsInstalled(inRec) || inRec->nmResp == nullptr) return;
    inRec->nmResp(inRec);
}

void NMActed(NMRec* inRec) {
    if (!NMIsInstalled(inRec) || inRec->nmAction == nullptr) return;
    inRec->nmAction(inRec);
}
