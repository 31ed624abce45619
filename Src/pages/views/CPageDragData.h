// What a drag of pages carries. The in-application record of each dragged
// page (the pane that started the drag, the renderer of the page, the list of
// all dragged pages) lives only in this object, inside this process: another
// program cannot offer it, since pointers in bytes could be forged. Page
// streams, pictures and files travel as ordinary MIME data.
#pragma once

#include <QMimeData>
#include <filesystem>
#include <optional>
#include <vector>

#include "Handle.h"
#include "ToolboxTypes.h"

class CBoardImage;
class CPenList;
class LPane;

// The page stream of one page, without its length word; untrusted from other processes.
inline constexpr char kPageStreamMimeType[] = "application/x-corvane-tvox";
inline constexpr char kPictMimeType[] = "image/x-pict";

// The sender-only record of one dragged page.
struct SPageDragRecord {
    LPane* sourcePane = nullptr;
    CBoardImage* renderer = nullptr;
    const std::vector<CPenList*>* pages = nullptr;  // every dragged page, valid while the drag runs
    bool firstItem = false;
};

// Found with dynamic_cast: a plain QMimeData from elsewhere never carries records.
class CPageDragData : public QMimeData {
public:
    std::vector<SPageDragRecord> mRecords;
};

// One item of a drop as the drop targets read it: the flavours it carries.
struct CDropItem {
    std::optional<SPageDragRecord> pageRecord;  // 'tVoX', only from this process
    std::optional<QByteArray> pageStream;       // 'Tvox'
    std::optional<QByteArray> picture;          // 'PICT' bytes, made from other programs' images as needed
    std::optional<std::filesystem::path> file;  // 'hfs '
    OSType fileType = 0;                        // of the file ('????' when unknown)
};

namespace PageDrag {

// The items of a drop: one per dragged page from this process; from elsewhere
// one item with the page stream or picture offered, or one item per local file.
std::vector<CDropItem> ItemsOf(const QMimeData& data);

// A new handle with a copy of the bytes; nullptr without memory.
Handle HandleFrom(const QByteArray& bytes);
// A new handle holding dropped picture bytes, once they read as a whole picture; nullptr otherwise.
Handle PictureHandleFrom(const QByteArray& bytes);

// One dragged page: the renderer that draws it (its page is the renderer's).
struct SDraggedPage {
    CBoardImage* renderer = nullptr;
};

// The drag data of pages dragged from a pane: one record per page, and for the
// first page its page stream (no length word), its picture as PICT and as PNG.
// `pages` must outlive the drag.
CPageDragData* MakeDragData(LPane* source, const std::vector<SDraggedPage>& dragged,
                            const std::vector<CPenList*>* pages);

// PICT picture bytes (without the 512-byte file header) of an image; empty when it cannot be made.
QByteArray PictFromImage(const QImage& image);

}  // namespace PageDrag
