#pragma once

#include "controls/MessageDialog.h"
#include "controls/Theme.h"
#include "support/Testing.h"

#include <QApplication>

#include <functional>

// What tests of windows include; they link controls_support, and need suite_data to see pictures.

namespace norvel {

/// Runs an action on every dialog of a class as soon as it is open. A dialog that the action leaves open stays open.
class TDialogDriver : public QObject {
public:
    /// TDialogDriver driver([](QPrintPreviewDialog& preview) { preview.reject(); });
    template <class TAction>
    explicit TDialogDriver(TAction action) {
        Watch(std::function(std::move(action)));
    }

    /// How many dialogs the action has been run on.
    int Count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    template <class TDialog>
    void Watch(std::function<void(TDialog&)> action) {
        matches_ = [](QObject* object) { return dynamic_cast<TDialog*>(object) != nullptr; };
        action_ = [action](QObject* object) { action(*static_cast<TDialog*>(object)); };
        qApp->installEventFilter(this);
    }

    std::function<bool(QObject*)> matches_;
    std::function<void(QObject*)> action_;
};

/// A message as the user saw it.
struct TShownMessage {
    QString Text;
    QString Caption;
    TMsgType Type;
    TMsgButtons Buttons;
};

/// While it lives, every message dialog is noted and answered by a click on a real button.
class TMessageRecorder {
public:
    explicit TMessageRecorder(QList<TModalResult> answers = {});

    /// The answers to the coming messages. Without one, a message gets OK, else Yes, else Abort (never Retry).
    QList<TModalResult> Answers;
    QList<TShownMessage> Messages;

    QStringList Texts() const;
    /// The texts so far, which are then forgotten.
    QStringList TakeTexts();

private:
    void Answer(TNorvelMsgForm& form);

    TDialogDriver driver_;
};

/// Gives the test program the look and the pictures of the built suite. Including this header is enough.
class TSuiteLook : public testing::Environment {
public:
    void SetUp() override { ApplyTheme({SuiteFolder(), {}}); }
};
inline const testing::Environment* const kSuiteLook = testing::AddGlobalTestEnvironment(new TSuiteLook);

} // namespace norvel
