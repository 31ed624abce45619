// The automatic alignment of the light-sensing board: a window covering the
// projected display is painted as the board's light-sensor search asks, and
// the sensors it finds, each with its window position and its place on the
// board, fill the polynomial board-to-screen mapper. The alignment ends when
// the search does, when the user presses Escape, or when it has run too long;
// the cursor is hidden meanwhile and the search is given up before the
// alignment goes.
#pragma once

#include "CPolynomialOrQuadraticMapper.h"
#include "CSimpleCalibrationDialog.h"
#include "LBroadcaster.h"
#include "SensorSearch.h"

class CAutoAlignmentWindow;
class CWhiteboard;
class LCommander;

class CSkyrenderCalibrationDialog : public LBroadcaster {
public:
    // Longer than four whole searches of a board that answers at its line's pace.
    static constexpr UInt32 kTimeLimitTicks = 240 * 60;

    CSkyrenderCalibrationDialog() = default;
    ~CSkyrenderCalibrationDialog() override = default;
    CSkyrenderCalibrationDialog(const CSkyrenderCalibrationDialog&) = delete;
    CSkyrenderCalibrationDialog& operator=(const CSkyrenderCalibrationDialog&) = delete;

    // True when the search reported sensors; ioMapper then holds the polynomial mapping.
    static bool EnterAutoAlighmentMode(LCommander* super, GDHandle device, CPolynomialOrQuadraticMapper& ioMapper,
                                       const SCalibrationServices& services, UInt32 timeLimitTicks = kTimeLimitTicks);
    virtual bool DoAutoAlignment(LCommander* super, GDHandle device, CPolynomialOrQuadraticMapper& ioMapper,
                                 const SCalibrationServices& services, UInt32 timeLimitTicks);
    static void AutoAlignmentCallback(void* context, int code, void* data);

    SInt32 GetWidth() const;
    SInt32 GetHeight() const;
    SInt32 GetLeft() const;
    SInt32 GetTop() const;
    void PaintRect(const CSearchRect* rect, bool black);

    const CPolynomialOrQuadraticMapper& GetMapper() const { return mMapper; }

private:
    // Fills the mapper from the found sensors; false when their fit fails.
    bool TakeResult(const SSensorSearchResult& result);
    Rect WindowBounds() const;

    CAutoAlignmentWindow* mWindow = nullptr;
    CPolynomialOrQuadraticMapper mMapper;
    CWhiteboard* mWhiteboard = nullptr;
    bool mDone = false;
    bool mSucceeded = false;
};
