#pragma once

namespace cocos2d {

// The device's sensors. A desktop has no accelerometer: the settings are kept so that scripts
// read back what they set, and readings come only from injected events.
class Device {
public:
    static void setAccelerometerEnabled(bool enabled);
    static bool isAccelerometerEnabled();
    // Seconds between readings.
    static void setAccelerometerInterval(float interval);
    static float getAccelerometerInterval();
};

} // namespace cocos2d
