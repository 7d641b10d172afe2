#pragma once

#include <algorithm>
#include <cmath>

namespace cocostudio {

// The frames a studio timeline or armature movement passes in a second at speed 1.
constexpr double kStudioFramesPerSecond = 60.0;

// The frames a playhead runs over: from `first` to `last`, then back by `length` frames when it
// loops; one step moves it `moves` frames at most (going back counting one), so however long the
// step, it delivers about one pass.
struct FrameRun {
    int first;
    int last;
    int length;
    int moves;
};

// Where a studio animation stands: the frame it reached last, its clock (in frames), and, while
// some of that frame's deliveries are still due, how many are done (-1 when none are due).
struct Playhead {
    int frame = 0;
    double time = 0.0;
    int resumeAt = -1;
};

// One step of `head`: what is still due on its frame first, then its clock moves on by `seconds`
// at the animation's speed and it jumps from key frame to key frame up to the frame the clock
// reached, delivering each one's frames as it lands there. When the step ends before that (a
// bound was met, the animation was stopped or moved), the clock is set back to the frame it
// stands on: the rest of the step's time is dropped and what is still due comes with the next
// steps.
//
// `walk` answers for the animation: deliver() delivers the frame's due from `head.resumeAt` on
// (false when the step must end there, the rest kept in `head.resumeAt`); speed() is read once
// the due of the last step is delivered; mayGoOn() is false once the step must not move any more;
// nextKey(frame) is the first frame after it with something to deliver (INT_MAX when none);
// loopBack() is asked at `run.last`: true to go on from `run.first`, false to end there. A
// delivery may run a script that moves the animation: `head` is read again after each.
template <class Walk>
void jumpFrames(Walk& walk, Playhead& head, const FrameRun& run, float seconds) {
    bool going = head.resumeAt < 0 || walk.deliver();
    const double speed = walk.speed();
    const double scale = std::isfinite(speed) && speed > 0 ? speed : 0.0;
    const double elapsed = std::isfinite(seconds) && seconds > 0 ? seconds : 0.0;
    head.time += elapsed * kStudioFramesPerSecond * scale;
    int passed = 0;
    while (going && walk.mayGoOn() && head.frame < std::floor(head.time) && passed < run.moves) {
        if (head.frame == run.last) {
            ++passed;
            if (!walk.loopBack())
                break;
            head.frame = run.first;
            head.time -= run.length;
        } else {
            const int reached = std::floor(head.time) < run.last ? static_cast<int>(std::floor(head.time)) : run.last;
            const int next = walk.nextKey(head.frame);
            const int to = std::min({reached, next, head.frame + run.moves - passed});
            passed += to - head.frame;
            head.frame = to;
            if (to != next)
                continue;
        }
        head.resumeAt = 0;
        going = walk.deliver();
    }
    if (head.frame < std::floor(head.time))
        head.time = head.frame;
}

} // namespace cocostudio
