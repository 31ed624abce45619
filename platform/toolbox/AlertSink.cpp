/*
 * Carries alerts from the toolbox calls to whichever sink is installed. ParamText or ParamLongText
 * fills gParams, and the alert calls then copy these texts into a request through Show.
 * ShowAlertRequest hands the request to gSink or writes it to the log.
 */
#include "AlertSink.h"

#include "Diagnostics.h"
#include "TextUtils.h"

namespace {

AlertSink* gSink = nullptr;
std::string gParams[4];

SInt16 Show(AlertKind kind, ResIDT alertID) {
    AlertRequest request;
    request.kind = kind;
    request.alertID = alertID;
    // The request gets its own copies, so a later ParamText does not change an alert already made.
    // The texts stay set for the next alert.
    for (int i = 0; i < 4; ++i) request.params[i] = gParams[i];
    return ShowAlertRequest(request);
}

}  // namespace

SInt16 ShowAlertRequest(const AlertRequest& request) {
    if (gSink != nullptr) return gSink->ShowAlert(request);
    LogDiagnostic("alert " + std::to_string(request.alertID) + ": " + request.params[1] + " | " + request.params[0] +
                  " | " + request.params[2] + " " + request.params[3]);
    return 1;
}

std::string ReplaceAlertParams(const std::string& inText, const AlertRequest& inRequest) {
    std::string out;
    for (size_t i = 0; i < inText.size(); ++i) {
        // With "Save" as params[1], "^1: ^9^" becomes "Save: ^9^". Inserted text is not scanned
        // again, so a "^0" inside a parameter stays as it is.
        if (inText[i] == '^' && i + 1 < inText.size() && inText[i + 1] >= '0' && inText[i + 1] <= '3') {
            out += inRequest.params[inText[i + 1] - '0'];
            ++i;
        } else {
            out += inText[i];
        }
    }
    return out;
}

AlertSink* SetAlertSink(AlertSink* sink) {
    AlertSink* previous = gSink;
    gSink = sink;
    return previous;
}

void ParamText(ConstStringPtr p0, ConstStringPtr p1, ConstStringPtr p2, ConstStringPtr p3) {
    ConstStringPtr texts[4] = {p0, p1, p2, p3};
    for (int i = 0; i < 4; ++i) gParams[i] = texts[i] == nullptr ? std::string() : PString::ToString(texts[i]);
}

void ParamLongText(std::string_view p0) {
    gParams[0] = std::string(p0);
    for (int i = 1; i < 4; ++i) gParams[i].clear();
}

SInt16 StopAlert(ResIDT alertID) { return Show(AlertKind::Stop, alertID); }
SInt16 NoteAlert(ResIDT alertID) { return Show(AlertKind::Note, alertID); }
SInt16 CautionAlert(ResIDT alertID) { return Show(AlertKind::Caution, alertID); }
SInt16 Alert(ResIDT alertID) { return Show(AlertKind::Plain, alertID); }

RecordingAlertSink::RecordingAlertSink() : mPrevious(SetAlertSink(this)) {}

// Puts back the sink found at construction, so nested recorders must end in the reverse order of
// their making.
RecordingAlertSink::~RecordingAlertSink() { SetAlertSink(mPrevious); }

SInt16 RecordingAlertSink::ShowAlert(const AlertRequest& request) {
    mShown.push_back(request);
    return mAnswer;
}
