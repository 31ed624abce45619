// How the drop targets of pages read a drag: each item as the flavours it
// carries. The in-application record comes only from a drag of this process;
// page streams, pictures and files are read when a receiver asks for them, so
// following a drag costs nothing, and a promised file is written only when
// it is received.
#pragma once

#include <QByteArray>
#include <concepts>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "Handle.h"
#include "PageDragRecord.h"
#include "UDragManager.h"

// A flavour of a drop item: present or not, its value read on first use.
template <class T>
class CDropValue {
public:
    CDropValue() = default;
    // A value stands for itself.
    template <class U>
    requires std::constructible_from<T, U&&> CDropValue(U&& inValue)
        : mValue(T(std::forward<U>(inValue))), mPresent(true) {}  // NOLINT(google-explicit-constructor)
    static CDropValue Later(std::function<T()> inLoad) {
        CDropValue value;
        value.mLoad = std::move(inLoad);
        value.mPresent = true;
        return value;
    }
    explicit operator bool() const { return mPresent; }
    const T& operator*() const {
        Load();
        return *mValue;
    }
    const T* operator->() const { return &**this; }

private:
    void Load() const {
        if (!mValue) mValue = mLoad ? mLoad() : T();
    }
    mutable std::optional<T> mValue;
    std::function<T()> mLoad;
    bool mPresent = false;
};

// One item of a drop as the drop targets read it.
struct CDropItem {
    std::optional<SPageDragRecord> pageRecord;  // 'tVoX', only from this process
    CDropValue<QByteArray> pageStream;          // 'Tvox'
    CDropValue<QByteArray> picture;             // 'PICT' bytes, made from other programs' images as needed
    CDropValue<std::filesystem::path> file;     // 'hfs ', or a promised file written when it is read
    OSType fileType = 0;                        // of the file ('????' when unknown)
};

namespace PageDrag {

// The items of a drag; they read the drag, so they are used while it lasts.
std::vector<CDropItem> ItemsOf(DragReference inDrag);

// A new handle with a copy of the bytes; nullptr without memory.
Handle HandleFrom(const QByteArray& bytes);
// A new handle holding dropped picture bytes, once they read as a whole picture; nullptr otherwise.
Handle PictureHandleFrom(const QByteArray& bytes);

}  // namespace PageDrag
