// How well each calibration puts the pointer where the pen touches, in the
// running program on a private X server: the simulated board sees the screen
// shifted on it, keystoned over all of it, or keystoned inside it (where part
// of its light sensors stay dark). For each placement, the manual
// calibration with 4, 8 and 16 points (the pen touching the corners of the
// shapes where they are drawn) and the automatic alignment (the sensors
// reading the painted screen) are run, and 20 touches spread over the screen
// are mapped as projector mode maps them, before the rounding to whole
// pixels; the error is the distance to the point touched. The table goes to
// standard output.
#include <gtest/gtest.h>

#include <QPolygonF>
#include <QTransform>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "AppCommands.h"
#include "AppTestSupport.h"
#include "CCarbonXSerialPort.h"
#include "CCorvaneSettings.h"
#include "CProjectorLink.h"
#include "CSimpleCalibrationDialog.h"
#include "CWhiteboard.h"
#include "CalibrationOnXServer.h"
#include "CalibrationTestSupport.h"
#include "DisplayList.h"
#include "SnapMessages.h"
#include "TouchBoardSimProcess.h"
#include "UFrontProcess.h"
#include "XPointerProbe.h"
#include "XvfbServer.h"

using namespace std::chrono_literals;
using namespace CalibrationTest;

namespace {

constexpr int kW = 1280, kH = 800;
// The simulator's default writing area, raw; y grows upward.
constexpr double kXMin = 1000, kYMin = 600, kXMax = 16000, kYMax = 16000;

// Where the screen's top-left, top-right, bottom-right and bottom-left corners fall on the writing area, as
// fractions of its width and height from its top-left.
struct SPlacement {
    const char* name;
    QPointF corners[4];
};

const SPlacement kPlacements[] = {
    {"shifted", {{0.02, 0.06}, {0.93, 0.06}, {0.93, 0.97}, {0.02, 0.97}}},
    {"keystoned", {{0.02, 0.03}, {0.98, 0.05}, {0.93, 0.97}, {0.06, 0.95}}},
    {"keystoned inside the board", {{0.08, 0.12}, {0.92, 0.05}, {0.80, 0.88}, {0.20, 0.85}}},
};

struct SRow {
    std::string placement, method;
    double rms = 0, max = 0;
};

std::vector<SRow>& Table() {
    static std::vector<SRow> rows;
    return rows;
}

class CalibrationAccuracy : public CalibrationOnXServer<kW, kH>, public ::testing::WithParamInterface<SPlacement> {
protected:
    static void TearDownTestSuite() {
        std::printf("\n%-28s %-22s %8s %8s\n", "placement", "method", "RMS px", "max px");
        for (const SRow& row : Table())
            std::printf("%-28s %-22s %8.2f %8.2f\n", row.placement.c_str(), row.method.c_str(), row.rms, row.max);
    }
    void SetUp() override {
        CalibrationOnXServer::SetUp();
        if (HasFatalFailure()) return;
        QPolygonF screen, board;
        screen << QPointF(0, 0) << QPointF(kW, 0) << QPointF(kW, kH) << QPointF(0, kH);
        for (const QPointF& corner : GetParam().corners) board << corner;
        ASSERT_TRUE(QTransform::quadToQuad(screen, board, mScreenToBoard));
        mBoardToScreen = mScreenToBoard.inverted();
    }

    // The raw board point on which a screen point is projected.
    std::string RawAt(double sx, double sy) const {
        const QPointF f = mScreenToBoard.map(QPointF(sx, sy));
        return std::to_string(std::lround(kXMin + f.x() * (kXMax - kXMin))) + "," +
               std::to_string(std::lround(kYMax - f.y() * (kYMax - kYMin)));
    }
    // The simulator's projection: the screen points on the writing area's corners.
    std::string Projection() const {
        std::string text;
        for (const QPointF& corner : {QPointF(0, 0), QPointF(1, 0), QPointF(1, 1), QPointF(0, 1)}) {
            const QPointF at = mBoardToScreen.map(corner);
            text += (text.empty() ? "" : ",") + std::to_string(std::lround(at.x())) + "," +
                    std::to_string(std::lround(at.y()));
        }
        return text;
    }
    void StartWithBoard(TouchBoardSimProcess& sim) {
        ASSERT_TRUE(StartWithProjectorAndBoard(sim));
        mApp->GetSettings().mProjector.mKeepCalibration = false;
    }
    CProjectorLink& Link() { return *mApp->GetProjectorLink(); }

    // The 20 touches mapped as projector mode maps them, against the points touched; one of them also read back
    // as the X pointer's position.
    void Measure(TouchBoardSimProcess& sim, const std::string& method) {
        const CProjectorMapperBase& mapper = Link().GetProjector().GetMapper().Chosen();
        double sum = 0, max = 0;
        int count = 0;
        for (double fy : {0.02, 0.34, 0.66, 0.98}) {
            for (double fx : {0.02, 0.26, 0.5, 0.74, 0.98}) {
                const double sx = std::round(fx * kW), sy = std::round(fy * kH);
                const std::string raw = RawAt(sx, sy);
                int x = std::stoi(raw), y = std::stoi(raw.substr(raw.find(',') + 1));
                mApp->GetWhiteboard()->ConvertRawTouchCoord(x, y);
                double h = x, v = y;
                mapper.ConvertToScreenCoords(h, v);
                const double error = std::hypot(h - sx, v - sy);
                sum += error * error;
                max = std::max(max, error);
                ++count;
            }
        }
        const double rms = std::sqrt(sum / count);
        Table().push_back({GetParam().name, method, rms, max});
        EXPECT_LE(rms, 2.0) << method;

        sim.Send("tap " + RawAt(kW / 2, kH / 2));
        Point at{};
        EXPECT_TRUE(RunUntil(
            [&] {
                at = mProbe->Pointer();
                return std::abs(at.h - kW / 2) <= 2 && std::abs(at.v - kH / 2) <= 2;
            },
            5s))
            << method << ": pointer at " << at.h << "," << at.v;
    }

    // The manual calibration, the pen touching the corners of each shape where it is drawn.
    void CalibrateByHand(TouchBoardSimProcess& sim, int points) {
        mApp->GetSettings().mProjector.mAlignmentType = points == 16 ? 3 : points == 8 ? 2 : 1;
        const int w3 = kW / 3, h3 = kH / 3;
        const std::pair<int, int> targets[16] = {{0, 0},        {kW, 0},       {kW, kH},           {0, kH},
                                                 {w3, h3},      {kW - w3, h3}, {kW - w3, kH - h3}, {w3, kH - h3},
                                                 {w3, 0},       {kW - w3, 0},  {kW, h3},           {kW, kH - h3},
                                                 {kW - w3, kH}, {w3, kH},      {0, kH - h3},       {0, h3}};
        auto last = std::chrono::steady_clock::now();
        std::vector<Step> steps;
        for (int i = 0; i < points; ++i) {
            steps.push_back({[i, &last](LWindow& w) {
                                 auto* dialog = dynamic_cast<CSimpleCalibrationDialog*>(&w);
                                 return dialog != nullptr && dialog->IsCollecting() && dialog->GetPointIndex() == i &&
                                        std::chrono::steady_clock::now() - last > 700ms;
                             },
                             [&, i](LWindow&) {
                                 last = std::chrono::steady_clock::now();
                                 sim.Send("tap " + RawAt(targets[i].first, targets[i].second));
                             }});
        }
        User user(std::move(steps), 90s);
        ASSERT_TRUE(mApp->ProcessCommand(cmd_ToggleProjector));
        ASSERT_FALSE(user.timedOut) << points << " points: stopped after step " << user.StepsTaken();
        ASSERT_TRUE(RunUntil([&] { return Link().GetProjector().IsOn(); }, 60s));
        Measure(sim, std::to_string(points) + " points");
        ASSERT_TRUE(mApp->ProcessCommand(cmd_ToggleProjector));
    }

    QTransform mScreenToBoard, mBoardToScreen;
};

}  // namespace

TEST_P(CalibrationAccuracy, EachMethodPutsThePointerWithinTwoPixels) {
    {
        TouchBoardSimProcess sim({"--interval", "2"});
        StartWithBoard(sim);
        TrackDialogs<CSimpleCalibrationDialog>();
        for (int points : {4, 8, 16}) CalibrateByHand(sim, points);
    }
    // A fresh program for the automatic alignment, on the same X display and placement.
    AppFixture::TearDown();  // NOLINT(bugprone-parent-virtual-call): only the program, not the display
    AppFixture::SetUp();     // NOLINT(bugprone-parent-virtual-call)
    TouchBoardSimProcess sim({"--interval", "2", "--model", "VO", "--sensor-screen", "--projection", Projection()});
    StartWithBoard(sim);
    ASSERT_TRUE(mApp->ProcessCommand(cmd_ToggleProjector));
    ASSERT_TRUE(RunUntil([&] { return Link().GetProjector().IsOn(); }, 90s)) << "the alignment failed";
    const CPolynomialOrQuadraticMapper& mapper = Link().GetProjector().GetMapper();
    ASSERT_TRUE(mapper.mUsePolynomial);
    Measure(sim, "automatic, " + std::to_string(mapper.mPolynomial.mNumPoints) + " sensors");
    ASSERT_TRUE(mApp->ProcessCommand(cmd_ToggleProjector));
}

INSTANTIATE_TEST_SUITE_P(Placements, CalibrationAccuracy, ::testing::ValuesIn(kPlacements),
                         [](const ::testing::TestParamInfo<SPlacement>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c != 0; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             return name;
                         });
