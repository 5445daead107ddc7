#include "localserver/export/LabelLayout.h"

#include <QLineF>

#include <cmath>
#include <limits>
#include <numeric>
#include <set>
#include <tuple>
#include <unordered_map>

namespace norvel::localserver {
namespace {

/// The usual distance between neighbouring stations on the map.
constexpr double kSpacing = 100;
/// 1 would keep true distances, 0 would make them all alike.
constexpr double kLengthExponent = 0.4;
constexpr double kShortestKm = 0.05;
constexpr std::ptrdiff_t kNeighbourTies = 3;
constexpr int kRelaxationRounds = 1000;
constexpr double kOverRelaxation = 1.8;
constexpr int kBoxGap = 10;
constexpr int kLineGap = 8;
constexpr int kSearchStep = 8;
constexpr int kNudgeSteps = 9;
constexpr int kNudgeRounds = 3;
/// How far within the rings that its crowd reached a label still looks for room.
constexpr int kRingsBehindCrowd = 12;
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

std::vector<QPointF> InKm(const std::vector<TMapLabel>& labels) {
    const TPosition origin = labels.front().Position;
    std::vector<QPointF> points;
    for (const TMapLabel& label : labels)
        points.emplace_back((label.Position.Longitude - origin.Longitude) * KmPerDegreeOfLongitude(origin.Latitude),
                            (origin.Latitude - label.Position.Latitude) * kKmPerDegree);
    return points;
}

/// Squares of the plane and what lies in each, so that a thing is compared with its neighbours only.
class TCellGrid {
public:
    explicit TCellGrid(double side) : side_(side) {}

    static qint64 Key(qint64 column, qint64 row) { return (column << 32) ^ (row & 0xffffffff); }
    qint64 Cell(double coordinate) const { return qint64(std::floor(coordinate / side_)); }
    double Side() const { return side_; }

    void Insert(qint64 column, qint64 row, int item) { cells_[Key(column, row)].push_back(item); }
    void Erase(qint64 column, qint64 row, int item) {
        std::vector<int>& items = cells_[Key(column, row)];
        items.erase(std::ranges::find(items, item));
    }
    const std::vector<int>* At(qint64 column, qint64 row) const {
        const auto found = cells_.find(Key(column, row));
        return found == cells_.end() ? nullptr : &found->second;
    }

private:
    double side_;
    std::unordered_map<qint64, std::vector<int>> cells_;
};

/// The edges, and a tie from each point to its nearest neighbours, which keeps lines on their side of each other.
/// The neighbours are sought in rings of cells around the point, until no nearer one can lie further out.
std::set<std::pair<int, int>> TiesOf(const std::vector<QPointF>& points,
                                     const std::vector<std::pair<int, int>>& edges) {
    std::set<std::pair<int, int>> ties;
    for (const auto& [first, second] : edges)
        ties.insert(std::minmax(first, second));
    if (points.empty())
        return ties;
    QRectF bounds(points.front(), QSizeF());
    for (const QPointF& point : points)
        bounds |= QRectF(point, QSizeF());
    const double side = std::max(std::sqrt(bounds.width() * bounds.height() / double(points.size())) * 2, kShortestKm);
    TCellGrid grid(side);
    for (int point = 0; point < int(points.size()); ++point)
        grid.Insert(grid.Cell(points[point].x()), grid.Cell(points[point].y()), point);
    const qint64 widest = std::max(grid.Cell(bounds.right()) - grid.Cell(bounds.left()),
                                   grid.Cell(bounds.bottom()) - grid.Cell(bounds.top()));
    const size_t wanted = std::min(points.size(), size_t(kNeighbourTies + 1));
    std::vector<std::pair<double, int>> near;
    for (int point = 0; point < int(points.size()); ++point) {
        near.clear();
        const qint64 column = grid.Cell(points[point].x());
        const qint64 row = grid.Cell(points[point].y());
        for (qint64 ring = 0; ring <= widest; ++ring) {
            for (qint64 y = row - ring; y <= row + ring; ++y) {
                for (qint64 x = column - ring; x <= column + ring;
                     x += (y == row - ring || y == row + ring) ? 1 : 2 * ring) {
                    if (const std::vector<int>* items = grid.At(x, y))
                        for (const int other : *items)
                            near.emplace_back(Length(points[other] - points[point]), other);
                    if (ring == 0)
                        break;
                }
            }
            if (near.size() >= wanted) {
                std::ranges::partial_sort(near, near.begin() + ssize_t(wanted));
                if (near[wanted - 1].first < ring * side)
                    break;
            }
        }
        std::ranges::partial_sort(near, near.begin() + ssize_t(wanted));
        for (size_t i = 0; i < wanted; ++i)
            if (near[i].second != point)
                ties.insert(std::minmax(point, near[i].second));
    }
    return ties;
}

// Each tie wants to keep its true direction at a length much nearer to the usual one than its true length is.
// The least-squares compromise is found by relaxation; short ties count most.
std::vector<QPoint> Project(const std::vector<TMapLabel>& labels, const std::vector<std::pair<int, int>>& edges) {
    struct TPull {
        int Other;
        QPointF Offset;
        double Weight;
    };
    const std::vector<QPointF> points = InKm(labels);
    const std::set<std::pair<int, int>> ties = TiesOf(points, edges);
    const auto km = [&](int first, int second) {
        return std::max(Length(points[first] - points[second]), kShortestKm);
    };
    std::vector<double> lengths;
    for (const auto& [first, second] : ties)
        lengths.push_back(km(first, second));
    const double usualKm = lengths.empty() ? 1 : Median(lengths);

    std::vector<std::vector<TPull>> pulls(points.size());
    for (const auto& [first, second] : ties) {
        const double ratio = km(first, second) / usualKm;
        const QPointF offset =
            (points[first] - points[second]) / km(first, second) * kSpacing * std::pow(ratio, kLengthExponent);
        pulls[first].push_back({second, offset, 1 / ratio});
        pulls[second].push_back({first, -offset, 1 / ratio});
    }
    std::vector<QPointF> places;
    for (const QPointF& point : points)
        places.push_back(point * kSpacing / usualKm / 2);
    for (int round = 0; round < kRelaxationRounds; ++round) {
        for (size_t point = 0; point < points.size(); ++point) {
            QPointF sum;
            double weight = 0;
            for (const TPull& pull : pulls[point]) {
                sum += (places[pull.Other] + pull.Offset) * pull.Weight;
                weight += pull.Weight;
            }
            if (weight > 0)
                places[point] += (sum / weight - places[point]) * kOverRelaxation;
        }
    }
    std::vector<QPoint> homes;
    for (const QPointF& place : places)
        homes.push_back(place.toPoint());
    return homes;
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
        : labels_(labels), edges_(edges), homes_(Project(labels, edges)), boxes_(labels.size()) {}

    // On the smallest square ring around its true place that has room.
    void Place(int label) {
        PlaceAnywhere(label);
        Enter(label, +1);
    }

    void Nudge(int label) {
        Enter(label, -1);
        NudgeHere(label);
        Enter(label, +1);
    }

    std::vector<QRect> Boxes() const {
        const QPoint corner = std::accumulate(boxes_.begin(), boxes_.end(), QRect(), std::bit_or()).topLeft();
        std::vector<QRect> boxes;
        for (const QRect& box : boxes_)
            boxes.push_back(box.translated(-corner));
        return boxes;
    }

private:
    static constexpr int kCellPixels = 128;

    // A free spot of a ring: where it lies from the true place, and its box.
    struct TSpot {
        double Drift = std::numeric_limits<double>::infinity();
        int Row = 0;
        int Column = 0;
        QRect Box;

        bool operator<(const TSpot& other) const {
            return std::tie(Drift, Row, Column) < std::tie(other.Drift, other.Row, other.Column);
        }
    };

    // Calls `each` with every cell that the box covers.
    template <typename TEach>
    void ForCells(const QRect& box, TEach each) const {
        for (qint64 y = grid_.Cell(box.top()); y <= grid_.Cell(box.bottom()); ++y)
            for (qint64 x = grid_.Cell(box.left()); x <= grid_.Cell(box.right()); ++x)
                each(x, y);
    }

    // Puts a placed box into the cells it covers, or takes it out of them.
    void Enter(int label, int sign) {
        if (boxes_[label].isNull())
            return;
        ForCells(boxes_[label], [&](qint64 x, qint64 y) {
            if (sign > 0)
                grid_.Insert(x, y, label);
            else
                grid_.Erase(x, y, label);
        });
    }

    // The first ring with room, and there the box nearest the true place; of those alike, the first by row and then by
    // column. A box that blocks one spot is passed over at once along the side of the ring. A crowded place fills
    // ring after ring: a label whose true place lies where the last label was put far out begins a few rings short of
    // that, for those within are full but for gaps too small to matter, and its search costs no more than its crowd's.
    void PlaceAnywhere(int label) {
        const qint64 column = grid_.Cell(homes_[label].x());
        const qint64 row = grid_.Cell(homes_[label].y());
        // The crowd of the neighbouring cells lies a cell's rings nearer.
        int start = 0;
        for (qint64 y = row - 1; y <= row + 1; ++y) {
            for (qint64 x = column - 1; x <= column + 1; ++x) {
                const auto found = reached_.find(TCellGrid::Key(x, y));
                if (found != reached_.end())
                    start = std::max(start, found->second - (x == column && y == row ? 0 : kCellPixels / kSearchStep));
            }
        }
        int& reached = reached_[TCellGrid::Key(column, row)];
        for (int ring = std::max(0, start - kRingsBehindCrowd); boxes_[label].isNull(); ++ring) {
            reached = std::max(reached, ring);
            TSpot best;
            const auto along = [&](int x, int y, int dx, int dy, int steps) {
                for (int step = 0; step < steps;) {
                    const QRect box = BoxAt(label, x + dx * step, y + dy * step);
                    const int blocker = BlockerOf(label, box);
                    if (blocker < 0) {
                        best = std::min(best, TSpot{Drift(label, box), y + dy * step, x + dx * step, box});
                        ++step;
                        continue;
                    }
                    const QRect blocked = boxes_[blocker].adjusted(-kBoxGap, -kBoxGap, kBoxGap, kBoxGap);
                    do
                        ++step;
                    while (step < steps && BoxAt(label, x + dx * step, y + dy * step).intersects(blocked));
                }
            };
            along(-ring, -ring, 1, 0, 2 * ring + 1);
            if (ring > 0) {
                along(-ring, -ring + 1, 0, 1, 2 * ring - 1);
                along(ring, -ring + 1, 0, 1, 2 * ring - 1);
                along(-ring, ring, 1, 0, 2 * ring + 1);
            }
            if (best.Drift < std::numeric_limits<double>::infinity())
                boxes_[label] = best.Box;
        }
    }

    void NudgeHere(int label) {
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

    QRect BoxAt(int label, int x, int y) const {
        QRect box(QPoint(), labels_[label].Size);
        box.moveCenter(homes_[label] + QPoint(x, y) * kSearchStep);
        return box;
    }

    double Drift(int label, const QRect& box) const { return Length(box.center() - homes_[label]); }

    // Only boxes that share a cell with it can overlap it.
    bool IsFree(int label, const QRect& box) const { return BlockerOf(label, box) < 0; }

    // A placed box that overlaps this one or comes too near, or -1 for none.
    int BlockerOf(int label, const QRect& box) const {
        const QRect wide = box.adjusted(-kBoxGap, -kBoxGap, kBoxGap, kBoxGap);
        int blocker = -1;
        ForCells(wide, [&](qint64 x, qint64 y) {
            const std::vector<int>* items = grid_.At(x, y);
            if (blocker >= 0 || items == nullptr)
                return;
            const auto found = std::ranges::find_if(
                *items, [&](int other) { return other != label && boxes_[other].intersects(wide); });
            if (found != items->end())
                blocker = *found;
        });
        return blocker;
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
    TCellGrid grid_{kCellPixels};             ///< the placed boxes
    std::unordered_map<qint64, int> reached_; ///< by the cell of their true places: the last ring that labels reached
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
