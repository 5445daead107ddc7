#pragma once

#include <QObject>

#include <functional>
#include <map>
#include <span>
#include <vector>

class QAbstractButton;
class QBoxLayout;

namespace norvel {
class TImageBtn;
}

namespace norvel {

/// What the menus and the tool buttons can ask for.
enum class TCommand {
    // Of the active page
    SaveNto,
    SaveHtml,
    ShowText,
    Print,
    Outlook,
    SearchExec,
    SearchNow,
    SearchTen,
    SearchFifteen,
    SearchTwenty,
    MainAlarm,
    GoBack,
    GoForward,
    // Of a page, on its own buttons only
    SaveMemo,
    TransitInfo,
    ShowMap,
    LineMapRoute,
    Mail,
    QRCode,
    RegPass,
    RunTickboard,
    Weather,
    // Of the whole window
    Exit,
    SearchHistory,
    SystemInformation,
    Transfer,
    TimeTable,
    BusTimeTable,
    AirTimeTable,
    TransportationExpenses,
    Linestatus,
    TickboardRun,
    Option,
    OnlineHelp,
    HomePage,
    ResultView,
    Version,
};

/// The commands that a page, or the window, can carry out. Whoever implements one offers it here; menu items and
/// buttons follow, and are disabled while their command is not offered, not available, or a request runs.
class TCommandSet : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    /// Without `available` the command always is. A failure of `run` is shown to the user.
    void Offer(TCommand command, std::function<void()> run, std::function<bool()> available = {});
    bool IsAvailable(TCommand command) const;

    /// Does nothing when the command is not available.
    void Run(TCommand command);

    /// Makes the button run the command and show whether it is available.
    void Bind(QAbstractButton* button, TCommand command);

    /// Call when the answer of an `available` may have changed.
    void Refresh() { emit Changed(); }
    void SetBusy(bool busy);

signals:
    void Changed();

private:
    struct THandler {
        std::function<void()> Run;
        std::function<bool()> Available;
    };

    std::map<TCommand, THandler> handlers_;
    bool busy_ = false;
};

/// A picture button of a page that runs a command.
struct TCommandButton {
    TCommand Command;
    const char* Name; ///< its objectName
    const char* Picture;
    const char* Hint;
    bool StartsGroup = false; ///< a gap of `groupGap` stands before it, narrower where the row is short of room
};

/// Adds the buttons to the row in their order, each bound to its command, and returns them in that order.
std::vector<TImageBtn*> AddCommandButtons(QBoxLayout& row, std::span<const TCommandButton> buttons,
                                          TCommandSet& commands, int groupGap = 10);

} // namespace norvel
