#include "localserver/routing/Fares.h"

#include <algorithm>
#include <cmath>

namespace norvel::localserver {
namespace {

constexpr int kHexDigits = 4;
// Beyond an operator's scale, and where it has none.
constexpr std::pair<double, int> kShortestTicket{3, 150};
constexpr double kYenPerKm = 18;
// A pass costs as much as this many single tickets.
constexpr std::pair<int, double> kPassTerms[] = {{1, 30}, {3, 85.5}, {6, 162}};

int RoundUpToTen(double yen) {
    return int(std::ceil(yen / 10)) * 10;
}

QString Hex(int code) {
    return QString("%1").arg(code, kHexDigits, 16, QChar('0')).toUpper();
}

// One ticket carries on over an operator's railways, also across a walk between two of its stations.
bool SharesTicket(const TNetwork& network, const TLeg& earlier, const TLeg& later) {
    if (!earlier.Ride || !later.Ride)
        return false;
    const TNetLine& first = network.Lines[earlier.Line];
    const TNetLine& second = network.Lines[later.Line];
    return first.Operator == second.Operator && ((first.IsRail() && second.IsRail()) || earlier.Group == later.Group);
}

// The end of the fare group that begins with leg `first`.
size_t GroupEnd(const TNetwork& network, const std::vector<TLeg>& legs, size_t first) {
    size_t last = first;
    for (size_t next = first + 1; next < legs.size(); ++next) {
        if (!legs[next].Ride)
            continue;
        if (!SharesTicket(network, legs[last], legs[next]))
            break;
        last = next;
    }
    return last + 1;
}

void ChooseCharges(const TNetLine& line, double km, bool reservedSeat, TLegFare& fare) {
    if (line.Charges.empty())
        return;
    const auto row = line.Charges.lower_bound(km);
    fare.Charges = row != line.Charges.end() ? row->second : line.Charges.rbegin()->second;
    const auto reserved = std::ranges::find(fare.Charges, QString("指定席"), &TCharge::Type);
    if (reservedSeat && reserved != fare.Charges.end())
        fare.DefaultCharge = int(reserved - fare.Charges.begin());
}

// Prices the rides of one group: once whole, and once as the stretches that lie outside the pass.
void PriceGroup(const TNetwork& network, std::span<const TLeg> legs, const TFareOptions& options,
                std::span<TLegFare> fares) {
    const int company = network.Lines[legs.front().Line].Operator;
    double km = 0;
    std::vector<double> outsidePass;
    bool inPass = true;
    for (size_t i = 0; i < legs.size(); ++i) {
        if (!legs[i].Ride)
            continue;
        km += legs[i].Km;
        const TNetLine& line = network.Lines[legs[i].Line];
        ChooseCharges(line, legs[i].Km, options.ReservedSeat, fares[i]);
        const std::vector<TCall>& calls = network.Patterns[legs[i].Ride->Pattern].Calls;
        for (int call = legs[i].Ride->From; call < legs[i].Ride->To; ++call) {
            const bool wasInPass = inPass;
            inPass = options.Pass.Covers(company, calls[call].Station, calls[call + 1].Station);
            if (inPass) {
                if (!wasInPass || fares[i].Covered.empty())
                    fares[i].Covered.emplace_back(call, call);
                fares[i].Covered.back().second = call + 1;
            } else {
                if (wasInPass)
                    outsidePass.push_back(0);
                outsidePass.back() += calls[call + 1].Km - calls[call].Km;
            }
        }
    }
    for (TLegFare& fare : fares) {
        fare.Basic = FareForDistance(network.Operators[company], km);
        for (const double stretch : outsidePass)
            fare.BasicWithPass += FareForDistance(network.Operators[company], stretch);
    }
}

} // namespace

// The key is one word per leg, joined by "-": the line's code and then its stations' codes, four hexadecimal digits
// each.
QString TCommuterPass::KeyOf(const TNetwork& network, const std::vector<TLeg>& legs) {
    QStringList words;
    for (const TLeg& leg : legs) {
        if (!leg.Ride)
            continue;
        words += Hex(network.Lines[leg.Line].Code);
        for (const int station : StationsAlong(network, *leg.Ride))
            words.back() += Hex(network.Stations[station].Code);
    }
    return words.join('-');
}

TCommuterPass TCommuterPass::FromKey(const TNetwork& network, const QString& key) {
    TCommuterPass pass;
    for (const QString& word : key.split('-')) {
        const std::optional<int> line = network.FindLine(word.left(kHexDigits).toInt(nullptr, 16));
        for (qsizetype at = kHexDigits; line && at < word.size(); at += kHexDigits) {
            const std::optional<int> station = network.FindStation(word.mid(at, kHexDigits).toInt(nullptr, 16));
            if (station)
                pass.stations_.emplace(network.Lines[*line].Operator, *station);
        }
    }
    return pass;
}

bool TCommuterPass::Covers(int company, int from, int to) const {
    return stations_.contains({company, from}) && stations_.contains({company, to});
}

int FareForDistance(const TOperator& company, double km) {
    const auto row = company.FareScale.lower_bound(km);
    if (row != company.FareScale.end())
        return row->second;
    const auto [longestKm, yen] =
        company.FareScale.empty() ? kShortestTicket : std::pair<double, int>(*company.FareScale.rbegin());
    return yen + RoundUpToTen(std::max(0.0, km - longestKm) * kYenPerKm);
}

TRouteFare FareOf(const TNetwork& network, const std::vector<TLeg>& legs, const TFareOptions& options) {
    TRouteFare route;
    route.Legs.resize(legs.size());
    int tickets = 0;
    int group = 0;
    for (size_t first = 0, end = 0; first < legs.size(); first = end) {
        end = GroupEnd(network, legs, first);
        const std::span<TLegFare> fares = std::span(route.Legs).subspan(first, end - first);
        if (legs[first].Ride) {
            PriceGroup(network, std::span(legs).subspan(first, end - first), options, fares);
            tickets += *fares.front().Basic;
        } else if (legs[first].AccessFare > 0) {
            fares.front().Basic = fares.front().BasicWithPass = legs[first].AccessFare;
        }
        route.Basic += fares.front().Basic.value_or(0);
        route.BasicWithPass += fares.front().BasicWithPass;
        ++group;
        for (TLegFare& fare : fares) {
            fare.Group = group;
            route.Charge += fare.Charge();
        }
    }
    const auto flies = [&](const TLeg& leg) { return leg.Ride && network.Lines[leg.Line].Means == TMeans::Air; };
    if (tickets > 0 && std::ranges::none_of(legs, flies)) {
        for (const auto& [months, rides] : kPassTerms)
            route.PassPrices.emplace_back(months, RoundUpToTen(tickets * rides));
    }
    return route;
}

} // namespace norvel::localserver
