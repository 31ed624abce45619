// Asking for the user's attention before an alert: the program comes to the
// front (or the desktop marks it as wanting attention), and when it was
// behind, the program goes through its resume handling as if it had been
// brought forward.
#pragma once

#include <functional>
#include <string>

#include "Events.h"
#include "StringListIDs.h"

// Raises the program's windows and asks the desktop to mark it.
class AAttentionSink {
public:
    virtual ~AAttentionSink() = default;
    // The text explains why (string list 1000 item 5).
    virtual void RequestAttention(const std::string& text) = 0;
};

namespace CUserAttention {

// nullptr: nothing is raised. Answers the sink it replaces.
AAttentionSink* SetSink(AAttentionSink* sink);

// This program is the front process.
bool IsFrontApp();

// The resume event a program brought forward gets.
EventRecord MakeResumeEvent();

// Before an alert. inResume runs with the resume event when the program was behind.
void ForceUserInteraction(const std::function<void(const EventRecord&)>& inResume);

}  // namespace CUserAttention
