#include "platform/paths/CatmullRomSpline.h"

#include <algorithm>
#include <cmath>

namespace paths {

using engine::Vector3;

namespace {

// The centripetal knot spacing: the square root of the distance between control points.
// The floor only guards against a division by zero; distinct knots are far above it.
float KnotSpacing(Vector3 a, Vector3 b) {
    return std::max(std::sqrt(Vector3::Distance(a, b)), 1e-4f);
}

Vector3 Blend(Vector3 a, Vector3 b, float ta, float tb, float t) {
    return a * ((tb - t) / (tb - ta)) + b * ((t - ta) / (tb - ta));
}

}  // namespace

CatmullRomSpline::CatmullRomSpline(const std::vector<Vector3>& points, bool closed) {
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (!knots_.empty() && Vector3::Distance(knots_.back().position, points[i]) < kSamePoint) {
            knots_.back().points.push_back(i);
        } else {
            knots_.push_back({points[i], {i}});
        }
    }
    if (closed && knots_.size() >= 2) {
        Knot closing{knots_.front().position, {}};
        if (Vector3::Distance(knots_.back().position, knots_.front().position) < kSamePoint) {
            // The designer put the last waypoint on the first to close the loop: those
            // points are reached at the end of each lap, just before the first again.
            closing.points = std::move(knots_.back().points);
            knots_.pop_back();
        }
        closing.points.insert(closing.points.end(), knots_.front().points.begin(),
                              knots_.front().points.end());
        // Consecutive knots are distinct, so a last knot on the first leaves at least two.
        closed_ = true;
        knots_.push_back(std::move(closing));
    }
    BuildSegments();
}

void CatmullRomSpline::BuildSegments() {
    if (knots_.empty()) {
        return;
    }
    distances_.push_back(0.0f);
    const std::size_t n = knots_.size();
    // A closed curve wraps over its distinct knots (the closing knot repeats the first).
    const std::size_t distinct = closed_ ? n - 1 : n;
    auto at = [&](std::ptrdiff_t index) -> Vector3 {
        if (closed_) {
            const auto m = static_cast<std::ptrdiff_t>(distinct);
            return knots_[static_cast<std::size_t>(((index % m) + m) % m)].position;
        }
        // Open ends continue straight on past the end points, so the curve leaves the
        // first waypoint and arrives at the last heading along their neighbours.
        if (index < 0) {
            return knots_[0].position * 2.0f - knots_[1].position;
        }
        if (index >= static_cast<std::ptrdiff_t>(n)) {
            return knots_[n - 1].position * 2.0f - knots_[n - 2].position;
        }
        return knots_[static_cast<std::size_t>(index)].position;
    };
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const auto k = static_cast<std::ptrdiff_t>(i);
        Segment segment;
        segment.p0 = at(k - 1);
        segment.p1 = at(k);
        segment.p2 = at(k + 1);
        segment.p3 = at(k + 2);
        segment.t1 = segment.t0 + KnotSpacing(segment.p0, segment.p1);
        segment.t2 = segment.t1 + KnotSpacing(segment.p1, segment.p2);
        segment.t3 = segment.t2 + KnotSpacing(segment.p2, segment.p3);
        segments_.push_back(segment);
        segmentStarts_.push_back(distances_.size() - 1);

        const int samples = SampleCount(segment);
        float length = distances_.back();
        Vector3 previous = segment.p1;
        for (int j = 1; j <= samples; ++j) {
            const Vector3 point =
                segment.Evaluate(static_cast<float>(j) / static_cast<float>(samples));
            length += Vector3::Distance(previous, point);
            distances_.push_back(length);
            previous = point;
        }
    }
}

int CatmullRomSpline::SampleCount(const Segment& segment) {
    // A coarse measure of the segment's length decides how finely to sample it.
    constexpr int kCoarse = 8;
    float estimate = 0.0f;
    Vector3 previous = segment.p1;
    for (int j = 1; j <= kCoarse; ++j) {
        const Vector3 point = segment.Evaluate(static_cast<float>(j) / kCoarse);
        estimate += Vector3::Distance(previous, point);
        previous = point;
    }
    const float wanted = std::ceil(estimate / kSampleSpacing);
    return static_cast<int>(engine::Clamp(wanted, static_cast<float>(kMinSamplesPerSegment),
                                          static_cast<float>(kMaxSamplesPerSegment)));
}

float CatmullRomSpline::KnotDistance(std::size_t knot) const {
    return knot < segmentStarts_.size() ? distances_[segmentStarts_[knot]] : Length();
}

Vector3 CatmullRomSpline::Segment::Evaluate(float u) const {
    // Barry and Goldman's pyramid: three linear blends, two quadratic, one cubic.
    const float t = t1 + (t2 - t1) * u;
    const Vector3 a1 = Blend(p0, p1, t0, t1, t);
    const Vector3 a2 = Blend(p1, p2, t1, t2, t);
    const Vector3 a3 = Blend(p2, p3, t2, t3, t);
    const Vector3 b1 = Blend(a1, a2, t0, t2, t);
    const Vector3 b2 = Blend(a2, a3, t1, t3, t);
    return Blend(b1, b2, t1, t2, t);
}

std::pair<std::size_t, float> CatmullRomSpline::Locate(float distance) const {
    const float d = engine::Clamp(distance, 0.0f, Length());
    const auto found = std::upper_bound(distances_.begin(), distances_.end(), d);
    auto sample = static_cast<std::size_t>(
        std::max<std::ptrdiff_t>(std::distance(distances_.begin(), found) - 1, 0));
    sample = std::min(sample, distances_.size() - 2);
    const float span = distances_[sample + 1] - distances_[sample];
    const float fraction = span > 0.0f ? (d - distances_[sample]) / span : 0.0f;
    // The segment whose samples hold this one: the last that begins at or before it.
    const auto segment = static_cast<std::size_t>(
        std::distance(segmentStarts_.begin(),
                      std::upper_bound(segmentStarts_.begin(), segmentStarts_.end(), sample)) -
        1);
    const std::size_t first = segmentStarts_[segment];
    const std::size_t end =
        segment + 1 < segmentStarts_.size() ? segmentStarts_[segment + 1] : distances_.size() - 1;
    const float u =
        (static_cast<float>(sample - first) + fraction) / static_cast<float>(end - first);
    return {segment, u};
}

Vector3 CatmullRomSpline::PointAt(float distance) const {
    if (segments_.empty()) {
        return knots_.empty() ? Vector3::Zero() : knots_.front().position;
    }
    const auto [segment, u] = Locate(distance);
    return segments_[segment].Evaluate(u);
}

Vector3 CatmullRomSpline::DirectionAt(float distance) const {
    if (segments_.empty()) {
        return Vector3::Zero();
    }
    const auto [segment, u] = Locate(distance);
    constexpr float kStep = 1e-3f;
    const Segment& s = segments_[segment];
    return (s.Evaluate(std::min(u + kStep, 1.0f)) - s.Evaluate(std::max(u - kStep, 0.0f)))
        .Normalized();
}

}  // namespace paths
