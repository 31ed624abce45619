// Alerts: the four parameter texts (^0 to ^3) and a modal alert by id. The
// window layer installs the sink that shows them; tests install a recording
// one. Without a sink the alert is written to the diagnostic log and answers
// its first item.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ToolboxTypes.h"

enum class AlertKind { Stop, Note, Caution, Plain };

struct AlertRequest {
    AlertKind kind = AlertKind::Plain;
    ResIDT alertID = 0;
    std::string params[4];  // ^0 to ^3, Mac OS Roman bytes
};

// The text with each ^0 to ^3 replaced by that parameter; any other '^' stays.
std::string ReplaceAlertParams(const std::string& inText, const AlertRequest& inRequest);

class AlertSink {
public:
    virtual ~AlertSink() = default;
    // Shows the alert until it is dismissed; answers the item hit (from 1).
    virtual SInt16 ShowAlert(const AlertRequest& request) = 0;
    // While an alert waits for its click: a line under its texts (what more has happened meanwhile),
    // replacing the one given before; Mac OS Roman bytes. A sink that shows nothing ignores it.
    virtual void SetShownPostscript(const std::string& /*postscript*/) {}
};

// nullptr removes the sink; answers the one it replaces.
AlertSink* SetAlertSink(AlertSink* sink);
// The request through the sink installed (or the diagnostic log); what StopAlert and the others call.
SInt16 ShowAlertRequest(const AlertRequest& request);

// nullptr leaves a text empty.
void ParamText(ConstStringPtr p0, ConstStringPtr p1, ConstStringPtr p2, ConstStringPtr p3);
// ^0 whole, where a length-prefixed string would cut it at 255 bytes (a reason naming several causes);
// ^1 to ^3 empty.
void ParamLongText(std::string_view p0);
// The framework's error alerts: an error's message alone, and with the action that failed.
constexpr ResIDT kErrorAlertNoAction = 400;
constexpr ResIDT kErrorAlertWithAction = 401;

SInt16 StopAlert(ResIDT alertID);
SInt16 NoteAlert(ResIDT alertID);
SInt16 CautionAlert(ResIDT alertID);
SInt16 Alert(ResIDT alertID);

// Records every alert and answers a scripted item; installed while it lives.
class RecordingAlertSink : public AlertSink {
public:
    RecordingAlertSink();
    ~RecordingAlertSink() override;
    RecordingAlertSink(const RecordingAlertSink&) = delete;
    RecordingAlertSink& operator=(const RecordingAlertSink&) = delete;

    SInt16 ShowAlert(const AlertRequest& request) override;

    std::vector<AlertRequest> mShown;
    SInt16 mAnswer = 1;

private:
    AlertSink* mPrevious;
};
