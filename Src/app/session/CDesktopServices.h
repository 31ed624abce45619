// The desktop's side of the help and attention services: pages open in the
// user's web browser, and an attention request raises the program's windows
// and asks the window manager to mark them. Window managers may refuse
// either, so neither waits for an answer.
#pragma once

#include "CCorvaneHelp.h"
#include "CUserAttention.h"

class CDesktopHelpViewer : public AHelpViewer {
public:
    bool OpenURL(const std::string& url) override;
};

class CDesktopAttention : public AAttentionSink {
public:
    void RequestAttention(const std::string& text) override;
};
