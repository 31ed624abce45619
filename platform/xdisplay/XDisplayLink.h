// One connection to the X server for a program without a toolkit: the
// monitors it drives (XRandR outputs with their EDID names and places on the
// desktop), synthetic pointer events through XTest, and whether the server is
// still there. The connection never ends the process when the server goes:
// it only reports that it has failed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct xcb_connection_t;

struct XOutputInfo {
    std::uint32_t id = 0;     // the RandR output; never 0
    std::string name;         // the output's connector name ("DP-1")
    std::string monitorName;  // from the EDID; empty when it has none
    int x = 0, y = 0, width = 0, height = 0;
};

class XDisplayLink {
public:
    // Connects to the display named by DISPLAY; null when there is none.
    static std::unique_ptr<XDisplayLink> Connect();
    ~XDisplayLink();
    XDisplayLink(const XDisplayLink&) = delete;
    XDisplayLink& operator=(const XDisplayLink&) = delete;

    int Fd() const;
    // Reads and drops what the server sent; answers false once the
    // connection has failed (the server went away).
    bool DrainEvents();
    bool HasFailed() const;

    // Outputs that show a picture (they have a CRTC), in the server's order.
    std::vector<XOutputInfo> ListOutputs();
    std::optional<XOutputInfo> FindOutput(std::uint32_t id);

    // Synthetic input through XTest, which HasXTest tells is there. Pointer
    // events are in root-window coordinates; X buttons are 1 (left), 2
    // (middle) and 3 (right). A key is posted by its keysym; one no key of the
    // keyboard produces posts nothing. Posts are sent at once; Sync waits
    // until the server has acted on everything sent. A queued event waits in
    // the connection's buffer for the next post, Flush, Sync or query, so that
    // several go to the server in one write.
    bool HasXTest();
    void QueueMotion(int x, int y);
    void QueueButton(int button, bool down);
    void Flush();
    void PostMotion(int x, int y);
    void PostButton(int button, bool down);
    void PostKey(std::uint32_t keysym, bool down);
    void Sync();

    struct SPointer {
        int x = 0, y = 0;
        std::uint16_t buttons = 0;  // the X key-and-button mask
    };
    SPointer QueryPointer();
    // The window the window manager names active (_NET_ACTIVE_WINDOW), the
    // process owning a window as the window says (_NET_WM_PID), and both at once.
    std::optional<std::uint32_t> ActiveWindow();
    std::optional<std::uint32_t> WindowProcess(std::uint32_t window);
    std::optional<std::uint32_t> ActiveWindowProcess();
    // Asks the window manager to raise and focus the window, as a pager or
    // task bar does on the user's behalf.
    void ActivateWindow(std::uint32_t window);
    // The managed windows, bottom first (_NET_CLIENT_LIST_STACKING).
    std::vector<std::uint32_t> ClientStacking();
    // Asks the window manager, as a pager does, to put the window right below
    // the sibling.
    void RestackBelow(std::uint32_t window, std::uint32_t sibling);

private:
    XDisplayLink(xcb_connection_t* connection, std::uint32_t root);
    // A request about a managed window to the window manager, as a pager sends it.
    void SendToManager(std::uint32_t window, const char* request, std::uint32_t first, std::uint32_t second,
                       std::uint32_t third);
    std::uint8_t KeycodeOf(std::uint32_t keysym);

    xcb_connection_t* mConnection;
    std::uint32_t mRoot;
    // The keyboard's keysyms by keycode, read at the first key posted.
    std::vector<std::uint32_t> mKeysyms;
    std::uint8_t mMinKeycode = 0;
    std::uint8_t mKeysymsPerKeycode = 0;
};

namespace XDisplay {
// The monitor name of an EDID block (descriptor 0xFC), trailing line feed
// and blanks removed; empty when there is none.
std::string EdidMonitorName(const std::uint8_t* edid, std::size_t length);
}  // namespace XDisplay
