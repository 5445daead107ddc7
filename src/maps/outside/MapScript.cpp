#include "maps/outside/MapScript.h"

#include "foundation/model/Route.h"
#include "foundation/text/Numbers.h"
#include "maps/outside/MapTexts.h"

#include <array>

namespace norvel {
namespace {

struct TPointGroup {
    const char* Name;
    const char* Color;
    const char* Mark; ///< empty for the minor stations, which have smaller text and no icon
};

/// Groups 1 to 6.
constexpr std::array<TPointGroup, 6> kPointGroups{{{"乗車駅", "51,102,255", "mark#14133"},
                                                   {"下車駅", "255,51,102", "mark#14304"},
                                                   {"乗り換え駅", "153,0,51", "mark#14401"},
                                                   {"乗り入れ駅", "255,153,153", ""},
                                                   {"途中停車駅", "255,153,153", ""},
                                                   {"途中通過駅", "189,189,194", ""}}};

struct TLineStyle {
    TLineGroup Group;
    const char* Name;
    const char* Color;
};

constexpr TLineStyle kLineStyles[] = {{TLineGroup::Jr, "ＪＲ線", "153,0,102"},
                                      {TLineGroup::Air, "空路", "0,153,204"},
                                      {TLineGroup::Bus, "バス", "0,0,204"},
                                      {TLineGroup::Walk, "徒歩", "0,0,204"},
                                      {TLineGroup::Other, "その他（私鉄・地下鉄含む）", "153,0,102"},
                                      {TLineGroup::Commuter, "定期区間", "255,255,0"}};

QString Field(const QString& name, const QString& value) {
    return name + "=\"" + value + '"';
}

QString Gid(int group) {
    return Field("gid", QString::number(group));
}

QStringList Statement(QStringList lines) {
    lines.last() += ';';
    return lines;
}

QStringList Closing() {
    return {"disp all;", "mapserver script end;"};
}

QString Summary(const TPlotRequest& request) {
    const TRoute& route = request.Route;
    const QString hours = route.Time->Hour == "0" ? QString() : route.Time->Hour + "時間";
    // A route without a fare in yen tells none.
    const QString fare = request.PassMode ? route.ExceptCommuterFare : route.Fare;
    return ScriptText("所要時間 " + hours + route.Time->Minute + "分\\n乗り換え回数 " +
                      QString::number(route.GetTransferCount()) + "回" +
                      (fare.isEmpty() ? QString() : "\\n料金 " + FormatMoney(fare) + "円"));
}

QStringList Groups() {
    QStringList lines;
    for (int id = 1; const TPointGroup& group : kPointGroups) {
        const bool major = *group.Mark != '\0';
        QStringList fields{"group " + Gid(id++), Field("gname", group.Name), Field("textrgb", group.Color),
                           Field("textsize", major ? "10" : "9"), Field("pointstyle", group.Mark)};
        if (major)
            fields << Field("iconsize", "16");
        lines << Statement(fields);
    }
    for (const TLineStyle& style : kLineStyles) {
        lines << Statement(
            {"group " + Gid(static_cast<int>(style.Group)), Field("gname", style.Name), Field("linergb", style.Color),
             Field("linestyle", style.Group == TLineGroup::Walk ? "line#1" : "line#0"), Field("linewidth", "4")});
    }
    return lines;
}

/// The point's group and its record.
std::pair<int, QStringList> PointRecord(const TPlotPoint& point) {
    const QString name = ScriptText(point.Name);
    const QString pos = Field("pos", ScriptPosition(*point.Position));
    const QString right = Field("strformat", "right");
    const auto record = [](int group, const QStringList& fields) {
        return std::pair(group, Statement(QStringList{"point", Gid(group)} + fields));
    };
    const auto start = [&](int group, const QString& caption, const char* info) {
        return record(group, {Field("str", caption + name), Field("info", info), pos, right});
    };
    const auto end = [&](const QString& caption, const char* info) {
        return record(2, {pos, Field("str", caption + name), right, Field("info", info)});
    };
    switch (point.Role) {
    case TPointRole::Boarding:
        return start(1, "乗車\\n", "乗車駅");
    case TPointRole::LegStartAlone:
        return start(1, "発駅\\n", "発駅");
    case TPointRole::Transfer:
        return start(3, "乗り換え\\n", "乗り換え駅");
    case TPointRole::Through:
        return start(4, {}, "停車");
    case TPointRole::Stop:
        return record(5, {Field("info", "停車"), pos, Field("str", name), right});
    case TPointRole::Pass:
        return record(6, {Field("info", "通過"), pos, Field("str", name), right});
    case TPointRole::LegEndAlone:
        return end("着駅\\n", "着駅");
    case TPointRole::Alighting:
    case TPointRole::LegEnd:
        break;
    }
    return end("下車\\n", "下車駅");
}

QStringList LineRecord(TLineGroup group, TLatLong from, TLatLong to, const QString& description, bool connecting) {
    QStringList fields{"line", Gid(static_cast<int>(group)),
                       Field("pos", ScriptPosition(from) + ',' + ScriptPosition(to))};
    if (connecting)
        fields << QString() << Field("str", {});
    return Statement(fields << Field("info", ScriptText(description)));
}

} // namespace

QStringList MakePlaceScript(const QString& name, TLatLong position) {
    return QStringList{R"(mapserver script ver = "1.0"  savable = "yes";)",
                       "group",
                       Gid(1),
                       Field("gname", "周辺地図"),
                       Field("textrgb", "7,103,151"),
                       Field("textstyle", "frame#2"),
                       R"(textsize = "18";)"} +
           Statement({"point", Gid(1), Field("pos", ScriptPosition(position)), Field("str", ScriptText(name)),
                      Field("strformat", "right"), Field("info", ScriptText(name))}) +
           Closing();
}

QStringList MakeRouteScript(const TPlotRequest& request, const TRoutePlot& plot) {
    QStringList lines;
    std::array<QStringList, kPointGroups.size() + 1> points;
    std::optional<TLatLong> previous;
    for (const TPlotLeg& leg : plot.Legs) {
        for (const TPlotPoint& point : leg.Points) {
            // The end of a leg is drawn as the start of the next, and the stretch to it belongs to the earlier leg.
            if (point.Role == TPointRole::LegEnd || !point.Position)
                continue;
            const auto [group, record] = PointRecord(point);
            points[group] << record;
            const bool startsLeg = &point == &leg.Points.front();
            if (previous) {
                const TPlotLeg& owner = startsLeg ? *(&leg - 1) : leg;
                (plot.SingleLeg ? points[group] : lines)
                    << LineRecord((startsLeg ? owner.Points.back() : point).GroupBefore, *previous, *point.Position,
                                  owner.Description, startsLeg || plot.SingleLeg);
            }
            previous = point.Position;
        }
    }

    QStringList script{R"(mapserver script ver="1.0" savable = "no";)",
                       "message " + Field("str", Summary(request)) + ';', R"(theme str="検索結果";)"};
    script << Groups() << lines;
    for (auto group = points.rbegin(); group != points.rend(); ++group)
        script << *group;
    return script + Closing();
}

} // namespace norvel
