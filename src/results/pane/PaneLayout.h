#pragma once

#include "results/pane/StationInfo.h"
#include "results/route/Charges.h"
#include "results/route/TransferMinutes.h"

#include <QRect>

#include <variant>

// The route pane as plain values: what is painted where, and where its controls stand. Colours are 0xRRGGBB.

namespace norvel {

inline constexpr unsigned kStationRowColor = 0xE6EDFF;
inline constexpr int kLineBarWidth = 6;

/// A font of the pane; its size is already scaled.
struct TPaneFont {
    int PixelSize = 12;
    bool Bold = false;
    bool Underline = false;
};

/// Measures what only the screen can know.
class TPaneMetrics {
public:
    virtual ~TPaneMetrics() = default;
    /// With a `wrapWidth` above 0 the text is broken into lines.
    virtual QSize TextSize(const QString& text, const TPaneFont& font, int wrapWidth = 0) const = 0;
    /// 0 x 0 for a missing picture.
    virtual QSize PictureSize(const QString& name, int percent) const = 0;
};

/// What a click on a leg's icon or name opens.
struct TLegLink {
    enum class TTarget { TrainTimetable, OutsideMap };

    TTarget Target = TTarget::TrainTimetable;
    QString LinkKey;     ///< the train's request key, or the group id of a walk or move
    QString LinkMessage; ///< a warning to show before the train timetable
    bool Bus = false;    ///< the leg is a bus ride: its timetable is one of buses
};

/// One painted thing.
struct TPaneItem {
    /// A slant is a line bar that crosses its bounds downwards, to the right or to the left.
    enum class TKind { Box, Text, Picture, PassMark, SlantRight, SlantLeft };
    /// From back to front.
    enum class TLayer { Ground, Content, Marker, Mark };

    TKind Kind = TKind::Box;
    TLayer Layer = TLayer::Content;
    QRect Bounds = {};
    QString Text = {};  ///< of a picture: its name
    unsigned Color = 0; ///< of a box or a text
    TPaneFont Font = {};
    int TextFlags = Qt::AlignLeft | Qt::AlignVCenter;
    QString Hint = {};
    std::optional<TLegLink> Link = {};
};

/// The row of a station; a click on it shows the station in the side bar.
struct TStationRow {
    QRect Bounds;
    QString Code;
    QPoint TownIcon;
};

/// Which neighbouring train a follow-up search asks for; the numbers are the parameter `FM`.
enum class TResearchKind { NextDeparture = 1, PreviousDeparture = 2, NextArrival = 3, PreviousArrival = 4 };

/// The button that opens the service-status reports of a leg.
struct TDisruptionButton {
    int Leg = 0;
};

/// The button that opens the seat inquiry of a flight.
struct TSeatInquiryButton {
    int Leg = 0;
    QString Name; ///< the base name of its pictures, or else its caption
    bool HasPictures = false;
};

/// The chooser of a leg's extra charge.
struct TChargeChooser {
    int Leg = 0;
    std::vector<TChargeOption> Options;
    int Selected = 0; ///< a ChargeIndex
};

/// A place for a real control.
struct TPaneControl {
    QRect Bounds;
    std::variant<TResearchKind, TTransferTime, TDisruptionButton, TSeatInquiryButton, TChargeChooser> What;
};

/// The pane of one route.
struct TPaneLayout {
    int Percent = 100;
    QSize Size = {0, 0};
    int RouteWidth = 0; ///< the fare column begins here
    TPaneFont MediumFont;
    TPaneFont SmallFont;
    std::vector<TPaneItem> Items; ///< in painting order
    std::vector<TStationRow> Rows;
    std::vector<TPaneControl> Controls; ///< top to bottom
    TStationInfoTable StationInfoTable;
};

/// How a route is to be shown.
struct TPaneOptions {
    bool PassMode = false;
    int Percent = 100; ///< the setting `PAINSIZE`
    QDate PickerDate = {};
    int VisibleWidth = 0; ///< of the screen that shows the pane: a leg's label wraps within it; 0 for no limit
};

/// The least `VisibleWidth` at which a leg's label, wrapped, is read whole at `percent`.
int LeastLabelScreenWidth(int percent);

/// Throws TError when the route lacks something that the pane shows.
TPaneLayout LayOutRoute(const TResultContext& context, const TTrainDoc& document, int routeIndex,
                        const TPaneOptions& options, const TPaneMetrics& metrics);

} // namespace norvel
