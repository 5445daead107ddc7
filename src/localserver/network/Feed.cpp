#include "localserver/network/Feed.h"

#include <QRegularExpression>
#include <cstring>
#include <tuple>
#include <utility>

#include "localserver/network/NameForms.h"

#include "platform/Codec.h"
#include "platform/Error.h"

namespace norvel::localserver {
namespace {

// Line codes have four digits, for the clients find a line's colour by the first four.
constexpr int kFirstLineCode = 1001;
constexpr int kLastLineCode = 9999;
// Airline codes 0 and 1 mean "any airline" and "no flights".
constexpr int kFirstAirlineCode = 2;

constexpr char kJapanTimeZone[] = "Asia/Tokyo";

constexpr const char* kDefaultColours[] = {"1E88C7", "2E9E5B", "E0662B", "9B59B6", "C9A100", "D6336C", "00A3A3"};

// By the basic and the extended route types of GTFS.
TMeans MeansOf(int routeType) {
    if (routeType == 101)
        return TMeans::Shinkansen;
    if (routeType == 102 || routeType == 105)
        return TMeans::LimitedExpress;
    if (routeType == 1 || routeType / 100 == 4)
        return TMeans::Subway;
    if (routeType == 3 || routeType == 11 || routeType / 100 == 7)
        return TMeans::Bus;
    if (routeType / 100 == 2)
        return TMeans::Coach;
    if (routeType / 100 == 11)
        return TMeans::Air;
    if (routeType == 0 || routeType == 5 || routeType / 100 == 9)
        return TMeans::Tram;
    if (routeType == 4 || routeType / 100 == 10 || routeType / 100 == 12)
        return TMeans::Ferry;
    return TMeans::Rail;
}

void ReadOperators(TFeed& feed) {
    TCsvFile file = feed.Open("agency.txt");
    std::vector<TOperator>& operators = feed.Network.Operators;
    // An agency whose row cannot be read is left out, and its routes with it.
    feed.ForEachRow(file, "the agency is left out", [&] {
        file.Required("agency_name");
        if (!file.Field("agency_id").empty())
            feed.OperatorIds.Add(file, "agency_id", int(operators.size()));
        TOperator& company = operators.emplace_back();
        company.Name = feed.Name(file, "agency_name");
        company.Phone = CleanName(file.Text("agency_phone"));
        // All agencies of a feed share one time zone; a feed that names none is taken as Japanese.
        const QString timeZone = file.Text("agency_timezone");
        if (!timeZone.isEmpty())
            feed.Network.Calendar.JapaneseHolidays = timeZone == kJapanTimeZone;
    });
    if (operators.empty())
        file.Fail("there is no agency");
}

// A colour is only for display: one written "#1E88C7" is read as it is meant, and one that cannot be read gives way
// to a colour of the line's own.
QString ReadColour(const TFeed& feed, const TCsvFile& file, int index) {
    static const QRegularExpression kColour("^#?[0-9A-F]{6}$");
    QString colour = file.Text("route_color").toUpper();
    if (colour.isEmpty())
        return kDefaultColours[index % std::size(kDefaultColours)];
    if (!kColour.match(colour).hasMatch()) {
        feed.Warn(file, file.Line(), file.DescribeField("route_color", "is not a colour"), "the line gets one");
        return kDefaultColours[index % std::size(kDefaultColours)];
    }
    return colour.right(6);
}

// A description that is a sentence is no nickname.
QString Nickname(const QString& description) {
    constexpr int kLongestNickname = 20;
    static const QRegularExpression kSentence("[。．！？!?]|\\.(\\s|$)");
    if (description.size() > kLongestNickname || kSentence.match(description).hasMatch())
        return {};
    return description;
}

// Whether the long name begins with the short name as a word of its own ("A Line", "都01 渋谷駅前行"), not as the
// first letters of another ("A" and "8 Avenue Express" do not; "E" and "Eighth" do not either).
bool BeginsWithWord(const QString& longName, const QString& shortName) {
    if (!longName.startsWith(shortName))
        return false;
    if (longName.size() == shortName.size())
        return true;
    const QChar last = shortName.back();
    const QChar next = longName[shortName.size()];
    const auto latin = [](QChar character) {
        return character.isLetterOrNumber() &&
               (character.unicode() < 0x80 || (character.unicode() >= 0xFF10 && character.unicode() <= 0xFF5A));
    };
    return !(latin(last) && latin(next));
}

// What a route without a name of its own is called by its riders: its short description, the family of routes that
// it belongs to, or its operator's name with its kind ("宇都宮交通 路面電車").
QString UnnamedRouteName(TFeed& feed, const TCsvFile& file, int company) {
    if (const QString description = Nickname(CleanName(file.Text("route_desc"))); !description.isEmpty())
        return description;
    if (const QString family = CleanName(file.Text("jp_parent_route_id")); !family.isEmpty())
        return family;
    const int type = file.Integer("route_type", 0, 1799);
    const auto kind = [type] {
        switch (type) {
        case 0:
            return "路面電車";
        case 1:
            return "地下鉄";
        case 3:
            return "バス";
        case 4:
            return "フェリー";
        case 5:
        case 7:
            return "ケーブルカー";
        case 6:
            return "ロープウェイ";
        case 11:
            return "トロリーバス";
        case 12:
            return "モノレール";
        default:
            return MeansOf(type) == TMeans::Bus ? "バス" : "線";
        }
    }();
    return feed.Network.Operators[company].Name + "　" + kind;
}

// What riders call a route: its letter or number and its name, where the feed gives both. A long name that begins
// with the short name as a word needs no repetition.
QString RouteName(TFeed& feed, const TCsvFile& file) {
    const QString shortName = feed.Name(file, "route_short_name");
    const QString longName = feed.Name(file, "route_long_name");
    if (shortName.isEmpty() || BeginsWithWord(longName, shortName))
        return longName;
    if (longName.isEmpty())
        return shortName;
    return shortName + "　" + longName;
}

// Routes of one operator, name and means are one line; lines of one name from several operators get the operator's.
void ReadLines(TFeed& feed) {
    TCsvFile file = feed.Open("routes.txt");
    std::map<std::tuple<int, QString, TMeans>, int> byName;
    int nextAirlineCode = kFirstAirlineCode;
    std::vector<TNetLine>& lines = feed.Network.Lines;
    // Routes without a name are told in one line: the first, and how many more there are.
    int unnamed = 0;
    QString firstUnnamed;
    // A route whose row cannot be read, or whose operator or type cannot be known, is left out, and its trips with it.
    feed.ForEachRow(file, "the route is left out", [&] {
        if (feed.LineIds.Find(file.Required("route_id")))
            file.FailField("route_id", "is used twice");
        const int company = feed.Network.Operators.size() == 1 ? 0 : feed.OperatorIds.Get(file, "agency_id");
        const TMeans means = MeansOf(file.Integer("route_type", 0, 1799));
        QString name = RouteName(feed, file);
        if (name.isEmpty()) {
            name = UnnamedRouteName(feed, file, company);
            if (unnamed++ == 0)
                firstUnnamed = QString("routes.txt:%1: route_short_name and route_long_name of route_id \"%2\" are "
                                       "empty; it is named \"%3\"")
                                   .arg(file.Line())
                                   .arg(file.Text("route_id"), name);
        }
        const int index = int(lines.size());
        if (!byName.contains({company, name, means}) && kFirstLineCode + index > kLastLineCode)
            file.Fail("too many routes");
        const auto [same, added] = byName.try_emplace({company, name, means}, index);
        feed.LineIds.Add(file, "route_id", same->second);
        if (!added) {
            if (lines[same->second].Nickname.isEmpty())
                lines[same->second].Nickname = Nickname(CleanName(file.Text("route_desc")));
            return;
        }
        TNetLine& line = lines.emplace_back();
        feed.LineRows.emplace_back(file.Line(), file.Field("route_id"));
        line.Code = kFirstLineCode + index;
        line.Name = name;
        line.ShortName = feed.Name(file, "route_short_name");
        line.Nickname = Nickname(CleanName(file.Text("route_desc")));
        line.Family = CleanName(file.Text("jp_parent_route_id"));
        line.Colour = ReadColour(feed, file, index);
        line.Operator = company;
        line.Means = means;
        int& airlineCode = feed.Network.Operators[line.Operator].AirlineCode;
        if (line.Means == TMeans::Air && airlineCode == 0)
            airlineCode = nextAirlineCode++;
    });
    if (unnamed > 0 && feed.Warnings)
        feed.Warnings(unnamed == 1
                          ? firstUnnamed
                          : QString("%1; %2 more routes have no names either").arg(firstUnnamed).arg(unnamed - 1));
    QHash<QString, QSet<int>> operatorsByName;
    for (const TNetLine& line : lines)
        operatorsByName[line.Name].insert(line.Operator);
    for (TNetLine& line : lines) {
        if (operatorsByName[line.Name].size() > 1)
            line.Name = QString("%1(%2)").arg(line.Name, feed.Network.Operators[line.Operator].Name);
    }
    // What is still alike (one operator's namesakes of two means) is numbered.
    TUniqueNames names;
    for (TNetLine& line : lines)
        line.Name = names.Take(line.Name);
    if (feed.Network.Lines.empty())
        file.Fail("there is no route");
}

// A route that no trip serves is left out; the others keep their codes.
void LeaveOutEmptyLines(TFeed& feed) {
    std::vector<TNetLine>& lines = feed.Network.Lines;
    std::vector<bool> served(lines.size());
    for (const TPattern& pattern : feed.Network.Patterns) {
        for (const TCall& call : pattern.Calls)
            served[call.Line] = true;
    }
    if (std::ranges::all_of(served, std::identity()))
        return;
    std::vector<int> indexes(lines.size(), -1);
    std::vector<TNetLine> kept;
    for (int line = 0; line < int(lines.size()); ++line) {
        if (served[line]) {
            indexes[line] = int(kept.size());
            kept.push_back(std::move(lines[line]));
        } else if (feed.Warnings) {
            const auto& [fileLine, id] = feed.LineRows[line];
            feed.Warnings(QString("routes.txt:%1: route_id \"%2\" has no trip; the route is left out")
                              .arg(fileLine)
                              .arg(QString::fromStdString(id)));
        }
    }
    lines = std::move(kept);
    feed.LineIds.Remap(indexes);
    for (TPattern& pattern : feed.Network.Patterns) {
        for (TCall& call : pattern.Calls)
            call.Line = indexes[call.Line];
    }
}

void ReadCalendar(TFeed& feed) {
    constexpr const char* kDays[] = {"monday", "tuesday", "wednesday", "thursday", "friday", "saturday", "sunday"};
    TServiceCalendar& calendar = feed.Network.Calendar;
    const auto cover = [&](QDate date) {
        if (calendar.First.isNull() || date < calendar.First)
            calendar.First = date;
        if (calendar.Last.isNull() || date > calendar.Last)
            calendar.Last = date;
    };
    // A row that cannot be read is left out, and trips of a service that it alone gives are left out with it.
    TCsvFile days = feed.OpenOptional("calendar.txt");
    feed.ForEachRow(days, "the row is left out", [&, &file = days] {
        TServiceDays service{{}, file.Date("start_date"), file.Date("end_date")};
        // A period that ends before it begins gives no day: its row cannot be read as one.
        if (service.Last < service.First)
            file.FailField("end_date", "is before start_date \"" + file.Text("start_date") + '"');
        for (int day = 0; day < 7; ++day)
            service.Weekdays[day] = file.Integer(kDays[day], 0, 1);
        feed.ServiceIds.Add(file, "service_id", int(calendar.Services.size()));
        calendar.Services.push_back(service);
        // A service of no weekday runs only on the dates that calendar_dates.txt adds.
        if (service.Weekdays.any()) {
            cover(service.First);
            cover(service.Last);
        }
    });
    TCsvFile dates = feed.OpenOptional("calendar_dates.txt");
    feed.ForEachRow(dates, "the row is left out", [&, &file = dates] {
        const QDate date = file.Date("date");
        const bool runs = file.Integer("exception_type", 1, 2) == 1;
        if (!feed.ServiceIds.Find(file.Required("service_id"))) {
            feed.ServiceIds.Add(file, "service_id", int(calendar.Services.size()));
            calendar.Services.emplace_back();
        }
        calendar.Exceptions[date][feed.ServiceIds.Get(file, "service_id")] = runs;
        if (runs)
            cover(date);
    });
    if (calendar.First.isNull())
        throw TError("calendar.txt: no service runs on any date");
}

// The dates of feed_info.txt are only told to the user: one that cannot be read is passed over, told.
void ReadVersion(TFeed& feed) {
    TCsvFile file = feed.OpenOptional("feed_info.txt");
    QDate& version = feed.Network.Version;
    TFeedSource& source = feed.Network.Source;
    // The feed is described by its first row.
    bool described = false;
    feed.ForEachRow(file, "the row is left out", [&] {
        if (std::exchange(described, true))
            return;
        source.Publisher = file.Text("feed_publisher_name");
        source.Version = file.Text("feed_version");
        for (const auto& [column, date] :
             {std::pair("feed_start_date", &source.First), std::pair("feed_end_date", &source.Last)}) {
            if (file.Field(column).empty())
                continue;
            try {
                *date = file.Date(column);
            } catch (const TError& error) {
                if (feed.Warnings)
                    feed.Warnings(error.Message() + "; the terms of use name the period of the calendar");
            }
        }
        // A period that ends before it begins vouches for no day.
        if (source.First.isValid() && source.Last.isValid() && source.Last < source.First) {
            feed.Warn(file, file.Line(),
                      file.DescribeField("feed_end_date",
                                         "is before feed_start_date \"" + file.Text("feed_start_date") + '"'),
                      "the terms of use name the period of the calendar");
            source.First = source.Last = QDate();
        }
        version = QDate::fromString(source.Version.left(8), "yyyyMMdd");
        if (!version.isValid())
            version = source.First;
    });
    if (!version.isValid())
        version = feed.Network.Calendar.First;
}

} // namespace

void TIdTable::Add(const TCsvFile& file, std::string_view column, int index) {
    const std::string_view id = file.Required(column);
    const uint64_t hash = HashOf(id);
    if (slots_.empty() || (entries_.size() + 1) * 2 > slots_.size())
        Grow(std::max<size_t>(64, slots_.size() * 2));
    const size_t slot = SlotOf(id, hash);
    if (slots_[slot] != 0)
        file.FailField(column, "is used twice");
    slots_[slot] = uint32_t(entries_.size() + 1);
    entries_.push_back({text_.size(), uint32_t(id.size()), uint32_t(hash), index});
    text_ += id;
}

int TIdTable::Get(const TCsvFile& file, std::string_view column) const {
    const std::optional<int> index = Find(file.Required(column));
    if (!index)
        file.FailField(column, "is unknown");
    return *index;
}

void TIdTable::Remap(const std::vector<int>& indexes) {
    for (TEntry& entry : entries_)
        entry.Index = indexes[entry.Index];
}

void TIdTable::Reserve(size_t count) {
    entries_.reserve(count);
    size_t wanted = 64;
    while (wanted < count * 2)
        wanted *= 2;
    if (wanted > slots_.size())
        Grow(wanted);
}

std::string_view TIdTable::IdAt(size_t entry) const {
    return std::string_view(text_).substr(entries_[entry].Offset, entries_[entry].Size);
}

std::optional<int> TIdTable::Find(std::string_view id) const {
    const std::optional<size_t> entry = FindEntry(id);
    return entry ? std::optional(entries_[*entry].Index) : std::nullopt;
}

std::optional<size_t> TIdTable::FindEntry(std::string_view id) const {
    if (slots_.empty())
        return std::nullopt;
    const uint32_t entry = slots_[SlotOf(id, HashOf(id))];
    return entry == 0 ? std::nullopt : std::optional(size_t(entry - 1));
}

// Eight bytes at a time, each mixed in by a multiplication, and the whole mixed again so that identifiers that differ
// in a digit fall far apart.
uint64_t TIdTable::HashOf(std::string_view id) {
    constexpr uint64_t kMix = 0x9E3779B97F4A7C15;
    uint64_t hash = kMix ^ id.size();
    size_t at = 0;
    for (; at + 8 <= id.size(); at += 8) {
        uint64_t word = 0;
        std::memcpy(&word, id.data() + at, 8);
        hash = (hash ^ word) * kMix;
        hash ^= hash >> 29;
    }
    uint64_t rest = 0;
    if (at < id.size())
        std::memcpy(&rest, id.data() + at, id.size() - at);
    hash ^= rest;
    hash = (hash ^ (hash >> 33)) * 0xFF51AFD7ED558CCD;
    hash = (hash ^ (hash >> 33)) * 0xC4CEB9FE1A85EC53;
    return hash ^ (hash >> 33);
}

size_t TIdTable::SlotOf(std::string_view id, uint64_t hash) const {
    const size_t mask = slots_.size() - 1;
    for (size_t slot = uint32_t(hash) & mask;; slot = (slot + 1) & mask) {
        const uint32_t entry = slots_[slot];
        if (entry == 0)
            return slot;
        const TEntry& known = entries_[entry - 1];
        if (known.Hash == uint32_t(hash) && known.Size == id.size() &&
            (id.empty() || std::memcmp(text_.data() + known.Offset, id.data(), id.size()) == 0))
            return slot;
    }
}

void TIdTable::Grow(size_t size) {
    slots_.assign(size, 0);
    const size_t mask = size - 1;
    for (size_t entry = 0; entry < entries_.size(); ++entry) {
        size_t slot = entries_[entry].Hash & mask;
        while (slots_[slot] != 0)
            slot = (slot + 1) & mask;
        slots_[slot] = uint32_t(entry + 1);
    }
}

void TFeed::Warn(const TCsvFile& file, int line, const QString& reason, const QString& consequence) const {
    if (Warnings)
        Warnings(file.Describe(line, reason + "; " + consequence));
}

void TFeed::LeaveOutTrip(const TCsvFile& file, int line, const QString& reason, std::string_view trip) {
    ++LeftOutTrips;
    Warn(file, line, reason,
         QString("trip \"%1\" is left out").arg(QString::fromUtf8(trip.data(), qsizetype(trip.size()))));
}

QString TFeed::Name(const TCsvFile& file, std::string_view column) {
    const QString text = file.Text(column);
    bool lossy = false;
    const QString name = CleanName(FoldToCp932(text, &lossy));
    if (lossy && !LossyNames.contains(text)) {
        LossyNames.insert(text);
        Warn(file, file.Line(),
             QString("%1 \"%2\" has characters that code page 932 lacks").arg(QString::fromUtf8(column), text),
             QString("it is written \"%1\"").arg(name));
    }
    return name;
}

int TFeed::Zone(std::string_view id) {
    return Zones.try_emplace(std::string(id), int(Zones.size())).first->second;
}

int TFeed::ZoneOfStop(std::string_view stop) const {
    const auto found = StopZones.find(stop);
    return found == StopZones.end() ? kNoZone : found->second;
}

// Warnings of one kind differ in their line and in the values that they quote.
void TWarningTally::Add(const QString& warning) {
    static const QRegularExpression kQuoted("\"[^\"]*\"");
    static const QRegularExpression kNumber("[0-9]+");
    QString kind = warning;
    kind.replace(kQuoted, "\"\"").replace(kNumber, "#");
    auto known = kinds_.constFind(kind);
    if (known == kinds_.cend()) {
        known = kinds_.insert(kind, int(told_.size()));
        told_.push_back({warning, 0});
    }
    ++told_[size_t(*known)].Count;
}

void TWarningTally::TellTo(const TFeedWarnings& warnings) {
    if (warnings) {
        for (const TKind& kind : told_)
            warnings(kind.Count == 1 ? kind.First
                                     : QString("%1 (and %2 more like it)").arg(kind.First).arg(kind.Count - 1));
    }
    kinds_.clear();
    told_.clear();
}

QString CleanText(const QString& text) {
    QString clean = FoldToCp932(text);
    for (QChar& character : clean) {
        if (character < u' ')
            character = u' ';
    }
    return clean;
}

QString CleanName(const QString& name) {
    constexpr std::pair<char16_t, char16_t> kWideForms[] = {{u' ', u'　'}, {u',', u'，'}, {u';', u'；'},
                                                            {u':', u'：'}, {u'"', u'”'},  {u'&', u'＆'}};
    QString clean = CleanText(name);
    for (const auto& [narrow, wide] : kWideForms)
        clean.replace(narrow, wide);
    return clean;
}

QString TUniqueNames::Take(const QString& name) {
    QString unique = name;
    int& number = nextNumber_[name];
    for (number = std::max(number, 2); taken_.contains(unique); ++number)
        unique = QString("%1(%2)").arg(name, QString::number(number));
    taken_.insert(unique);
    return unique;
}

namespace {

TNetwork ReadNetwork(TFeed& feed, TWarningTally& tally, const TFeedWarnings& warnings);

} // namespace

// The rows that a feed loses are told by kind once it has been read, or where it is refused, before the reason.
TNetwork LoadNetwork(const QString& folder, const TFeedWarnings& warnings, const TLoadProgress& progress) {
    TWarningTally tally;
    TFeed feed;
    feed.Folder = folder;
    if (warnings)
        feed.Warnings = [&tally](const QString& warning) { tally.Add(warning); };
    feed.Progress = progress;
    try {
        return ReadNetwork(feed, tally, warnings);
    } catch (const TError&) {
        tally.TellTo(warnings);
        throw;
    }
}

namespace {

TNetwork ReadNetwork(TFeed& feed, TWarningTally& tally, const TFeedWarnings& warnings) {
    feed.Begin(TLoadStep::Reading);
    ReadOperators(feed);
    feed.Begin(TLoadStep::Stations);
    ReadStations(feed);
    if (feed.Network.Stations.empty())
        throw TError("stops.txt: there is no stop");
    ReadTransfers(feed);
    feed.Begin(TLoadStep::Lines);
    ReadLines(feed);
    NumberFareRoutes(feed);
    ReadCalendar(feed);
    ReadVersion(feed);
    ReadTrips(feed);
    if (feed.Network.Patterns.empty()) {
        throw TError(feed.LeftOutTrips == 0 ? QString("trips.txt: there is no trip that can be served")
                                            : QString("trips.txt: there is no trip that can be served; %1 %2 left out")
                                                  .arg(feed.LeftOutTrips)
                                                  .arg(feed.LeftOutTrips == 1 ? "trip was" : "trips were"));
    }
    LeaveOutEmptyLines(feed);
    LeaveOutUnservedStations(feed);
    ShapeLines(feed.Network);
    NameStations(feed);
    ReadSideTables(feed);
    ReadFares(feed);
    GiveHomeCode(feed);
    tally.TellTo(warnings);
    if (feed.UnhonouredTransfers > 0 && warnings) {
        warnings(
            feed.UnhonouredTransfers == 1
                ? QString("transfers.txt: 1 row cannot be honoured and is left out")
                : QString("transfers.txt: %1 rows cannot be honoured and are left out").arg(feed.UnhonouredTransfers));
    }
    if (feed.LeftOutTrips > 0 && warnings) {
        warnings(feed.LeftOutTrips == 1 ? QString("1 trip was left out")
                                        : QString("%1 trips were left out").arg(feed.LeftOutTrips));
    }
    BuildSearchIndex(feed.Network);
    return std::move(feed.Network);
}

} // namespace

} // namespace norvel::localserver
