#pragma once

#include <QColor>

// What the parts of the ticker's window share.

namespace norvel::tickboard {

inline constexpr char kErrorCaption[] = "エラー";
/// The caption of a board whose names cannot be read, and of the window before a board is shown.
inline constexpr char kBoardCaption[] = "電光掲示板";
inline constexpr char kAlarmLossQuestion[] =
    "アラームが設定してあります。\r\n別の電光掲示板を開くと、\r\nアラームの設定はすべて解除されます。";
inline constexpr char kCommunicationText[] =
    "インターネットに通信できませんでした。インターネットに接続できているか確認してください。　　　";
inline constexpr char kOverAccessText[] = "同時接続数の上限を超えています。しばらくしてから再度ご利用願います。　　　";
/// What follows the text of the info line.
inline constexpr char kInfoGap[] = "    ";

inline constexpr int kMinuteMs = 60'000;
inline constexpr int kRetrySoonMs = 5'000;
inline constexpr int kFirstServiceInfoMs = 10'000;
inline constexpr int kServiceInfoMs = 900'000;
/// A tick this much later than due means the computer slept: the clock is taken from the server again.
inline constexpr qint64 kSleepGapSeconds = 90;

inline constexpr QColor kLime{0, 255, 0};
inline constexpr QColor kRed{255, 0, 0};
inline constexpr QColor kInfoBack{0, 0, 0};

} // namespace norvel::tickboard
