#pragma once

#include <chrono>
#include <cstddef>
#include <functional>

namespace testkit {

// Drives the Director's frame step with a fixed time step, as the real loop would.
class FrameStepper {
public:
    explicit FrameStepper(float dt = 1.0f / 60.0f) : _dt(dt) {}

    float dt() const { return _dt; }

    // Runs exactly `frames` frames through Director::mainLoop(dt).
    void step(int frames = 1) const;

    // Steps frames until `done` returns true (checked before each frame) or `timeout` of wall
    // time passed; sleeps `pause` between frames so worker threads get to run. Returns whether
    // `done` became true.
    bool stepUntil(const std::function<bool()>& done,
                   std::chrono::milliseconds timeout = std::chrono::milliseconds(5000),
                   std::chrono::milliseconds pause = std::chrono::milliseconds(1)) const;

    // Waits, without stepping, until at least `count` functions queued by other threads wait for
    // the next frame, or `timeout` passed. Returns whether they did.
    static bool waitForQueued(size_t count, std::chrono::milliseconds timeout = std::chrono::milliseconds(5000));

    // Puts the Director back to a fresh state: no scenes, no entries, no listeners, not ended.
    static void resetDirector();

private:
    float _dt;
};

} // namespace testkit
