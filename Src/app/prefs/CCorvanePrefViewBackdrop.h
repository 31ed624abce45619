// The backdrop panel: whether backdrop pictures keep their proportions and
// whether thumbnails mark the pages that have one, with a sample page of the
// live board's ink over a sample picture that shows each choice at once.
#pragma once

#include <memory>

#include "CCorvanePrefView.h"
#include "LListener.h"
#include "StringListIDs.h"

class CPenList;
class CSmallBoardView;

class CPrefView_Backdrop : public CCorvanePrefView, public LListener {
public:
    static constexpr ClassIDT class_ID = FourCC("PfBd");

    // The sample page copies the live board page; err_NilPointer without a board manager.
    explicit CPrefView_Backdrop(LStream* inStream);
    ~CPrefView_Backdrop() override;

    void FinishCreateSelf() override;
    void SetPreferences(CCorvaneSettings& inSettings) override;
    void GetPreferences(CCorvaneSettings& ioSettings) override;
    bool Validate(long*) override { return true; }
    void ListenToMessage(MessageT inMessage, void* ioParam) override;

    CPenList& GetSamplePage() { return *mSample; }
    CSmallBoardView& GetPreview();

private:
    std::unique_ptr<CPenList> mSample;
};
