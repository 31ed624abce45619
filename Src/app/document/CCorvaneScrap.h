// The application's pages on the system clipboard. Pages never travel as
// bytes inside the program: the bridge keeps its own copies of what it put
// there (the private clip) and only promises the page flavour 'Tvox' (the
// pages as one group stream) and, for a single page, its 'PICT' picture,
// rendered when another program, or the quit, asks for them. The private clip
// belongs to one clipboard: once anyone else changes the clipboard it is
// dropped at the next synchronisation, and 'Tvox' bytes left there by another
// copy of the program are read back into pages.
#pragma once

#include <memory>
#include <vector>

#include "Pictures.h"
#include "SnapServices.h"
#include "UScrap.h"

class CPenList;

class CCorvaneScrap : public ASnapClipboard {
public:
    // Loads the clipboard and remembers its present contents.
    CCorvaneScrap();
    // Renders every outstanding promise first, while the pages still exist.
    ~CCorvaneScrap() override;
    CCorvaneScrap(const CCorvaneScrap&) = delete;
    CCorvaneScrap& operator=(const CCorvaneScrap&) = delete;

    // Drops the private clip when the clipboard is no longer the one it belongs to.
    void ScrapSync();

    // Clears the clipboard and puts copies of the pages there; nothing when there are none.
    void PutVectorData(const std::vector<CPenList*>& inPages) override;
    void PutVectorData(CPenList* inPage);

    bool HasData(ScrapFlavorType inFlavor);
    bool HasVectorData() override;
    bool HasPictData();
    // New copies of the clipboard's pages, the caller's; empty when there are none or they cannot be read.
    std::vector<std::unique_ptr<CPenList>> GetGroupVectorData() override;
    // A copy of the first page on the clipboard, or nullptr.
    std::unique_ptr<CPenList> GetOneVectorData();

    // Renders one promised flavour of the clipboard it was made for; kScrapPromiseNotKeptErr when it cannot.
    OSStatus KeepPromise(ScrapRef inScrap, ScrapFlavorType inFlavor);
    // Reads 'Tvox' bytes someone else put on the clipboard into the private clip.
    void LocalizeFlattenedData();

    // Clears the clipboard and puts the picture's bytes as 'PICT' and, with it, the Pascal string as 'TEXT'.
    void PutPicData(PicHandle inPicture, const unsigned char* inText);

    const std::vector<std::unique_ptr<CPenList>>& GetPrivateClip() const { return mPrivateClip; }

private:
    std::vector<std::unique_ptr<CPenList>> mPrivateClip;
    ScrapRef mScrap = nullptr;  // the clipboard the private clip belongs to
    // The promise keepers registered with the clipboard reach the bridge only while it lives (this goes
    // with it): the clipboard may outlive the bridge holding a promise that could not be kept.
    std::shared_ptr<CCorvaneScrap*> mKeeperTarget;
};

// The promise keeper registered with the clipboard: asks the bridge to keep the promise.
OSStatus LocalPromiseKeeperProc_v(ScrapRef inScrap, ScrapFlavorType inFlavor, CCorvaneScrap* inBridge);
