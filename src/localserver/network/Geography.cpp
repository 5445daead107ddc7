#include "localserver/network/Geography.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace norvel::localserver {
namespace {

constexpr TPrefecture kPrefectures[] = {
    {1, "北海道", 3, {43.06, 141.35}},    {2, "青森県", 4, {40.82, 140.74}},    {3, "岩手県", 4, {39.70, 141.15}},
    {4, "宮城県", 4, {38.27, 140.87}},    {5, "秋田県", 4, {39.72, 140.10}},    {6, "山形県", 4, {38.24, 140.36}},
    {7, "福島県", 4, {37.75, 140.47}},    {8, "茨城県", 0, {36.34, 140.45}},    {9, "栃木県", 0, {36.57, 139.88}},
    {10, "群馬県", 0, {36.39, 139.06}},   {11, "埼玉県", 0, {35.86, 139.65}},   {12, "千葉県", 0, {35.61, 140.12}},
    {13, "東京都", 0, {35.69, 139.69}},   {14, "神奈川県", 0, {35.45, 139.64}}, {15, "新潟県", 6, {37.90, 139.02}},
    {16, "富山県", 5, {36.70, 137.21}},   {17, "石川県", 5, {36.59, 136.63}},   {18, "福井県", 5, {36.07, 136.22}},
    {19, "山梨県", 6, {35.66, 138.57}},   {20, "長野県", 6, {36.65, 138.18}},   {21, "岐阜県", 2, {35.39, 136.72}},
    {22, "静岡県", 2, {34.98, 138.38}},   {23, "愛知県", 2, {35.18, 136.91}},   {24, "三重県", 2, {34.73, 136.51}},
    {25, "滋賀県", 1, {35.00, 135.87}},   {26, "京都府", 1, {35.02, 135.76}},   {27, "大阪府", 1, {34.69, 135.52}},
    {28, "兵庫県", 1, {34.69, 135.18}},   {29, "奈良県", 1, {34.69, 135.83}},   {30, "和歌山県", 1, {34.23, 135.17}},
    {31, "鳥取県", 7, {35.50, 134.24}},   {32, "島根県", 7, {35.47, 133.05}},   {33, "岡山県", 7, {34.66, 133.93}},
    {34, "広島県", 7, {34.40, 132.46}},   {35, "山口県", 7, {34.19, 131.47}},   {36, "徳島県", 8, {34.07, 134.56}},
    {37, "香川県", 8, {34.34, 134.04}},   {38, "愛媛県", 8, {33.84, 132.77}},   {39, "高知県", 8, {33.56, 133.53}},
    {40, "福岡県", 9, {33.61, 130.42}},   {41, "佐賀県", 9, {33.25, 130.30}},   {42, "長崎県", 9, {32.74, 129.87}},
    {43, "熊本県", 9, {32.79, 130.74}},   {44, "大分県", 9, {33.24, 131.61}},   {45, "宮崎県", 9, {31.91, 131.42}},
    {46, "鹿児島県", 9, {31.56, 130.56}}, {47, "沖縄県", 9, {26.21, 127.68}},
};

constexpr const char* kRegionNames[] = {"syutoken", "kansai",     "tokai",   "hokkaido", "tohoku",
                                        "hokuriku", "koshinetsu", "chugoku", "shikoku",  "kyushu"};
constexpr const char* kRegionTitles[] = {"関東", "関西",   "東海", "北海道", "東北",
                                         "北陸", "甲信越", "中国", "四国",   "九州・沖縄"};

} // namespace

int ToUnits(double degrees) {
    return int(std::lround(degrees * kUnitsPerDegree));
}

double KmPerDegreeOfLongitude(double latitude) {
    return kKmPerDegree * std::cos(latitude * std::numbers::pi / 180);
}

double DistanceKm(TPosition from, TPosition to) {
    return std::hypot((to.Latitude - from.Latitude) * kKmPerDegree,
                      (to.Longitude - from.Longitude) * KmPerDegreeOfLongitude((from.Latitude + to.Latitude) / 2));
}

QString DistanceText(double km) {
    return km < 1 ? QString("約%1m").arg(std::lround(km * 100) * 10) : QString("約%1km").arg(km, 0, 'f', 1);
}

QString CompassDirection(TPosition from, TPosition to) {
    constexpr const char* kPoints[] = {"北", "北東", "東", "南東", "南", "南西", "西", "北西"};
    const double angle = std::atan2((to.Longitude - from.Longitude) * KmPerDegreeOfLongitude(from.Latitude),
                                    (to.Latitude - from.Latitude) * kKmPerDegree);
    return kPoints[(std::lround(angle / (std::numbers::pi / 4)) + 8) % 8];
}

std::span<const TPrefecture> Prefectures() {
    return kPrefectures;
}

int NearestPrefecture(TPosition position) {
    const auto distance = [&](const TPrefecture& prefecture) { return DistanceKm(position, prefecture.Capital); };
    return std::ranges::min_element(kPrefectures, {}, distance)->Number;
}

int RegionOfPrefecture(int number) {
    return kPrefectures[number - 1].Region;
}

QString RegionTitle(int region) {
    return kRegionTitles[region];
}

QString RegionName(int region) {
    return kRegionNames[region];
}

} // namespace norvel::localserver
