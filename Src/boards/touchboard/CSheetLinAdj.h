// Corrects the non-linearity of a touch board's sheet: each axis is bent by a
// cubic in the other axis that vanishes at the sheet's edges, optionally with
// four corner corrections. Runs for every touch sample on the input thread, so
// Adjust allocates nothing.
#pragma once

#include "ToolboxTypes.h"

class CSheetLinAdj {
public:
    CSheetLinAdj() = default;
    virtual ~CSheetLinAdj() = default;

    void Adjust(double x, double y, double& outX, double& outY) const;

    void WriteXCoeffs(const double* c);
    void WriteYCoeffs(const double* c);
    void ReadXCoeffs(double* c) const;
    void ReadYCoeffs(double* c) const;

    void SetWidthExtent(double w) { mWidth = w; }
    void SetHeightExtent(double h) { mHeight = h; }
    double GetWidthExtent() const { return mWidth; }
    double GetHeightExtent() const { return mHeight; }

    // Returns the previous setting.
    bool SetCornerCorrectionOn(bool on);

    void SetXParams(SInt8 first, SInt8 second);
    void SetYParams(SInt8 first, SInt8 second);
    void SetParams(SInt8 first, SInt8 second) { SetYParams(first, second); }

    // Lower-left and upper-right share one corner set, upper-left and
    // lower-right the other.
    void SetForLL();
    void SetForUR();
    void SetForUL();
    void SetForLR();
    // Moves p (0 to 1 across the sheet) for the loaded corner; q is 0 to 1 along.
    void CornerCorrect(double& p, double& q) const;

    // Fits the X or Y cubic to eight values (four samples, then the two values
    // whose mean is the reference). Returns 0.
    int CalcX3rdOrder(double* points);
    int CalcY3rdOrder(double* points);

    static int GetVersion() { return 115; }

private:
    struct SCorner {
        double amplitude;
        double k1;
        double k2;
        double k3;
        double centre;
    };
    static constexpr SCorner kLowerLeftUpperRight{0.014, 40.0, 10.0, 30.0, 0.0};
    static constexpr SCorner kUpperLeftLowerRight{0.018499993562698363, 40.0, 10.0, 30.0, 0.0};

    static void CornerCorrect(const SCorner& corner, bool on, double& p, double q);
    static int Calc3rdOrder(double* points, double* out, double extent);

    double mHeight = 16384.0;
    double mWidth = 16384.0;
    SCorner mCorner{0.0, 50.0, 2.0, 20.0, 0.05};
    SInt8 mParams[4] = {};  // second X, second Y, first X, first Y; nothing reads them
    // Off until someone turns it on: nothing in the system does, and a flag
    // read before it is set would bend every sample at random.
    bool mCornerCorrectionOn = false;
    double mY[4] = {};
    double mX[4] = {};
};
