// The Notification Manager: a notice for the user that the program posts
// while it may be behind other windows or busy. A record stays installed
// until the program removes it or the user answers the notice; an answer
// runs the record's response routine on the main thread. What shows the
// notice (the desktop's notification service, or the program's own notice
// window) is a sink the program installs; without one nothing is shown.
#pragma once

#include <string>

#include "ToolboxTypes.h"

struct NMRec;
using NMUPP = void (*)(NMRec* inRec);

constexpr SInt16 nmType = 8;
constexpr OSErr nmTypErr = -299;
constexpr OSErr qErr = -1;

struct NMRec {
    void* qLink = nullptr;
    SInt16 qType = 0;  // nmType, or NMInstall refuses the record
    SInt16 nmFlags = 0;
    long nmPrivate = 0;
    SInt16 nmReserved = 0;
    SInt16 nmMark = 0;          // 1: the program is marked as wanting attention
    ResIDT nmIcon = 0;          // the icon family shown with the text; 0 for none
    SInt16 nmSound = 0;         // -1: the system alert sound; 0: silent
    StringPtr nmStr = nullptr;  // Mac OS Roman; nullptr for no text
    NMUPP nmResp = nullptr;
    long nmRefCon = 0;
    // The one thing the notice offers to do, beside being answered: the button's text and the routine the user
    // choosing it runs (on the main thread). nullptr for none.
    StringPtr nmActionStr = nullptr;  // Mac OS Roman
    NMUPP nmAction = nullptr;
};

// What the sink shows for one record.
struct SNotice {
    std::string text;  // UTF-8
    ResIDT icon = 0;
    bool markApplication = false;
    bool alertSound = false;
    std::string action;  // UTF-8: the button of what the notice offers to do; empty for none
};

class ANotificationSink {
public:
    virtual ~ANotificationSink() = default;
    // Shows the notice of an installed record; when the user answers it, the sink calls NMAnswered, and NMActed
    // when the user chooses what it offers.
    virtual void Post(NMRec* inRec, const SNotice& inNotice) = 0;
    // The record was removed: its notice goes.
    virtual void Withdraw(NMRec* inRec) = 0;
};

// nullptr: notices are not shown. Answers the sink it replaces. Main thread.
ANotificationSink* SetNotificationSink(ANotificationSink* inSink);
ANotificationSink* GetNotificationSink();

// Main thread. nmTypErr for a record whose qType is not nmType; an installed record is not installed twice.
OSErr NMInstall(NMRec* inRec);
// qErr when the record is not installed.
OSErr NMRemove(NMRec* inRec);
bool NMIsInstalled(const NMRec* inRec);
// The user answered the notice of the record: its response routine runs. Nothing for a record that was
// removed meanwhile.
void NMAnswered(NMRec* inRec);
// The user chose what the notice of the record offers: its action routine runs. Nothing for a record that was
// removed meanwhile.
void NMActed(NMRec* inRec);
