#include "ViewCompiler.h"

#include <map>
#include <vector>

#include "MacRoman.h"
#include "ToolboxTypes.h"

using nlohmann::json;

namespace {

struct Writer {
    std::string bytes;
    void U8(unsigned v) { bytes.push_back(char(v & 0xFF)); }
    void I16(long v) {
        U8(unsigned(v >> 8));
        U8(unsigned(v));
    }
    void I32(long long v) {
        I16(long((v >> 16) & 0xFFFF));
        I16(long(v & 0xFFFF));
    }
    void PString(const std::string& utf8) {
        std::string text = MacRoman::FromUtf8(utf8);
        if (text.size() > 255) throw ViewCompiler::Error("text longer than 255 bytes: " + utf8);
        U8(unsigned(text.size()));
        bytes += text;
    }
};

[[noreturn]] void Fail(const std::string& what) {
    throw ViewCompiler::Error(what);
}

// A four-character code given as text, or a number.
long long Code(const json& value) {
    if (value.is_number_integer()) return value.get<long long>();
    if (value.is_string()) {
        const std::string s = value.get<std::string>();
        if (s.size() != 4) Fail("four-character code expected: '" + s + "'");
        return (long long)((UInt32(UInt8(s[0])) << 24) | (UInt32(UInt8(s[1])) << 16) | (UInt32(UInt8(s[2])) << 8) |
                           UInt32(UInt8(s[3])));
    }
    Fail("a code must be four characters or a number");
}

long long Int(const json& obj, const char* key, long long fallback) {
    return obj.contains(key) ? obj.at(key).get<long long>() : fallback;
}

bool Flag(const json& obj, const char* key, bool fallback) {
    return obj.contains(key) ? obj.at(key).get<bool>() : fallback;
}

json Pair(const json& obj, const char* key, json fallback) {
    json v = obj.contains(key) ? obj.at(key) : fallback;
    if (!v.is_array() || v.size() != 2) Fail(std::string("two numbers expected for ") + key);
    return v;
}

void Color(Writer& w, const json& rgb) {
    if (!rgb.is_array() || rgb.size() != 3) Fail("a colour is three numbers");
    for (const json& c : rgb) w.I16(c.get<long>());
}

// ---- Groups ---------------------------------------------------------------------------

void PaneGroup(Writer& w, const json& object) {
    const json pane = object.value("pane", json::object());
    const json size = Pair(pane, "size", json::array({0, 0}));
    const json at = Pair(pane, "at", json::array({0, 0}));
    w.I32(pane.contains("id") ? Code(pane.at("id")) : 0);
    w.I16(size[0].get<long>());
    w.I16(size[1].get<long>());
    w.U8(Flag(pane, "visible", true));
    w.U8(Flag(pane, "enabled", true));
    const json bind = pane.value("bind", json::array({false, false, false, false}));
    if (!bind.is_array() || bind.size() != 4) Fail("bind is four flags: left, top, right, bottom");
    for (const json& b : bind) w.U8(b.get<bool>());
    w.I32(at[0].get<long long>());
    w.I32(at[1].get<long long>());
    w.I32(Int(pane, "userCon", 0));
    w.I32(-1);  // inside the default view
}

void ViewGroup(Writer& w, const json& object) {
    const json pane = object.value("pane", json::object());
    const json view = object.value("view", json::object());
    const json image = Pair(view, "image", Pair(pane, "size", json::array({0, 0})));
    const json scroll = Pair(view, "scroll", json::array({0, 0}));
    const json unit = Pair(view, "unit", json::array({1, 1}));
    w.I32(image[0].get<long long>());
    w.I32(image[1].get<long long>());
    w.I32(scroll[0].get<long long>());
    w.I32(scroll[1].get<long long>());
    w.I32(unit[0].get<long long>());
    w.I32(unit[1].get<long long>());
    w.I16(Int(view, "overhang", 0));
}

void WindowGroup(Writer& w, const json& object) {
    const json window = object.value("window", json::object());
    static const std::map<std::string, UInt32> kAttributes = {
        {"modal", 1u << 31},   {"floating", 1u << 30},  {"regular", 1u << 29},   {"utility", 1u << 28},
        {"closeBox", 1u << 1}, {"resizable", 1u << 4}, {"targetable", 1u << 7}, {"hideOnSuspend", 1u << 8}};
    UInt32 attributes = 0;
    for (const json& name : window.value("attributes", json::array({"regular", "closeBox", "targetable"}))) {
        auto it = kAttributes.find(name.get<std::string>());
        if (it == kAttributes.end()) Fail("unknown window attribute " + name.get<std::string>());
        attributes |= it->second;
    }
    w.PString(window.value("title", std::string()));
    w.I32(attributes);
    const json bounds = window.value("bounds", json::array());
    if (!bounds.is_array() || bounds.size() != 4) Fail("window bounds are top, left, bottom, right");
    for (const json& b : bounds) w.I16(b.get<long>());
}

void ControlGroup(Writer& w, const json& object) {
    const json control = object.value("control", json::object());
    w.I32(control.contains("message") ? Code(control.at("message")) : 0);
    w.I32(Int(control, "value", 0));
    w.I32(Int(control, "min", 0));
    w.I32(Int(control, "max", 0));
}

void TitleGroup(Writer& w, const json& object) { w.PString(object.value("title", std::string())); }

void ItemsGroup(Writer& w, const json& object) {
    const json items = object.value("items", json::array());
    w.I16(long(items.size()));
    for (const json& item : items) w.PString(item.get<std::string>());
}

void TextGroup(Writer& w, const json& object) {
    w.PString(object.value("text", std::string()));
    w.I16(object.value("traits", 0));
}

void ScrollerGroup(Writer& w, const json& object) {
    const json scroller = object.value("scroller", json::object());
    for (const char* key : {"h", "v"}) {
        const json indents = scroller.value(key, json());
        if (indents.is_null()) {
            w.I16(-1);
            w.I16(-1);
        } else {
            const json p = Pair(scroller, key, json());
            w.I16(p[0].get<long>());
            w.I16(p[1].get<long>());
        }
    }
    w.I32(scroller.contains("view") ? Code(scroller.at("view")) : -1);
}

void AttachmentGroup(Writer& w, const json& object) {
    const json attachment = object.value("attachment", json::object());
    w.I32(attachment.contains("message") ? Code(attachment.at("message")) : 811);
    w.U8(Flag(attachment, "executeHost", true));
}

void BorderGroup(Writer& w, const json& object) {
    const json pen = Pair(object, "pen", json::array({1, 1}));
    w.I16(pen[0].get<long>());
    w.I16(pen[1].get<long>());
    w.I16(Int(object, "mode", 8));
    const json pattern = object.value("pattern", json::array({255, 255, 255, 255, 255, 255, 255, 255}));
    if (pattern.size() != 8) Fail("a pattern is eight bytes");
    for (const json& b : pattern) w.U8(b.get<unsigned>());
    Color(w, object.value("fore", json::array({0, 0, 0})));
    Color(w, object.value("back", json::array({65535, 65535, 65535})));
}

void ColorsGroup(Writer& w, const json& object) {
    Color(w, object.value("fore", json::array({0, 0, 0})));
    Color(w, object.value("back", json::array({65535, 65535, 65535})));
}

void Colors8Group(Writer& w, const json& object) {
    for (const char* key : {"fore8", "back8"}) {
        if (object.contains(key)) {
            const json rgb = object.at(key);
            if (!rgb.is_array() || rgb.size() != 3) Fail("an 8-bit colour is three numbers");
            w.U8(1);
            for (const json& c : rgb) w.U8(c.get<unsigned>());
        } else {
            for (int i = 0; i < 4; ++i) w.U8(0);
        }
    }
}

void InsertGroup(Writer& w, const json& object) {
    const json insert = object.value("insert", json::object());
    w.I32(Int(insert, "content", 0));
    w.U8(Flag(insert, "fitContent", false));
    w.U8(Flag(insert, "fitView", false));
}

void PictureGroup(Writer& w, const json& object) { w.I16(object.value("picture", 0)); }

void TextEditGroup(Writer& w, const json& object) {
    const json edit = object.value("textEdit", json::object());
    UInt16 attributes = 0;
    if (Flag(edit, "editable", false)) attributes |= 0x4000;
    if (Flag(edit, "selectable", true)) attributes |= 0x2000;
    if (Flag(edit, "wordWrap", true)) attributes |= 0x1000;
    w.I16(attributes);
    w.I16(Int(edit, "traits", 0));
    w.PString(edit.value("text", std::string()));
}

void DialogGroup(Writer& w, const json& object) {
    const json dialog = object.value("dialog", json::object());
    w.I32(dialog.contains("default") ? Code(dialog.at("default")) : 0);
    w.I32(dialog.contains("cancel") ? Code(dialog.at("cancel")) : 0);
}

void EditGroup(Writer& w, const json& object) {
    const json edit = object.value("edit", json::object());
    w.PString(edit.value("text", std::string()));
    w.I16(Int(edit, "maxChars", 255));
    w.I16(Int(edit, "traits", 0));
    w.I32(edit.contains("message") ? Code(edit.at("message")) : 0);
}

void CommandGroup(Writer& w, const json& object) { w.I32(Int(object, "command", 0)); }

void RadioGroup(Writer& w, const json& object) {
    w.I32(object.contains("current") ? Code(object.at("current")) : 0);
}

void ExtraGroup(Writer& w, const json& object) {
    for (const json& field : object.value("extra", json::array())) {
        if (!field.is_object() || field.size() != 1) Fail("an extra field is one {kind: value}");
        const std::string kind = field.begin().key();
        const json& value = field.begin().value();
        if (kind == "int16") w.I16(value.get<long>());
        else if (kind == "int32") w.I32(value.get<long long>());
        else if (kind == "uint8" || kind == "bool") w.U8(value.is_boolean() ? unsigned(value.get<bool>()) : value.get<unsigned>());
        else if (kind == "pstring") w.PString(value.get<std::string>());
        else if (kind == "ostype") w.I32(Code(value));
        else if (kind == "rgb") Color(w, value);
        else if (kind == "rgb8") for (const json& c : value) w.U8(c.get<unsigned>());
        else Fail("unknown extra field kind " + kind);
    }
}

using Group = void (*)(Writer&, const json&);

const std::map<std::string, Group>& Groups() {
    static const std::map<std::string, Group> groups = {
        {"pane", PaneGroup},       {"view", ViewGroup},           {"window", WindowGroup},  {"control", ControlGroup},
        {"title", TitleGroup},     {"items", ItemsGroup},         {"text", TextGroup},      {"scroller", ScrollerGroup},
        {"attachment", AttachmentGroup}, {"border", BorderGroup}, {"colors", ColorsGroup},  {"colors8", Colors8Group},
        {"insert", InsertGroup},   {"picture", PictureGroup},     {"textEdit", TextEditGroup},
        {"command", CommandGroup}, {"dialog", DialogGroup},   {"edit", EditGroup}, {"radio", RadioGroup},
    };
    return groups;
}

// The fields each known class reads, in order.
const std::map<std::string, std::vector<std::string>>& Layouts() {
    static const std::map<std::string, std::vector<std::string>> layouts = {
        {"wind", {"window"}}, {"dlog", {"window", "dialog"}},
        {"pane", {"pane"}}, {"fbox", {"pane"}}, {"Splt", {"pane"}}, {"FcBr", {"pane"}}, {"icsP", {"pane"}},
        {"view", {"pane", "view"}}, {"CmdV", {"pane", "view"}}, {"RorV", {"pane", "view"}},
        {"svDs", {"pane", "view"}}, {"svDr", {"pane", "view"}}, {"sBBd", {"pane", "view"}},
        {"WerV", {"pane", "view"}},
        {"Insr", {"pane", "view", "insert"}}, {"CmIn", {"pane", "view", "insert"}},
        {"pbut", {"pane", "control", "title"}}, {"etxt", {"pane", "edit"}}, {"cbox", {"pane", "control", "title"}},
        {"popb", {"pane", "control", "title", "items"}},
        {"stxt", {"pane", "text"}}, {"capt", {"pane", "text"}}, {"StAt", {"pane", "text"}},
        {"PrCp", {"pane", "text"}},
        {"scrl", {"pane", "view", "scroller"}}, {"SclV", {"pane", "view", "scroller"}},
        {"SNBv", {"pane", "view", "scroller"}},
        {"PiCT", {"pane", "view", "picture"}}, {"ffPc", {"pane", "view", "picture"}},
        {"CtxE", {"pane", "view", "textEdit"}},
        {"TabV", {"pane", "control", "items"}},
        {"Cbvb", {"pane", "control", "title", "command"}},
        {"Crgv", {"pane", "view", "radio"}},
        {"brda", {"attachment", "border"}}, {"bRda", {"attachment", "border"}},
        {"cea ", {"attachment", "colors"}}, {"ccEa", {"attachment", "colors", "colors8"}},
    };
    return layouts;
}

void CompileObject(Writer& w, const json& object) {
    if (!object.is_object() || !object.contains("class")) Fail("every object needs a class");
    const std::string classID = object.at("class").get<std::string>();
    std::vector<std::string> layout;
    if (object.contains("layout")) {
        layout = object.at("layout").get<std::vector<std::string>>();
    } else {
        auto it = Layouts().find(classID);
        if (it == Layouts().end()) Fail("class '" + classID + "' needs a layout");
        layout = it->second;
    }
    Writer data;
    data.I32(Code(json(classID)));
    for (const std::string& group : layout) {
        auto it = Groups().find(group);
        if (it == Groups().end()) Fail("unknown field group " + group);
        it->second(data, object);
    }
    ExtraGroup(data, object);
    w.I32(Code(json("objd")));
    w.I32((long long)data.bytes.size());
    w.bytes += data.bytes;
    const json attachments = object.value("attachments", json::array());
    const json subs = object.value("subs", json::array());
    if (!attachments.empty() || !subs.empty()) {
        w.I32(Code(json("begs")));
        for (const json& a : attachments) CompileObject(w, a);
        for (const json& s : subs) CompileObject(w, s);
        w.I32(Code(json("ends")));
    }
}

long ResourceID(const std::string& key) {
    std::size_t used = 0;
    const long id = std::stol(key, &used);
    if (used != key.size() || id < -32768 || id > 32767) Fail("bad resource id " + key);
    return id;
}

void Record(Writer& w, const char* type, long id, const std::string& bytes) {
    w.I32(Code(json(type)));
    w.I16(id);
    w.I32((long long)bytes.size());
    w.bytes += bytes;
}

}  // namespace

std::string ViewCompiler::CompileObjects(const json& inTop) {
    Writer w;
    if (inTop.is_array()) {
        for (const json& object : inTop) CompileObject(w, object);
    } else {
        CompileObject(w, inTop);
    }
    w.I32(Code(json("end.")));
    return w.bytes;
}

std::string ViewCompiler::CompileFile(const json& inLayouts) {
    Writer out;
    // Named copies: ranges over temporaries confuse the compiler's initialisation analysis.
    static const json kNone = json::object();
    const json& views = inLayouts.contains("PPob") ? inLayouts.at("PPob") : kNone;
    const json& lists = inLayouts.contains("RidL") ? inLayouts.at("RidL") : kNone;
    for (auto it = views.begin(); it != views.end(); ++it) {
        Record(out, "PPob", ResourceID(it.key()), CompileObjects(it.value()));
    }
    for (auto entry = lists.begin(); entry != lists.end(); ++entry) {
        const std::string key = entry.key();
        const json& ids = entry.value();
        Writer list;
        list.I16(long(ids.size()));
        for (const json& id : ids) list.I32(Code(id));
        Record(out, "RidL", ResourceID(key), list.bytes);
    }
    const json& menus = inLayouts.contains("MENU") ? inLayouts.at("MENU") : kNone;
    for (auto entry = menus.begin(); entry != menus.end(); ++entry) {
        const json& menu = entry.value();
        Writer bytes;
        bytes.PString(menu.value("title", std::string()));
        const json& items = menu.contains("items") ? menu.at("items") : kNone;
        bytes.I16(long(items.size()));
        for (auto it = items.begin(); it != items.end(); ++it) {
            const json& item = *it;
            bytes.PString(item.value("text", std::string("-")));
            bytes.I32(item.value("command", 0LL));
            const std::string key = item.value("key", std::string());
            if (key.size() > 1) Fail("a key equivalent is one character");
            bytes.U8(key.empty() ? 0u : unsigned(UInt8(key[0])));
            bytes.U8(item.value("enabled", true));
        }
        Record(out, "MENU", ResourceID(entry.key()), bytes.bytes);
    }
    const json& bars = inLayouts.contains("MBAR") ? inLayouts.at("MBAR") : kNone;
    for (auto entry = bars.begin(); entry != bars.end(); ++entry) {
        Writer bytes;
        bytes.I16(long(entry.value().size()));
        for (auto it = entry.value().begin(); it != entry.value().end(); ++it) bytes.I16(it->get<long>());
        Record(out, "MBAR", ResourceID(entry.key()), bytes.bytes);
    }
    return out.bytes;
}
