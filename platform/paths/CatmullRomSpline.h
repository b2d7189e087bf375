#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "platform/engine/core/Math.h"

namespace paths {

// A centripetal Catmull-Rom curve through a list of points, measured by arc length, so a
// mover can walk it at an even speed in metres per second. The centripetal form never makes
// cusps or loops between points that sit close together, which the plain form does where a
// designer put two waypoints near each other in a corner.
//
// Consecutive points closer than kSamePoint are one knot: the curve cannot pass "twice"
// through one place, but the knot remembers every input point it stands for, so a mover
// can still report each of those waypoints. An open curve starts at the first point and
// ends at the last; a closed one goes on from the last point back to the first, where it
// has a closing knot of its own (at distance Length()), and trailing points that sit on
// the first point fold into that closing knot.
class CatmullRomSpline {
public:
    static constexpr float kSamePoint = 1e-4f;  // metres

    CatmullRomSpline() = default;
    CatmullRomSpline(const std::vector<engine::Vector3>& points, bool closed);

    // False when there were no points.
    bool Empty() const { return knots_.empty(); }
    // Closed and with at least two distinct points (one point makes no loop).
    bool Closed() const { return closed_; }
    // Total arc length in metres (0 for a single knot).
    float Length() const { return distances_.empty() ? 0.0f : distances_.back(); }

    // Distinct points in order, plus the closing knot of a closed curve.
    std::size_t KnotCount() const { return knots_.size(); }
    engine::Vector3 KnotPosition(std::size_t knot) const { return knots_[knot].position; }
    // Arc length from the start of the curve to the knot.
    float KnotDistance(std::size_t knot) const;
    // Indices of the input points that this knot stands for, in input order.
    const std::vector<std::size_t>& KnotPoints(std::size_t knot) const {
        return knots_[knot].points;
    }

    // The point at this arc length from the start, clamped to the curve.
    engine::Vector3 PointAt(float distance) const;
    // The unit direction of travel at this arc length (zero for a single knot).
    engine::Vector3 DirectionAt(float distance) const;

private:
    // Spacing of the arc-length table, in metres of curve: close enough that a walk at a
    // steady speed shows no surging on the tightest corners designers draw (the parameter
    // runs unevenly near knots with uneven spacing), and a 200 m patrol still needs only a
    // few thousand samples.
    static constexpr float kSampleSpacing = 0.02f;
    static constexpr int kMinSamplesPerSegment = 8;
    static constexpr int kMaxSamplesPerSegment = 4096;

    struct Knot {
        engine::Vector3 position;
        std::vector<std::size_t> points;
    };
    struct Segment {
        engine::Vector3 p0, p1, p2, p3;
        float t0 = 0, t1 = 0, t2 = 0, t3 = 0;
        engine::Vector3 Evaluate(float u) const;
    };

    void BuildSegments();
    static int SampleCount(const Segment& segment);
    // The segment and the parameter in it at this arc length.
    std::pair<std::size_t, float> Locate(float distance) const;

    bool closed_ = false;
    std::vector<Knot> knots_;
    std::vector<Segment> segments_;
    // Arc length at each parameter sample, segment after segment, plus the end.
    std::vector<float> distances_;
    // Where each segment's samples begin in distances_.
    std::vector<std::size_t> segmentStarts_;
};

}  // namespace paths
