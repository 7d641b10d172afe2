#pragma once

#include "engine/2d/ActionInterval.h"

#include <vector>

namespace cocos2d {

// The control points of a spline.
class PointArray : public Ref {
public:
    static PointArray* create(ssize_t capacity);

    void addControlPoint(const Vec2& controlPoint) { _points.push_back(controlPoint); }
    // Indexes beyond either end give the nearest point.
    Vec2 getControlPointAtIndex(ssize_t index) const;
    ssize_t count() const { return static_cast<ssize_t>(_points.size()); }
    PointArray* clone() const;

private:
    std::vector<Vec2> _points;
};

// The cardinal spline through p1 and p2 (p0 and p3 shape the ends) at t in 0..1.
Vec2 ccCardinalSplineAt(const Vec2& p0, const Vec2& p1, const Vec2& p2, const Vec2& p3, float tension, float t);

// Moves the target through the control points along a cardinal spline (points in the parent's
// coordinates). Tension 0.5 is a Catmull-Rom spline.
class CardinalSplineTo : public ActionInterval {
public:
    static CardinalSplineTo* create(float duration, PointArray* points, float tension);
    ~CardinalSplineTo() override;

    CardinalSplineTo* clone() const override;
    CardinalSplineTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

    bool initWithDuration(float duration, PointArray* points, float tension);
    PointArray* getPoints() const { return _points; }

protected:
    virtual void updatePosition(const Vec2& position);

    PointArray* _points = nullptr;
    float _tension = 0;
    float _segmentLength = 0;
};

// The same with points relative to where the target starts.
class CardinalSplineBy : public CardinalSplineTo {
public:
    static CardinalSplineBy* create(float duration, PointArray* points, float tension);

    CardinalSplineBy* clone() const override;
    CardinalSplineBy* reverse() const override;
    void startWithTarget(Node* target) override;

protected:
    void updatePosition(const Vec2& position) override;

    Vec2 _startPosition;
};

class CatmullRomTo : public CardinalSplineTo {
public:
    static CatmullRomTo* create(float duration, PointArray* points);
    CatmullRomTo* clone() const override;
};

class CatmullRomBy : public CardinalSplineBy {
public:
    static CatmullRomBy* create(float duration, PointArray* points);
    CatmullRomBy* clone() const override;
};

} // namespace cocos2d
