// The help pages: local HTML in a help folder beside the program, or else
// in the program's resource folder, shown in the user's web browser. The help system starts at the first request and
// stays started; without the help folder a request beeps and the next one
// tries again. Named 'Help' resources tell which page (and which place on it)
// a help button shows.
#pragma once

#include <string>

#include "CString.h"
#include "StringListIDs.h"
#include "ToolboxTypes.h"

// Opens a URL with the desktop's handler for it: a page in the user's web browser, a folder in the file manager.
class AHelpViewer {
public:
    virtual ~AHelpViewer() = default;
    virtual bool OpenURL(const std::string& url) = 0;
};

class CCorvaneHelp {
public:
    // nullptr: nothing can be shown. Answers the viewer it replaces.
    static AHelpViewer* SetViewer(AHelpViewer* viewer);
    // Hands the URL to the viewer, without the help system; false when there is none or it refused.
    static bool OpenWithViewer(const std::string& url);

    static bool HelpStartup();
    static void HelpShutdown();
    static bool IsStarted() { return sHelpInited; }

    // An empty name, or one without a fitting resource, shows the help's first page.
    static void InvokeHelp(ConstStringPtr itemName);
    // 1 when the browser was given the page, -1 when it refused, 0 when the help system cannot start.
    static SInt32 LaunchURL(ConstStringPtr url);

    // The item numbers the help menu gave its two items (0 for none).
    static void SetHelpItems(SInt16 webLinkItem, SInt16 contentsItem);
    static void HandleHelpItem(SInt16 item);

private:
    static SInt32 Show(const std::string& url);

    static bool sHelpInited;
    static std::string sHelpFolder;
    static std::string sHelpFile;
    static SInt16 sWebLinkItem;
    static SInt16 sContentsItem;
};

// The two strings of the 'Help' resource of that name (the page, and the place on it);
// true when both are there and not empty.
bool ExtractHelpItem(ConstStringPtr itemName, CString& outFirst, CString& outSecond);
