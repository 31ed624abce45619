// The input thread maps and posts while the main thread turns projector mode
// on and off and loads new calibrations: run under the thread sanitizer, this
// shows that the input path never meets a cursor device or a mapper being replaced.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "ProjectorFakes.h"

namespace {

TEST(ProjectorInputThread, SamplesWhileTheMainThreadSwitchesAndRecalibrates) {
    SProjectorRig rig;
    std::atomic<bool> stop{false};
    std::thread input([&] {
        int i = 0;
        while (!stop.load()) {
            rig.projector.Pen_Interrupt(Sample(100 + (i % 700) * 10, 3000, (i % 5) != 4));
            rig.projector.TouchPad_Interrupt(i % 9 - 4, 0, false, false);
            rig.projector.PostMouseEvent(10, 10, false, false);
            ++i;
        }
    });
    std::string text = "a|b|c|4|0|0|0|0|0|12000|0|600|16000|0|800|0|16000|12000|800|600";
    for (int round = 0; round < 200; ++round) {
        rig.projector.TurnOn();
        if (round % 3 == 0) rig.projector.SetProjectionFromMerrowind(text, false);
        rig.projector.TurnOff();
    }
    stop.store(true);
    input.join();
    EXPECT_FALSE(rig.projector.IsOn());
}

}  // namespace
