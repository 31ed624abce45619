/*
 * Turns parsed JSON into one run of big-endian binary records. CompileFile takes the resource
 * sections in a fixed order and wraps each body with Record; object trees go through
 * CompileObjects, which recurses with CompileObject. For each object a list of group names, given
 * in the JSON or found in Layouts(), selects functions from Groups(), and each appends its fields
 * to a shared Writer. The fields carry no tags or padding, so the order of the writes is the
 * format itself. Missing keys mostly take defaults, while bad input throws, so a caller gets a
 * complete result or none.
 */
#include "ViewCompiler.h"

#include <array>
#include <map>
#include <vector>

#include "MacRoman.h"
#include "MenuKeys.h"
#include "ToolboxTypes.h"

using nlohmann::json;

namespace {

// Append-only buffer. A length that stands before its data is known only once the data is built,
// so callers fill a second Writer and then append its bytes to the first.
struct Writer {
    std::string bytes;
    void U8(unsigned v) { bytes.push_back(char(v & 0xFF)); }
    // High byte first whatever the host's byte order: 0x1234 becomes 12 34 and -1 becomes FF FF.
    // Bits above the low sixteen are dropped, so signed and unsigned 16-bit values share this
    // method.
    void I16(long v) {
        U8(unsigned(v >> 8));
        U8(unsigned(v));
    }
    // The wide parameter lets an unsigned value with bit 31 set arrive as a positive number even
    // where long has 32 bits. -1 still comes out as FF FF FF FF.
    void I32(long long v) {
        I16(long((v >> 16) & 0xFFFF));
        I16(long(v & 0xFFFF));
    }
    void PString(const std::string& utf8) {
        std::string text = MacRoman::FromUtf8(utf8);
        // A character the layouts cannot store would show as '?' in the program.
        if (MacRoman::ToUtf8(text) != utf8)
            throw ViewCompiler::Error("text with a character outside Mac OS Roman: " + utf8);
        // The limit applies to the converted text, because the length prefix is a single byte. An
        // accented letter that takes two bytes in UTF-8 counts as one here.
        if (text.size() > 255) throw ViewCompiler::Error("text longer than 255 bytes: " + utf8);
        U8(unsigned(text.size()));
        bytes += text;
    }
};

// Being noreturn lets a function that returns a value, such as Code, end in a call to Fail without
// a return statement.
[[noreturn]] void Fail(const std::string& what) { throw ViewCompiler::Error(what); }

// The first character lands in the top byte, so "pane" gives 0x70616E65 and I32 writes the letters
// back in reading order. The size is in bytes and trailing spaces count. The UInt8 casts keep a
// character above 0x7F from spreading its sign bit over the others.
long long CodeOf(const std::string& s) {
    if (s.size() != 4) Fail("four-character code expected: '" + s + "'");
    return (long long)((UInt32(UInt8(s[0])) << 24) | (UInt32(UInt8(s[1])) << 16) | (UInt32(UInt8(s[2])) << 8) |
                       UInt32(UInt8(s[3])));
}

// A four-character code given as text, or a number.
long long Code(const json& value) {
    // The JSON type decides, not the look of the value: 1234 is stored as that number, while
    // "1234" is packed as four characters.
    if (value.is_number_integer()) return value.get<long long>();
    if (value.is_string()) return CodeOf(value.get_ref<const std::string&>());
    Fail("a code must be four characters or a number");
}

// The fallback stands in for an absent key only. A key that is present with null makes get throw.
long long Int(const json& obj, const char* key, long long fallback) {
    return obj.contains(key) ? obj.at(key).get<long long>() : fallback;
}

// The value must be a JSON true or false; get<bool> throws on 0 or 1.
bool Flag(const json& obj, const char* key, bool fallback) {
    return obj.contains(key) ? obj.at(key).get<bool>() : fallback;
}

// Members are read in place and defaults are plain values: copies of JSON values, and loops over
// temporary ones, are where GCC's uninitialised-use analysis loses its way inside the JSON library.
const json& Section(const json& obj, const char* key) {
    // Static, so the returned reference stays valid after the call. Otherwise the reference points
    // into obj, which must outlive it.
    static const json kEmpty = json::object();
    return obj.contains(key) ? obj.at(key) : kEmpty;
}

const json& List(const json& obj, const char* key) {
    static const json kEmpty = json::array();
    return obj.contains(key) ? obj.at(key) : kEmpty;
}

// Accepts exactly N elements or no key at all; a shorter list is not padded. The text in what
// starts the error message, as in "two numbers expected for size".
template <std::size_t N>
std::array<long long, N> Numbers(const json& obj, const char* key, const std::array<long long, N>& fallback,
                                 const char* what) {
    if (!obj.contains(key)) return fallback;
    const json& v = obj.at(key);
    if (!v.is_array() || v.size() != N) Fail(std::string(what) + " for " + key);
    std::array<long long, N> numbers{};
    for (std::size_t i = 0; i < N; ++i) numbers[i] = v[i].get<long long>();
    return numbers;
}

std::array<long long, 2> Pair(const json& obj, const char* key, const std::array<long long, 2>& fallback) {
    return Numbers<2>(obj, key, fallback, "two numbers expected");
}

// Writes three 16-bit components, six bytes in all, which is why the full intensity in kWhite is
// 65535 and not 255.
void Color(Writer& w, const json& obj, const char* key, const std::array<long long, 3>& fallback) {
    for (long long c : Numbers<3>(obj, key, fallback, "a colour is three numbers")) w.I16(long(c));
}

// An absent key would give three zero bytes here, so Colors8Group tests for the key first and
// writes its own marker.
void Colors8(Writer& w, const json& obj, const char* key) {
    for (long long c : Numbers<3>(obj, key, {}, "an 8-bit colour is three numbers")) w.U8(unsigned(c));
}

constexpr std::array<long long, 3> kBlack = {0, 0, 0};
constexpr std::array<long long, 3> kWhite = {65535, 65535, 65535};

// ---- Groups ---------------------------------------------------------------------------

void PaneGroup(Writer& w, const json& object) {
    const json& pane = Section(object, "pane");
    const auto size = Pair(pane, "size", {0, 0});
    const auto at = Pair(pane, "at", {0, 0});
    w.I32(pane.contains("id") ? Code(pane.at("id")) : 0);
    w.I16(long(size[0]));
    w.I16(long(size[1]));
    w.U8(Flag(pane, "visible", true));
    w.U8(Flag(pane, "enabled", true));
    if (pane.contains("bind")) {
        const json& bind = pane.at("bind");
        // The four flags are given together or left out together. A partial list is refused
        // because the flags are told apart only by position.
        if (!bind.is_array() || bind.size() != 4) Fail("bind is four flags: left, top, right, bottom");
        for (const json& b : bind) w.U8(b.get<bool>());
    } else {
        for (int i = 0; i < 4; ++i) w.U8(0);
    }
    w.I32(at[0]);
    w.I32(at[1]);
    w.I32(Int(pane, "userCon", 0));
    w.I32(-1);  // inside the default view
}

void ViewGroup(Writer& w, const json& object) {
    const json& view = Section(object, "view");
    // The image size falls back to the pane's size, and to zero if that is absent too. With a pane
    // size of [200, 100] and no view section, the pairs written are 200 100, 0 0 and 1 1. The
    // braces fix the order image, scroll, unit.
    for (const auto& pair : {Pair(view, "image", Pair(Section(object, "pane"), "size", {0, 0})),
                             Pair(view, "scroll", {0, 0}), Pair(view, "unit", {1, 1})}) {
        w.I32(pair[0]);
        w.I32(pair[1]);
    }
    w.I16(Int(view, "overhang", 0));
}

void WindowGroup(Writer& w, const json& object) {
    const json& window = Section(object, "window");
    static const std::map<std::string, UInt32> kAttributes = {
        {"modal", 1u << 31},     {"floating", 1u << 30},     {"regular", 1u << 29},
        {"utility", 1u << 28},   {"closeBox", 1u << 1},      {"resizable", 1u << 4},
        {"targetable", 1u << 7}, {"hideOnSuspend", 1u << 8}, {"noActivates", 1u << 16}};
    UInt32 attributes = 0;
    if (window.contains("attributes")) {
        // A given list replaces the default set instead of adding to it: ["modal"] gives
        // 0x80000000 and an empty list gives 0.
        for (const json& name : window.at("attributes")) {
            auto it = kAttributes.find(name.get<std::string>());
            if (it == kAttributes.end()) Fail("unknown window attribute " + name.get<std::string>());
            attributes |= it->second;
        }
    } else {
        // Comes to 0x20000082: bits 29, 1 and 7.
        attributes = kAttributes.at("regular") | kAttributes.at("closeBox") | kAttributes.at("targetable");
    }
    w.PString(window.value("title", std::string()));
    w.I32(attributes);
    // Bounds have no default. Without this test Numbers would return its fallback, and the window
    // would silently get four zeros.
    if (!window.contains("bounds")) Fail("window bounds are top, left, bottom, right");
    for (long long b : Numbers<4>(window, "bounds", {}, "window bounds are top, left, bottom, right")) w.I16(long(b));
}

void ControlGroup(Writer& w, const json& object) {
    const json& control = Section(object, "control");
    w.I32(control.contains("message") ? Code(control.at("message")) : 0);
    w.I32(Int(control, "value", 0));
    w.I32(Int(control, "min", 0));
    w.I32(Int(control, "max", 0));
}

// Reads the title from the object itself, whereas WindowGroup takes its own from inside the window
// section.
void TitleGroup(Writer& w, const json& object) { w.PString(object.value("title", std::string())); }

void ItemsGroup(Writer& w, const json& object) {
    const json& items = List(object, "items");
    // The count comes first, as the strings have no terminator after the last one. Without an
    // items key just a zero count is written.
    w.I16(long(items.size()));
    for (const json& item : items) w.PString(item.get<std::string>());
}

void TextGroup(Writer& w, const json& object) {
    w.PString(object.value("text", std::string()));
    w.I16(object.value("traits", 0));
}

void ScrollerGroup(Writer& w, const json& object) {
    const json& scroller = Section(object, "scroller");
    for (const char* key : {"h", "v"}) {
        // A bar that is missing or null is written as -1 -1, so null can switch one off
        // explicitly. Any other value must be a pair of numbers.
        const bool none = !scroller.contains(key) || scroller.at(key).is_null();
        const auto indents = none ? std::array<long long, 2>{-1, -1} : Pair(scroller, key, {});
        w.I16(long(indents[0]));
        w.I16(long(indents[1]));
    }
    // The absent value here is -1, unlike the 0 used for absent codes in the pane and control
    // groups.
    w.I32(scroller.contains("view") ? Code(scroller.at("view")) : -1);
}

// The attachment classes in Layouts() start with this group in place of the pane group, so their
// data has no id, size or position.
void AttachmentGroup(Writer& w, const json& object) {
    const json& attachment = Section(object, "attachment");
    w.I32(attachment.contains("message") ? Code(attachment.at("message")) : 811);
    w.U8(Flag(attachment, "executeHost", true));
}

void BorderGroup(Writer& w, const json& object) {
    const auto pen = Pair(object, "pen", {1, 1});
    w.I16(long(pen[0]));
    w.I16(long(pen[1]));
    w.I16(Int(object, "mode", 8));
    // All eight bytes must be given if the key is present. The default sets every bit.
    const auto pattern =
        Numbers<8>(object, "pattern", {255, 255, 255, 255, 255, 255, 255, 255}, "a pattern is eight bytes");
    for (long long b : pattern) w.U8(unsigned(b));
    Color(w, object, "fore", kBlack);
    Color(w, object, "back", kWhite);
}

void ColorsGroup(Writer& w, const json& object) {
    Color(w, object, "fore", kBlack);
    Color(w, object, "back", kWhite);
}

void Colors8Group(Writer& w, const json& object) {
    // Each colour takes four bytes either way, a presence byte and three components, so the second
    // always starts at the same offset. A fore8 of [255, 0, 0] gives 01 FF 00 00, and a missing
    // one gives four zeros.
    for (const char* key : {"fore8", "back8"}) {
        if (object.contains(key)) {
            w.U8(1);
            Colors8(w, object, key);
        } else {
            for (int i = 0; i < 4; ++i) w.U8(0);
        }
    }
}

void InsertGroup(Writer& w, const json& object) {
    const json& insert = Section(object, "insert");
    w.I32(Int(insert, "content", 0));
    w.U8(Flag(insert, "fitContent", false));
    w.U8(Flag(insert, "fitView", false));
}

void PictureGroup(Writer& w, const json& object) { w.I16(object.value("picture", 0)); }

void TextEditGroup(Writer& w, const json& object) {
    const json& edit = Section(object, "textEdit");
    // With no textEdit section the result is 0x3000, selectable and word-wrapped; setting editable
    // as well makes it 0x7000.
    UInt16 attributes = 0;
    if (Flag(edit, "editable", false)) attributes |= 0x4000;
    if (Flag(edit, "selectable", true)) attributes |= 0x2000;
    if (Flag(edit, "wordWrap", true)) attributes |= 0x1000;
    w.I16(attributes);
    w.I16(Int(edit, "traits", 0));
    w.PString(edit.value("text", std::string()));
}

void DialogGroup(Writer& w, const json& object) {
    const json& dialog = Section(object, "dialog");
    w.I32(dialog.contains("default") ? Code(dialog.at("default")) : 0);
    w.I32(dialog.contains("cancel") ? Code(dialog.at("cancel")) : 0);
}

void EditGroup(Writer& w, const json& object) {
    const json& edit = Section(object, "edit");
    w.PString(edit.value("text", std::string()));
    // The default limit equals the longest text PString can write.
    w.I16(Int(edit, "maxChars", 255));
    w.I16(Int(edit, "traits", 0));
    w.I32(edit.contains("message") ? Code(edit.at("message")) : 0);
}

// Takes a number only. A four-character string, accepted where Code is used, makes Int throw here.
void CommandGroup(Writer& w, const json& object) { w.I32(Int(object, "command", 0)); }

void ColumnGroup(Writer& w, const json& object) {
    const json& column = Section(object, "column");
    w.I16(Int(column, "rowHeight", 0));
    w.I32(column.contains("selection") ? Code(column.at("selection")) : 0);
    w.I32(column.contains("doubleClick") ? Code(column.at("doubleClick")) : 0);
}

// Reads the same top-level key as TextGroup. No entry in Layouts() combines the two, but a custom
// layout that does would write one value twice.
void RowTraitsGroup(Writer& w, const json& object) { w.I16(object.value("traits", 0)); }

void TextOffsetGroup(Writer& w, const json& object) { w.I16(object.value("textOffset", 4)); }

void RadioGroup(Writer& w, const json& object) { w.I32(object.contains("current") ? Code(object.at("current")) : 0); }

// Appends fields that no group covers, after all the groups. They come as an array of one-key
// objects because array order is kept, while the JSON library sorts the keys of a plain object.
void ExtraGroup(Writer& w, const json& object) {
    for (const json& field : List(object, "extra")) {
        if (!field.is_object() || field.size() != 1) Fail("an extra field is one {kind: value}");
        const std::string kind = field.begin().key();
        // The two colour kinds pass the whole field on, since Color and Colors8 look the key up
        // themselves. That key is present by then, so their fallbacks do not apply.
        const json& value = field.begin().value();
        if (kind == "int16")
            w.I16(value.get<long>());
        else if (kind == "int32")
            w.I32(value.get<long long>());
        else if (kind == "uint8" || kind == "bool")
            w.U8(value.is_boolean() ? unsigned(value.get<bool>()) : value.get<unsigned>());
        else if (kind == "pstring")
            w.PString(value.get<std::string>());
        else if (kind == "ostype")
            w.I32(Code(value));
        else if (kind == "rgb")
            Color(w, field, "rgb", kBlack);
        else if (kind == "rgb8")
            Colors8(w, field, "rgb8");
        else
            Fail("unknown extra field kind " + kind);
    }
}

using Group = void (*)(Writer&, const json&);

// The shared signature lets CompileObject call a group by name. A new group needs an entry here
// before any layout can use it.
const std::map<std::string, Group>& Groups() {
    static const std::map<std::string, Group> groups = {
        {"pane", PaneGroup},
        {"view", ViewGroup},
        {"window", WindowGroup},
        {"control", ControlGroup},
        {"title", TitleGroup},
        {"items", ItemsGroup},
        {"text", TextGroup},
        {"scroller", ScrollerGroup},
        {"attachment", AttachmentGroup},
        {"border", BorderGroup},
        {"colors", ColorsGroup},
        {"colors8", Colors8Group},
        {"insert", InsertGroup},
        {"picture", PictureGroup},
        {"textEdit", TextEditGroup},
        {"command", CommandGroup},
        {"dialog", DialogGroup},
        {"edit", EditGroup},
        {"radio", RadioGroup},
        {"column", ColumnGroup},
        {"rowTraits", RowTraitsGroup},
        {"textOffset", TextOffsetGroup},
    };
    return groups;
}

// The fields each known class reads, in order.
const std::map<std::string, std::vector<std::string>>& Layouts() {
    // The order inside each list is the byte order in the object's data: "pbut" runs PaneGroup,
    // ControlGroup, then TitleGroup. Keys must have four characters, so the space in "cea "
    // belongs to it. Names are looked up in Groups() only when an object of that class is
    // compiled.
    static const std::map<std::string, std::vector<std::string>> layouts = {
        {"wind", {"window"}},
        {"dlog", {"window", "dialog"}},
        {"SpSc", {"window"}},
        {"pane", {"pane"}},
        {"fbox", {"pane"}},
        {"Splt", {"pane"}},
        {"FcBr", {"pane"}},
        {"icsP", {"pane"}},
        {"view", {"pane", "view"}},
        {"CmdV", {"pane", "view"}},
        {"RorV", {"pane", "view"}},
        {"svDs", {"pane", "view"}},
        {"svDr", {"pane", "view"}},
        {"sBBd", {"pane", "view"}},
        {"WerV", {"pane", "view"}},
        {"WzVw", {"pane", "view"}},
        {"MpnL", {"pane", "view"}},
        {"tgbx", {"pane", "view", "title"}},
        {"SSrV", {"pane", "view", "title"}},
        {"icnp", {"pane", "picture"}},
        {"Cwhd", {"pane", "control", "title", "textOffset"}},
        {"Insr", {"pane", "view", "insert"}},
        {"CmIn", {"pane", "view", "insert"}},
        {"pbut", {"pane", "control", "title"}},
        {"etxt", {"pane", "edit"}},
        {"FlEt", {"pane", "edit"}},
        {"cbox", {"pane", "control", "title"}},
        {"pbar", {"pane", "control"}},
        {"rdbt", {"pane", "control", "title"}},
        {"bbut", {"pane", "control", "title", "textOffset"}},
        {"CvHB", {"pane", "control", "title", "textOffset"}},
        {"picb", {"pane", "control", "title", "picture"}},
        {"ObCo", {"pane", "view", "column", "rowTraits"}},
        {"TxCo", {"pane", "view", "column", "rowTraits"}},
        {"svEx", {"pane", "view"}},
        {"LsHD", {"pane", "view"}},
        {"popb", {"pane", "control", "title", "items"}},
        {"popm", {"pane", "control", "title", "items"}},
        {"plac", {"pane", "view"}},
        {"txcl", {"pane", "view", "column", "rowTraits"}},
        {"ietx", {"pane", "edit"}},
        {"istx", {"pane", "text"}},
        {"itgb", {"pane", "view", "title"}},
        {"stxt", {"pane", "text"}},
        {"capt", {"pane", "text"}},
        {"StAt", {"pane", "text"}},
        {"PrCp", {"pane", "text"}},
        {"scrl", {"pane", "view", "scroller"}},
        {"SclV", {"pane", "view", "scroller"}},
        {"SNBv", {"pane", "view", "scroller"}},
        {"PiCT", {"pane", "view", "picture"}},
        {"ffPc", {"pane", "view", "picture"}},
        {"skPT", {"pane", "view", "picture"}},
        {"CtxE", {"pane", "view", "textEdit"}},
        {"TabV", {"pane", "control", "items"}},
        {"Cbvb", {"pane", "control", "title", "command"}},
        {"Crgv", {"pane", "view", "radio"}},
        {"brda", {"attachment", "border"}},
        {"bRda", {"attachment", "border"}},
        {"cea ", {"attachment", "colors"}},
        {"ccEa", {"attachment", "colors", "colors8"}},
    };
    return layouts;
}

void CompileObject(Writer& w, const json& object) {
    if (!object.is_object() || !object.contains("class")) Fail("every object needs a class");
    const std::string classID = object.at("class").get<std::string>();
    std::vector<std::string> layout;
    // A layout in the JSON overrides the table entry and is the only way to compile a class the
    // table lacks. An empty list is allowed and leaves the class code plus any extra fields.
    if (object.contains("layout")) {
        layout = object.at("layout").get<std::vector<std::string>>();
    } else {
        auto it = Layouts().find(classID);
        if (it == Layouts().end()) Fail("class '" + classID + "' needs a layout");
        layout = it->second;
    }
    // Built apart from w because the length goes ahead of the data. The class code counts towards
    // it: a bare "pane" object has 4 + 30 = 34 bytes.
    Writer data;
    data.I32(CodeOf(classID));
    for (const std::string& group : layout) {
        auto it = Groups().find(group);
        if (it == Groups().end()) Fail("unknown field group " + group);
        it->second(data, object);
    }
    ExtraGroup(data, object);
    w.I32(CodeOf("objd"));
    w.I32((long long)data.bytes.size());
    w.bytes += data.bytes;
    const json& attachments = List(object, "attachments");
    const json& subs = List(object, "subs");
    // An object without children gets no begs/ends pair. Otherwise attachments precede subs within
    // one pair, and each child may open a pair of its own, so the nesting follows the JSON tree.
    if (!attachments.empty() || !subs.empty()) {
        w.I32(CodeOf("begs"));
        for (const json& a : attachments) CompileObject(w, a);
        for (const json& s : subs) CompileObject(w, s);
        w.I32(CodeOf("ends"));
    }
}

long ResourceID(const std::string& key) {
    std::size_t used = 0;
    const long id = std::stol(key, &used);
    // stol stops quietly at the first character it cannot use, so the used count is what rejects
    // "128a". The range test keeps the id within the signed 16 bits Record writes; "40000" fails.
    // Text with no leading number makes stol itself throw.
    if (used != key.size() || id < -32768 || id > 32767) Fail("bad resource id " + key);
    return id;
}

// The header is ten bytes, and the length it holds covers the body alone.
void Record(Writer& w, const char* type, long id, const std::string& bytes) {
    w.I32(CodeOf(type));
    w.I16(id);
    w.I32((long long)bytes.size());
    w.bytes += bytes;
}

}  // namespace

std::string ViewCompiler::CompileObjects(const json& inTop) {
    Writer w;
    // An array puts several top-level objects side by side in one stream, still closed by a single
    // end marker. An empty array yields the marker only.
    if (inTop.is_array()) {
        for (const json& object : inTop) CompileObject(w, object);
    } else {
        CompileObject(w, inTop);
    }
    w.I32(CodeOf("end."));
    return w.bytes;
}

std::string ViewCompiler::CompileFile(const json& inLayouts) {
    Writer out;
    const json& views = Section(inLayouts, "PPob");
    const json& lists = Section(inLayouts, "RidL");
    // The library iterates object keys in sorted text order, so "1000" comes before "128" and the
    // order in the source file has no effect on the output.
    for (auto it = views.begin(); it != views.end(); ++it) {
        Record(out, "PPob", ResourceID(it.key()), CompileObjects(it.value()));
    }
    for (auto entry = lists.begin(); entry != lists.end(); ++entry) {
        const std::string key = entry.key();
        const json& ids = entry.value();
        Writer list;
        list.I16(long(ids.size()));
        // Entries may be numbers or four-character codes, four bytes each.
        for (const json& id : ids) list.I32(Code(id));
        Record(out, "RidL", ResourceID(key), list.bytes);
    }
    const json& menus = Section(inLayouts, "MENU");
    for (auto entry = menus.begin(); entry != menus.end(); ++entry) {
        const json& menu = entry.value();
        Writer bytes;
        bytes.PString(menu.value("title", std::string()));
        const json& items = List(menu, "items");
        bytes.I16(long(items.size()));
        // Collects the extra key data in the same pass as the plain menu. Its count is known only
        // after the loop, so it is put in front afterwards.
        Writer extended;
        long extendedCount = 0;
        for (auto it = items.begin(); it != items.end(); ++it) {
            const json& item = *it;
            // An item without text becomes "-", the Menu Manager's notation for a dividing line.
            bytes.PString(item.value("text", std::string("-")));
            bytes.I32(item.value("command", 0LL));
            const std::string key = item.value("key", std::string());
            // The size is in UTF-8 bytes, which limits the key to one ASCII character. "N" is
            // stored as 0x4E and no key as 0.
            if (key.size() > 1) Fail("a key equivalent is one character");
            bytes.U8(key.empty() ? 0u : unsigned(UInt8(key[0])));
            bytes.U8(item.value("enabled", true));
            // Shift and function keys go into the extended menu, so the menu itself keeps its layout.
            const std::string functionKey = item.value("functionKey", std::string());
            const UInt8 virtualKey = MenuKeys::FunctionKeyOf(functionKey);
            // Zero means no function key, so it is an error only when a name was given.
            if (!functionKey.empty() && virtualKey == 0) Fail("a function key is F1 to F12: " + functionKey);
            const bool shift = item.value("shift", false);
            // The plain item has already been written, so skipping here leaves out only the
            // extended entry.
            if (virtualKey == 0 && !shift) continue;
            // Item numbers start at 1. They are stored because skipped items leave gaps: the third
            // item is written as 3 even if it is the first entry here.
            extended.I16(long(it - items.begin()) + 1);
            extended.U8(shift ? MenuKeys::kShiftModifier : 0u);
            extended.U8(virtualKey);
            ++extendedCount;
        }
        Record(out, "MENU", ResourceID(entry.key()), bytes.bytes);
        // A menu with neither shift nor function keys gets no second record. When there is one it
        // follows its menu under the same id, which is how the two can be paired.
        if (extendedCount > 0) {
            Writer xmnu;
            xmnu.I16(extendedCount);
            xmnu.bytes += extended.bytes;
            Record(out, "xmnu", ResourceID(entry.key()), xmnu.bytes);
        }
    }
    const json& bars = Section(inLayouts, "MBAR");
    for (auto entry = bars.begin(); entry != bars.end(); ++entry) {
        Writer bytes;
        // Menu ids are stored as 16-bit numbers in the order listed, so codes given as text are
        // not accepted here.
        bytes.I16(long(entry.value().size()));
        for (auto it = entry.value().begin(); it != entry.value().end(); ++it) bytes.I16(it->get<long>());
        Record(out, "MBAR", ResourceID(entry.key()), bytes.bytes);
    }
    return out.bytes;
}
