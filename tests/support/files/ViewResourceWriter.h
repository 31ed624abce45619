// Writes small compiled view resources for tests: the object stream of a
// window with static texts, in a resource file the view reader loads.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BigEndian.h"
#include "ToolboxTypes.h"

class ViewResourceWriter {
public:
    void Window(OSType classID, const std::string& title, const Rect& bounds) {
        std::string data;
        Put8(data, UInt8(title.size()));
        data += title;
        Put32(data, 1u << 29);  // a regular window
        Put16(data, UInt16(bounds.top));
        Put16(data, UInt16(bounds.left));
        Put16(data, UInt16(bounds.bottom));
        Put16(data, UInt16(bounds.right));
        Object(classID, data);
    }
    void StaticText(PaneIDT id, const std::string& text) {
        std::string data;
        Put32(data, id);
        Put16(data, 200);
        Put16(data, 20);
        data += std::string("\x01\x01\x00\x00\x00\x00", 6);  // visible, enabled, no bindings
        Put32(data, 10);
        Put32(data, 10);
        Put32(data, 0);
        Put32(data, UInt32(-1));  // in the default view
        Put8(data, UInt8(text.size()));
        data += text;
        Put16(data, 0);
        Object(FourCC("stxt"), data);
    }
    void BeginSubs() { Put32(mStream, FourCC("begs")); }
    void EndSubs() { Put32(mStream, FourCC("ends")); }

    // Ends the stream and writes it as resource (type, id) into a file of folder.
    void Save(const std::filesystem::path& folder, ResType type, ResIDT id) {
        Put32(mStream, FourCC("end."));
        std::string file;
        Put32(file, type);
        Put16(file, UInt16(id));
        Put32(file, UInt32(mStream.size()));
        file += mStream;
        std::ofstream(folder / ("test-" + std::to_string(id) + ".rsrc"), std::ios::binary) << file;
        mStream.clear();
    }

    // One resource of raw bytes in a file of its own.
    static void WriteRaw(const std::filesystem::path& folder, ResType type, ResIDT id, const std::string& bytes) {
        std::string file;
        Put32(file, type);
        Put16(file, UInt16(id));
        Put32(file, UInt32(bytes.size()));
        file += bytes;
        std::ofstream(folder / ("raw-" + std::to_string(id) + ".rsrc"), std::ios::binary) << file;
    }

private:
    void Object(OSType classID, const std::string& data) {
        Put32(mStream, FourCC("objd"));
        Put32(mStream, UInt32(4 + data.size()));
        Put32(mStream, classID);
        mStream += data;
    }
    static void Put8(std::string& s, UInt8 v) { s += char(v); }
    static void Put16(std::string& s, UInt16 v) {
        UInt8 b[2];
        BigEndian::Write16(b, v);
        s.append(reinterpret_cast<char*>(b), 2);
    }
    static void Put32(std::string& s, UInt32 v) {
        UInt8 b[4];
        BigEndian::Write32(b, v);
        s.append(reinterpret_cast<char*>(b), 4);
    }

    std::string mStream;
};
