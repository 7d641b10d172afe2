/*
 * Moves a node along relative and absolute cubic Bézier paths. BezierBy keeps its path as offsets
 * from the start, and each update first adds any move others made since its last update, so the
 * curve drifts with them. BezierTo reuses that update and only turns its absolute points into
 * offsets when it starts, after BezierBy has recorded the start position.
 */
#include "engine/2d/ActionBezier.h"

#include "engine/2d/Node.h"
#include "engine/base/Autoreleased.h"

namespace cocos2d {

namespace {

// The cubic Bézier of a (0), b, c, d at t.
float bezierAt(float b, float c, float d, float t) {
    const float u = 1 - t;
    // The Bernstein form with the start term dropped, since the start offset is zero: t = 0 gives
    // 0 and t = 1 gives d; with b = 0, c = 0, d = 10 at t = 0.5 it gives 1.25.
    return 3 * t * u * u * b + 3 * t * t * u * c + t * t * t * d;
}

} // namespace

BezierBy* BezierBy::create(float duration, const ccBezierConfig& config) {
    return autoreleased(new (std::nothrow) BezierBy(),
                        [&](BezierBy* action) { return action->initWithDuration(duration, config); });
}

bool BezierBy::initWithDuration(float duration, const ccBezierConfig& config) {
    ActionInterval::initWithDuration(duration);
    _config = config;
    return true;
}

BezierBy* BezierBy::clone() const {
    return BezierBy::create(_duration, _config);
}

BezierBy* BezierBy::reverse() const {
    // Back along the same curve: the control points seen from the end.
    ccBezierConfig back;
    // The reversed offsets are measured from the end point: end (10,0) with controls (0,5) and
    // (10,5) reverses to controls (0,5) and (-10,5) with end (-10,0).
    back.controlPoint_1 = _config.controlPoint_2 - _config.endPosition;
    back.controlPoint_2 = _config.controlPoint_1 - _config.endPosition;
    back.endPosition = -_config.endPosition;
    return BezierBy::create(_duration, back);
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Both start equal, so the first update sees no outside move.
    _previousPosition = _startPosition = target->getPosition();
}

void BezierBy::update(float time) {
    if (!_target)
        return;
    // Moves made by others since the last update shift the start: if another action moved the node
    // by (3,0), the rest of the curve is offset by (3,0).
    _startPosition += _target->getPosition() - _previousPosition;
    const Vec2 offset(bezierAt(_config.controlPoint_1.x, _config.controlPoint_2.x, _config.endPosition.x, time),
                      bezierAt(_config.controlPoint_1.y, _config.controlPoint_2.y, _config.endPosition.y, time));
    const Vec2 position = _startPosition + offset;
    _target->setPosition(position);
    _previousPosition = position;
}

BezierTo* BezierTo::create(float duration, const ccBezierConfig& config) {
    return autoreleased(new (std::nothrow) BezierTo(),
                        [&](BezierTo* action) { return action->initWithDuration(duration, config); });
}

bool BezierTo::initWithDuration(float duration, const ccBezierConfig& config) {
    ActionInterval::initWithDuration(duration);
    _toConfig = config;
    return true;
}

BezierTo* BezierTo::clone() const {
    return BezierTo::create(_duration, _toConfig);
}

BezierTo* BezierTo::reverse() const {
    return nullptr; // a path to fixed points has no reverse
}

void BezierTo::startWithTarget(Node* target) {
    // BezierBy's start runs first so that _startPosition is set before the offsets are taken from
    // it.
    BezierBy::startWithTarget(target);
    _config.controlPoint_1 = _toConfig.controlPoint_1 - _startPosition;
    _config.controlPoint_2 = _toConfig.controlPoint_2 - _startPosition;
    _config.endPosition = _toConfig.endPosition - _startPosition;
}

} // namespace cocos2d
