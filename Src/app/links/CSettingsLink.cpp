/*
 * Copies the live preferences field by field into structs returned by value, so a later change
 * reaches a caller only when it asks again. Both getters start from a default-built struct and
 * return it untouched while the application has no preferences object.
 */
#include "CSettingsLink.h"

#include "CCorvaneApp.h"
#include "CCorvanePrefs.h"
#include "CCorvaneSettings.h"

SViewSettings CSettingsLink::GetViewSettings() const {
    SViewSettings view;
    CCorvanePrefs* prefs = mApp.GetCorvanePrefs();
    if (prefs == nullptr) return view;
    const CCorvaneSettings& settings = prefs->mSettings;
    view.mCircularNibs = settings.mPen.mRoundPens;
    view.mBackdrop.mKeepProportions = settings.mBackdrop.mKeepAspect;
    view.mBackdrop.mFitInside = settings.mBackdrop.mFitInside;
    view.mBackdrop.mFrame = settings.mBackdrop.mFrameBackdrop;
    view.mBackdrop.mCornerMark = settings.mBackdrop.mMarkBackdropPages;
    view.mReplay.mAdvanceThroughSnaps = settings.mReplay.mAdvanceThroughSnaps;
    view.mReplay.mLoop = settings.mReplay.mLoop;
    // The names differ here: the stored mOptimized feeds the switch of the page-end action, and
    // mPageEndAction its kind.
    view.mReplay.mEndActionOn = settings.mReplay.mOptimized;
    view.mReplay.mEndActionKind = settings.mReplay.mPageEndAction;
    view.mReplay.mMaxPauseSeconds = settings.mReplay.mMaxPauseSeconds;
    view.mReplay.mWaitSeconds = settings.mReplay.mPageEndWaitSeconds;
    // The cast narrows to 16 bits; the export panel accepts 20 to 20000, which stays below the
    // SInt16 limit of 32767.
    view.mExportWidth = SInt16(settings.mExport.mMaxWidth);
    view.mExportHeight = SInt16(settings.mExport.mMaxHeight);
    return view;
}

// The result is null while there are no preferences, so test it before adding a listener.
LBroadcaster* CSettingsLink::GetPrefsBroadcaster() { return mApp.GetCorvanePrefs(); }

SPenSettings CSettingsLink::GetPenSettings() const {
    SPenSettings pens;
    CCorvanePrefs* prefs = mApp.GetCorvanePrefs();
    if (prefs == nullptr) return pens;
    const CPenPrefs& pen = prefs->mSettings.mPen;
    pens.mPenSize = pen.mPenSize;
    pens.mSmallEraserWidth = pen.mSmallEraser;
    pens.mLargeEraserWidth = pen.mLargeEraser;
    pens.mLaserSmallEraserWidth = pen.mLaserSmallEraser;
    pens.mLaserLargeEraserWidth = pen.mLaserLargeEraser;
    pens.mCustomPenColor = pen.mCustomColor;
    return pens;
}
