/*
 * Maps a scrap of typed flavours onto the system clipboard. ClearCurrentScrap starts a new set of
 * contents, PutScrapFlavor fills it with bytes or promises, and the read calls take from it, or
 * from the Qt clipboard when another program has replaced it. A shared identity number serves as
 * the scrap reference and goes up with each change noticed, so older references are refused with
 * internalScrapErr. Promises stay empty until a reader, or CallInScrapPromises, has the keeper
 * supply the bytes.
 */
#include "UScrap.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <cstring>
#include <map>
#include <set>

#include "Diagnostics.h"
#include "MacRoman.h"
#include "PictImages.h"
#include "UFlavorTable.h"

namespace {

const QString kPictMime = QStringLiteral("image/x-pict");
const QString kPngMime = QStringLiteral("image/png");

class ScrapMimeData;

struct ScrapState {
    UInt64 identity = 1;  // bumped on every change of the clipboard
    // Not owned here once the clipboard has it; null sends reads to the system clipboard instead.
    ScrapMimeData* ours = nullptr;
    bool connected = false;
    // Set while our own data goes in, so a change signal during that call isn't taken for another
    // program's.
    bool settingOurs = false;
};

ScrapState& State() {
    static ScrapState state;
    return state;
}

// Our contents: concrete flavours and promises; a promise is rendered through the keeper when asked for.
class ScrapMimeData : public QMimeData {
public:
    struct Flavor {
        ScrapFlavorFlags flags = 0;
        bool promised = false;
        QByteArray bytes;
    };
    std::map<ScrapFlavorType, Flavor> flavors;
    ScrapPromiseKeeper keeper;
    ScrapRef ref = nullptr;

    QStringList formats() const override {
        QStringList list;
        for (const auto& [type, flavor] : flavors) {
            // Sender-only flavours are kept from other programs, but FlavorBytes still hands them
            // out inside this one.
            if (!(flavor.flags & kScrapFlavorMaskSenderOnly)) list << QString::fromStdString(UScrap::MimeTypeOf(type));
        }
        // Any program can paste a picture as PNG; only a few know PICT.
        if (list.contains(kPictMime)) list << kPngMime;
        return list;
    }
    bool hasFormat(const QString& inMime) const override { return formats().contains(inMime); }

    bool Render(ScrapFlavorType inType) {
        auto it = flavors.find(inType);
        if (it == flavors.end()) return false;
        if (!it->second.promised) return true;
        if (!keeper) return false;
        try {
            keeper(ref, inType);  // calls PutScrapFlavor with the data
        } catch (...) {
            LogDiagnostic("The clipboard's promise keeper failed");
            return false;
        }
        // Success is judged by the entry itself: the keeper must have called PutScrapFlavor with
        // data, which clears the promise mark.
        it = flavors.find(inType);
        return it != flavors.end() && !it->second.promised;
    }

protected:
    QVariant retrieveData(const QString& inMime, QMetaType) const override {
        // Qt asks through a const method, yet keeping a promise stores the bytes in this object.
        auto* self = const_cast<ScrapMimeData*>(this);
        if (inMime == kPngMime) {
            if (!hasFormat(kPngMime) || !self->Render(kScrapFlavorTypePicture)) return QVariant();
            return PictImages::ToPng(flavors.at(kScrapFlavorTypePicture).bytes);
        }
        const ScrapFlavorType type = UScrap::FlavorOf(inMime.toStdString());
        if (type == 0 || !self->Render(type)) return QVariant();
        const QByteArray& bytes = flavors.at(type).bytes;
        // Text is held in Mac Roman and leaves as Unicode; the other flavours go out byte for
        // byte.
        if (type == FourCC("TEXT")) {
            return QString::fromStdString(MacRoman::ToUtf8(std::string(bytes.constData(), std::size_t(bytes.size()))));
        }
        return bytes;
    }
};

QClipboard* Clipboard() {
    // Without a GUI application there is no clipboard; scrap calls then work on our own contents
    // only.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) return nullptr;
    QClipboard* clipboard = QGuiApplication::clipboard();
    ScrapState& state = State();
    if (!state.connected) {
        state.connected = true;
        QObject::connect(clipboard, &QClipboard::dataChanged, [] {
            ScrapState& s = State();
            if (s.settingOurs) return;
            ++s.identity;  // someone else's contents: ours are gone
            s.ours = nullptr;
        });
    }
    return clipboard;
}

// The number is only dressed as a pointer for comparing and isn't dereferenced here; starting at 1
// keeps the first ref from being null.
ScrapRef CurrentRef() { return reinterpret_cast<ScrapRef>(static_cast<std::uintptr_t>(State().identity)); }

// The data behind a ref that is still current: ours, or what another program put there.
ScrapMimeData* OursIfCurrent(ScrapRef inScrap) {
    ScrapState& state = State();
    return inScrap == CurrentRef() ? state.ours : nullptr;
}

}  // namespace

OSStatus LoadScrap() { return noErr; }
OSStatus UnloadScrap() { return noErr; }

OSStatus ClearCurrentScrap() {
    QClipboard* clipboard = Clipboard();
    ScrapState& state = State();
    auto* data = new ScrapMimeData;
    // The identity goes up before the ref is taken, so refs handed out earlier stop matching.
    ++state.identity;
    data->ref = CurrentRef();
    // Switched before the clipboard gets the new data, since it then deletes the old object this
    // pointed to.
    state.ours = data;
    if (clipboard != nullptr) {
        state.settingOurs = true;
        clipboard->setMimeData(data);  // the clipboard owns it
        state.settingOurs = false;
    }
    return noErr;
}

OSStatus GetCurrentScrap(ScrapRef* outScrap) {
    // Called for its side effect: the first call connects the change signal that keeps the
    // identity up to date.
    Clipboard();
    *outScrap = CurrentRef();
    return noErr;
}

OSStatus PutScrapFlavor(ScrapRef inScrap, ScrapFlavorType inType, ScrapFlavorFlags inFlags, SInt32 inSize,
                        const void* inData) {
    ScrapMimeData* ours = OursIfCurrent(inScrap);
    if (ours == nullptr) return internalScrapErr;
    ScrapMimeData::Flavor& flavor = ours->flavors[inType];
    flavor.flags = inFlags;
    if (inSize == kScrapFlavorSizeUnknown && inData == nullptr) {
        flavor.promised = true;
        return noErr;
    }
    // Null data is accepted with size 0, which stores an empty flavour.
    if (inSize < 0 || (inSize > 0 && inData == nullptr)) return paramErr;
    flavor.promised = false;
    flavor.bytes = QByteArray(static_cast<const char*>(inData), inSize);
    return noErr;
}

namespace {

// Another program's contents: the bytes of a flavour, or false.
bool ForeignBytes(ScrapFlavorType inType, QByteArray& outBytes) {
    QClipboard* clipboard = Clipboard();
    const QMimeData* data = clipboard != nullptr ? clipboard->mimeData() : nullptr;
    if (data == nullptr) return false;
    if (inType == FourCC("TEXT")) {
        if (!data->hasText()) return false;
        const std::string roman = MacRoman::FromUtf8(data->text().toStdString());
        outBytes = QByteArray(roman.data(), qsizetype(roman.size()));
        return true;
    }
    const QString mime = QString::fromStdString(UScrap::MimeTypeOf(inType));
    if (!data->hasFormat(mime)) return false;
    outBytes = data->data(mime);
    return true;
}

OSStatus FlavorBytes(ScrapRef inScrap, ScrapFlavorType inType, QByteArray& outBytes) {
    if (inScrap != CurrentRef()) return internalScrapErr;
    if (ScrapMimeData* ours = State().ours) {
        // A flavour that is listed but could not be rendered is a broken promise; one not listed
        // gives noTypeErr.
        if (!ours->Render(inType)) return ours->flavors.count(inType) ? kScrapPromiseNotKeptErr : noTypeErr;
        outBytes = ours->flavors.at(inType).bytes;
        return noErr;
    }
    return ForeignBytes(inType, outBytes) ? noErr : noTypeErr;
}

}  // namespace

OSStatus GetScrapFlavorFlags(ScrapRef inScrap, ScrapFlavorType inType, ScrapFlavorFlags* outFlags) {
    if (inScrap != CurrentRef()) return internalScrapErr;
    // Reads the entry without rendering, so asking for flags doesn't call the keeper.
    if (ScrapMimeData* ours = State().ours) {
        auto it = ours->flavors.find(inType);
        if (it == ours->flavors.end()) return noTypeErr;
        *outFlags = it->second.flags;
        return noErr;
    }
    QByteArray bytes;
    if (!ForeignBytes(inType, bytes)) return noTypeErr;
    *outFlags = kScrapFlavorMaskNone;
    return noErr;
}

OSStatus GetScrapFlavorSize(ScrapRef inScrap, ScrapFlavorType inType, SInt32* outSize) {
    QByteArray bytes;
    // The length of a promise isn't known beforehand, so asking for the size makes the keeper
    // supply the bytes.
    const OSStatus status = FlavorBytes(inScrap, inType, bytes);
    if (status == noErr) *outSize = SInt32(bytes.size());
    return status;
}

OSStatus GetScrapFlavorData(ScrapRef inScrap, ScrapFlavorType inType, SInt32* ioSize, void* outData) {
    QByteArray bytes;
    const OSStatus status = FlavorBytes(inScrap, inType, bytes);
    if (status != noErr) return status;
    // A negative size counts as 0, and a short buffer gets a cut copy: room for 10 of 25 bytes
    // copies 10 and reports 10 with noErr.
    const SInt32 count = std::min<SInt32>(*ioSize < 0 ? 0 : *ioSize, SInt32(bytes.size()));
    if (count > 0) std::memcpy(outData, bytes.constData(), std::size_t(count));
    *ioSize = count;
    return noErr;
}

OSStatus SetScrapPromiseKeeper(ScrapRef inScrap, ScrapPromiseKeeper inKeeper) {
    ScrapMimeData* ours = OursIfCurrent(inScrap);
    if (ours == nullptr) return internalScrapErr;
    ours->keeper = std::move(inKeeper);
    return noErr;
}

OSStatus CallInScrapPromises() {
    ScrapMimeData* ours = State().ours;
    if (ours == nullptr) return noErr;
    // Types are gathered first because the keeper calls PutScrapFlavor, which can change the map
    // being walked.
    std::set<ScrapFlavorType> promised;
    for (const auto& [type, flavor] : ours->flavors) {
        if (flavor.promised) promised.insert(type);
    }
    OSStatus result = noErr;
    for (ScrapFlavorType type : promised) {
        // A failure is remembered, but the remaining promises are still tried.
        if (!ours->Render(type)) result = kScrapPromiseNotKeptErr;
    }
    return result;
}
