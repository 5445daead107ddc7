#include "localserver/export/LabelLayout.h"

#include <QLineF>

#include <cmath>
#include <numeric>

namespace norvel::localserver {
namespace {

/// The usual distance between neighbouring stations on the map.
constexpr double kSpacing = 85;
constexpr int kBoxGap = 10;
constexpr int kLineGap = 8;
constexpr int kSearchStep = 8;
constexpr int kNudgeSteps = 9;
constexpr int kNudgeRounds = 3;
/// Nudging is quadratic in the labels, and a finish that a very large map can do without.
constexpr size_t kMostLabelsNudged = 600;
/// A box on a line that does not stop there is as bad as a box this far from its true place.
constexpr double kCrossingCost = 90;

double Median(std::vector<double> values) {
    std::ranges::nth_element(values, values.begin() + ssize(values) / 2);
    return values[values.size() / 2];
}

double Length(QPointF vector) {
    return std::hypot(vector.x(), vector.y());
}

// A fish-eye view around the median station, scaled to the usual spacing.
std::vector<QPoint> Project(const std::vector<TMapLabel>& labels) {
    std::vector<double> latitudes, longitudes, radii, gaps;
    for (const TMapLabel& label : labels) {
        latitudes.push_back(label.Position.Latitude);
        longitudes.push_back(label.Position.Longitude);
    }
    const TPosition centre{Median(latitudes), Median(longitudes)};
    std::vector<QPointF> points;
    for (const TMapLabel& label : labels) {
        points.emplace_back((label.Position.Longitude - centre.Longitude) * KmPerDegreeOfLongitude(centre.Latitude),
                            (centre.Latitude - label.Position.Latitude) * kKmPerDegree);
        radii.push_back(Length(points.back()));
    }
    const double core = std::max(Median(radii), 0.1);
    for (QPointF& point : points)
        point *= core * std::atan(Length(point) / core / 1.5) / std::max(Length(point), 1e-9);
    for (const QPointF& point : points) {
        double gap = core;
        for (const QPointF& other : points)
            if (&other != &point)
                gap = std::min(gap, Length(other - point));
        gaps.push_back(gap);
    }
    const double scale = kSpacing / std::max(Median(gaps), core / 200);
    std::vector<QPoint> places;
    for (const QPointF& point : points)
        places.push_back((point * scale).toPoint());
    return places;
}

bool Crosses(QPoint from, QPoint to, const QRect& box) {
    const QRect wide = box.adjusted(-kLineGap, -kLineGap, kLineGap, kLineGap);
    if (!QRect::span(from, to).intersects(wide))
        return false;
    int left = 0;
    for (const QPoint corner : {wide.topLeft(), wide.topRight(), wide.bottomLeft(), wide.bottomRight()})
        left +=
            qint64(to.x() - from.x()) * (corner.y() - from.y()) > qint64(to.y() - from.y()) * (corner.x() - from.x());
    return left != 0 && left != 4;
}

class TLayout {
public:
    TLayout(const std::vector<TMapLabel>& labels, const std::vector<std::pair<int, int>>& edges)
        : labels_(labels), edges_(edges), homes_(Project(labels)), boxes_(labels.size()) {}

    // On the smallest square ring around its true place that has room.
    void Place(int label) {
        for (int ring = 0; boxes_[label].isNull(); ++ring) {
            for (int y = -ring; y <= ring; ++y) {
                for (int x = -ring; x <= ring; x += std::abs(y) == ring ? 1 : 2 * ring) {
                    const QRect box = BoxAt(label, x, y);
                    if ((boxes_[label].isNull() || Drift(label, box) < Drift(label, boxes_[label])) &&
                        IsFree(label, box))
                        boxes_[label] = box;
                }
            }
        }
    }

    void Nudge(int label) {
        double least = Cost(label, boxes_[label]);
        for (int y = -kNudgeSteps; y <= kNudgeSteps; ++y) {
            for (int x = -kNudgeSteps; x <= kNudgeSteps; ++x) {
                const QRect box = BoxAt(label, x, y);
                if (Drift(label, box) >= least || !IsFree(label, box))
                    continue;
                if (const double cost = Cost(label, box); cost < least) {
                    least = cost;
                    boxes_[label] = box;
                }
            }
        }
    }

    std::vector<QRect> Boxes() const {
        const QPoint corner = std::accumulate(boxes_.begin(), boxes_.end(), QRect(), std::bit_or()).topLeft();
        std::vector<QRect> boxes;
        for (const QRect& box : boxes_)
            boxes.push_back(box.translated(-corner));
        return boxes;
    }

private:
    QRect BoxAt(int label, int x, int y) const {
        QRect box(QPoint(), labels_[label].Size);
        box.moveCenter(homes_[label] + QPoint(x, y) * kSearchStep);
        return box;
    }

    double Drift(int label, const QRect& box) const { return Length(box.center() - homes_[label]); }

    bool IsFree(int label, const QRect& box) const {
        const QRect wide = box.adjusted(-kBoxGap, -kBoxGap, kBoxGap, kBoxGap);
        return std::ranges::none_of(
            boxes_, [&](const QRect& other) { return &other != &boxes_[label] && other.intersects(wide); });
    }

    // Counts the lines that would cross this box, and the boxes that its own lines would cross.
    double Cost(int label, const QRect& box) const {
        int crossings = 0;
        for (const auto& [first, second] : edges_) {
            if (first != label && second != label) {
                crossings += Crosses(boxes_[first].center(), boxes_[second].center(), box);
                continue;
            }
            const QPoint end = boxes_[first == label ? second : first].center();
            for (int other = 0; other < int(boxes_.size()); ++other)
                crossings += other != first && other != second && Crosses(box.center(), end, boxes_[other]);
        }
        return Drift(label, box) + crossings * kCrossingCost;
    }

    const std::vector<TMapLabel>& labels_;
    const std::vector<std::pair<int, int>>& edges_;
    const std::vector<QPoint> homes_;
    std::vector<QRect> boxes_;
};

} // namespace

std::vector<QRect> LayOutLabels(const std::vector<TMapLabel>& labels, const std::vector<std::pair<int, int>>& edges) {
    std::vector<int> order(labels.size());
    std::iota(order.begin(), order.end(), 0);
    std::ranges::stable_sort(order, std::greater(), [&](int label) { return labels[label].Rank; });
    TLayout layout(labels, edges);
    for (const int label : order)
        layout.Place(label);
    for (int round = 0; round < kNudgeRounds && labels.size() <= kMostLabelsNudged; ++round)
        for (auto label = order.rbegin(); label != order.rend(); ++label)
            layout.Nudge(*label);
    return layout.Boxes();
}

} // namespace norvel::localserver
