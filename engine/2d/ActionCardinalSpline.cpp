/*
 * Moves a node along a cardinal spline through a list of control points. PointArray holds the
 * points and clamps out-of-range indexes to the nearest end. CardinalSplineTo retains one array
 * and, in startWithTarget, splits the action's 0..1 progress into equal segments, one per gap
 * between neighbouring points. Its update evaluates ccCardinalSplineAt on four neighbouring points
 * and hands the result to the virtual updatePosition. CardinalSplineBy adds the position the
 * target had at start, and the CatmullRom classes fix the tension at 0.5; startWithTarget must run
 * before update, since it sets the segment length.
 */
#include "engine/2d/ActionCardinalSpline.h"

#include "engine/2d/Node.h"
#include "engine/base/Autoreleased.h"

#include <algorithm>

namespace cocos2d {

PointArray* PointArray::create(ssize_t capacity) {
    auto* points = new (std::nothrow) PointArray();
    if (!points)
        return nullptr;
    // A negative capacity reserves nothing instead of converting to a huge size_t.
    points->_points.reserve(static_cast<size_t>(std::max<ssize_t>(capacity, 0)));
    points->autorelease();
    return points;
}

Vec2 PointArray::getControlPointAtIndex(ssize_t index) const {
    if (_points.empty())
        return Vec2::ZERO;
    const ssize_t last = count() - 1;
    // Clamped into 0..count-1, so update can ask for segment-1 and segment+2 at the ends: index -1
    // gives the first point, count+1 the last.
    return _points[static_cast<size_t>(std::min(std::max<ssize_t>(index, 0), last))];
}

PointArray* PointArray::clone() const {
    PointArray* copy = create(count());
    if (copy)
        copy->_points = _points;
    return copy;
}

Vec2 ccCardinalSplineAt(const Vec2& p0, const Vec2& p1, const Vec2& p2, const Vec2& p3, float tension, float t) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    // At t=0 the weights come out 0,1,0,0 and at t=1 they come out 0,0,1,0, so the curve passes
    // through p1 and p2; the four weights always sum to 1. With tension 0.5, s is 0.25 and only
    // scales the tangent terms.
    const float s = (1 - tension) / 2;
    const float b1 = s * ((-t3 + (2 * t2)) - t);
    const float b2 = s * (-t3 + t2) + (2 * t3 - 3 * t2 + 1);
    const float b3 = s * (t3 - 2 * t2 + t) + (-2 * t3 + 3 * t2);
    const float b4 = s * (t3 - t2);
    return Vec2(p0.x * b1 + p1.x * b2 + p2.x * b3 + p3.x * b4, p0.y * b1 + p1.y * b2 + p2.y * b3 + p3.y * b4);
}

CardinalSplineTo* CardinalSplineTo::create(float duration, PointArray* points, float tension) {
    return autoreleased(new (std::nothrow) CardinalSplineTo(),
                        [&](CardinalSplineTo* a) { return a->initWithDuration(duration, points, tension); });
}

CardinalSplineTo::~CardinalSplineTo() {
    if (_points)
        _points->release();
}

bool CardinalSplineTo::initWithDuration(float duration, PointArray* points, float tension) {
    // Refused because update indexes into the array on every step.
    if (!points || points->count() == 0)
        return false;
    ActionInterval::initWithDuration(duration);
    // Retained before the old array is released, so re-initialising with the same array does not
    // free it.
    points->retain();
    if (_points)
        _points->release();
    _points = points;
    _tension = tension;
    return true;
}

CardinalSplineTo* CardinalSplineTo::clone() const {
    return CardinalSplineTo::create(_duration, _points->clone(), _tension);
}

CardinalSplineTo* CardinalSplineTo::reverse() const {
    PointArray* back = PointArray::create(_points->count());
    // Walks from the last point down to index 0; nothing is added if the array could not be made.
    for (ssize_t i = _points->count() - 1; back && i >= 0; --i)
        back->addControlPoint(_points->getControlPointAtIndex(i));
    return back ? CardinalSplineTo::create(_duration, back, _tension) : nullptr;
}

void CardinalSplineTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    const ssize_t segments = _points->count() - 1;
    // For example, 5 points give 4 segments of 0.25 each. A single point gives one segment, and
    // all of its neighbours clamp to that point.
    _segmentLength = segments > 0 ? 1.0f / static_cast<float>(segments) : 1.0f;
}

void CardinalSplineTo::update(float time) {
    if (!_target)
        return;
    ssize_t segment = 0;
    float local = 0;
    if (time >= 1) {
        // At the end the last point is p1 with local 0, so the target lands exactly on it.
        segment = _points->count() - 1;
    } else {
        // For example, with 5 points and time 0.6: 0.6/0.25 = 2.4, so segment 2, and local
        // (0.6-0.5)/0.25 = 0.4, between points 2 and 3.
        segment = static_cast<ssize_t>(time / _segmentLength);
        local = (time - _segmentLength * static_cast<float>(segment)) / _segmentLength;
    }
    const Vec2 position = ccCardinalSplineAt(
        _points->getControlPointAtIndex(segment - 1), _points->getControlPointAtIndex(segment),
        _points->getControlPointAtIndex(segment + 1), _points->getControlPointAtIndex(segment + 2), _tension, local);
    updatePosition(position);
}

void CardinalSplineTo::updatePosition(const Vec2& position) {
    _target->setPosition(position);
}

CardinalSplineBy* CardinalSplineBy::create(float duration, PointArray* points, float tension) {
    return autoreleased(new (std::nothrow) CardinalSplineBy(),
                        [&](CardinalSplineBy* a) { return a->initWithDuration(duration, points, tension); });
}

CardinalSplineBy* CardinalSplineBy::clone() const {
    return CardinalSplineBy::create(_duration, _points->clone(), _tension);
}

CardinalSplineBy* CardinalSplineBy::reverse() const {
    // The same offsets walked from the last point back to the first.
    PointArray* back = PointArray::create(_points->count());
    // Each point is shifted by the last one, so the reversed offsets start at zero:
    // (0,0),(10,0),(10,10) becomes (0,0),(0,-10),(-10,-10).
    const Vec2 last = _points->getControlPointAtIndex(_points->count() - 1);
    for (ssize_t i = _points->count() - 1; back && i >= 0; --i)
        back->addControlPoint(_points->getControlPointAtIndex(i) - last);
    return back ? CardinalSplineBy::create(_duration, back, _tension) : nullptr;
}

void CardinalSplineBy::startWithTarget(Node* target) {
    CardinalSplineTo::startWithTarget(target);
    // Recorded on every start, so a reused action moves relative to where the target stands at
    // that start.
    _startPosition = target->getPosition();
}

void CardinalSplineBy::updatePosition(const Vec2& position) {
    _target->setPosition(_startPosition + position);
}

CatmullRomTo* CatmullRomTo::create(float duration, PointArray* points) {
    // Tension 0.5 gives s = 0.25 in ccCardinalSplineAt.
    return autoreleased(new (std::nothrow) CatmullRomTo(),
                        [&](CatmullRomTo* a) { return a->initWithDuration(duration, points, 0.5f); });
}

CatmullRomTo* CatmullRomTo::clone() const {
    return CatmullRomTo::create(_duration, _points->clone());
}

CatmullRomBy* CatmullRomBy::create(float duration, PointArray* points) {
    return autoreleased(new (std::nothrow) CatmullRomBy(),
                        [&](CatmullRomBy* a) { return a->initWithDuration(duration, points, 0.5f); });
}

CatmullRomBy* CatmullRomBy::clone() const {
    return CatmullRomBy::create(_duration, _points->clone());
}

} // namespace cocos2d
