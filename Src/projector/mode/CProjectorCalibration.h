// The calibration projector mode maps the board through: the one stored in
// the settings, one handed over by the panel application, or one the
// presenter makes on the projected screen, and where the projected screen
// lies on the board through it. Main thread.
#pragma once

#include <array>
#include <string>

#include "ADocumentProjector.h"
#include "AProjectorHost.h"
#include "CPolynomialOrQuadraticMapper.h"

class CProjectorCalibration {
public:
    // The most calibration pairs a projection text may hand over: the mappers' arrays.
    static constexpr int kMaxProjectionPairs = CProjectorMapperBase::kMaxPoints;

    CProjectorCalibration(AProjectorHost& host, AProjectorBoard& board) : mHost(host), mBoard(board) {}

    // The calibration the settings keep, read on the first turn-on only; a panel's calibration loaded before
    // stays in place of the stored one.
    void ReadStoredOnce(const SProjectorSettings& settings);
    // Projector mode shows this screen: a calibration made on another screen, or on the one shown before when the
    // presenter chose a new one, is no longer valid. A panel's calibration belongs to whatever screen is shown.
    void ProjectOn(GDHandle screen, bool screenChanged);
    // A calibration fitted for the screen: the valid one kept (unless forced), else the panel's, else a new one
    // made on the screen. False when there is none to map through; outChanged when a new one must be saved.
    bool Take(GDHandle screen, bool force, bool& outChanged);
    // A calibration handed over by the panel application: "|"-separated fields, the fourth the pair count, then
    // four numbers per pair. A text that is malformed or cannot be fitted changes nothing; false then.
    bool LoadProjectionText(const std::string& text, bool usePolynomial);
    // The screen's corners carried back onto the board through the reverse of the mapping in use.
    void FindScreenQuad(const Rect& screen);
    // False when the mapping in use could not be turned round when the quadrilateral was last worked out.
    bool GetScreenQuad(SScreenQuad& outCorners) const;

    bool IsCalibrating() const { return mCalibrating; }
    const CPolynomialOrQuadraticMapper& GetMapper() const { return mMapper; }
    GDHandle GetCalibratedDevice() const { return mCalibratedDevice; }

private:
    bool InvokeCalibration(GDHandle screen);
    void CalibrateWhiteboardToDisplay(GDHandle screen);

    AProjectorHost& mHost;
    AProjectorBoard& mBoard;
    CPolynomialOrQuadraticMapper mMapper;
    bool mStoredRead = false;
    bool mCalibrating = false;
    bool mFromPanel = false;
    GDHandle mCalibratedDevice = nullptr;
    SScreenQuad mScreenQuad{};
    bool mHasScreenQuad = false;
};
