/*
 * Stores the accelerometer switch and interval in file-scope variables; the setters only record
 * values for the getters to return.
 */
#include "engine/platform/Device.h"

namespace cocos2d {

namespace {

bool accelerometerEnabled = false;
// Default: 1/60 second between readings.
float accelerometerInterval = 1.0f / 60.0f;

} // namespace

void Device::setAccelerometerEnabled(bool enabled) {
    accelerometerEnabled = enabled;
}

bool Device::isAccelerometerEnabled() {
    return accelerometerEnabled;
}

void Device::setAccelerometerInterval(float interval) {
    accelerometerInterval = interval;
}

float Device::getAccelerometerInterval() {
    return accelerometerInterval;
}

} // namespace cocos2d
