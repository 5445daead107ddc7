#pragma once

namespace norvel {

inline constexpr char kProductName[] = "Norvelタルヴォ";
inline constexpr char kProductVersion[] = "4";

} // namespace norvel
