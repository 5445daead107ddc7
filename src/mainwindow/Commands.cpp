#include "mainwindow/Commands.h"

#include "controls/Guard.h"
#include "controls/buttons/ImageBtn.h"

#include <QAbstractButton>
#include <QBoxLayout>

#include <algorithm>

namespace norvel {
namespace {

/// What is left of the gap before a group of buttons where their row is short of room.
constexpr int kLeastGroupGap = 3;

} // namespace

void TCommandSet::Offer(TCommand command, std::function<void()> run, std::function<bool()> available) {
    handlers_[command] = {std::move(run), std::move(available)};
    Refresh();
}

bool TCommandSet::IsAvailable(TCommand command) const {
    const auto handler = handlers_.find(command);
    return !busy_ && handler != handlers_.end() && (!handler->second.Available || handler->second.Available());
}

void TCommandSet::Run(TCommand command) {
    if (IsAvailable(command))
        RunGuarded(handlers_.at(command).Run);
}

void TCommandSet::Bind(QAbstractButton* button, TCommand command) {
    const auto follow = [this, button, command] { button->setEnabled(IsAvailable(command)); };
    connect(button, &QAbstractButton::clicked, this, [this, command] { Run(command); });
    connect(this, &TCommandSet::Changed, button, follow);
    follow();
}

void TCommandSet::SetBusy(bool busy) {
    busy_ = busy;
    Refresh();
}

std::vector<TImageBtn*> AddCommandButtons(QBoxLayout& row, std::span<const TCommandButton> buttons,
                                          TCommandSet& commands, int groupGap) {
    std::vector<TImageBtn*> made;
    for (const TCommandButton& entry : buttons) {
        auto* button = new TImageBtn(entry.Picture, entry.Hint);
        button->setObjectName(entry.Name);
        commands.Bind(button, entry.Command);
        if (entry.StartsGroup) {
            // Where the row is short of room, the gap gives way before any button is cut.
            const int least = std::min(groupGap, kLeastGroupGap);
            row.addSpacing(least);
            row.addSpacerItem(new QSpacerItem(groupGap - least, 0, QSizePolicy::Preferred, QSizePolicy::Minimum));
        }
        row.addWidget(button);
        made.push_back(button);
    }
    return made;
}

} // namespace norvel
