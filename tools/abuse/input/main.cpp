// The route finder as it ships, with a source of random clicks and keys inside it. The input goes where a user's
// could: into an open menu, else into the modal dialog, else into any shown window; it keeps coming while the
// program waits on the network. Set through the environment:
//   NORVEL_ABUSE_SEED    the seed of the input (0)
//   NORVEL_ABUSE_EVENTS  how many events to send before quitting through the tray menu (0: until killed)
//   NORVEL_ABUSE_PACE    milliseconds between events (20)
//   NORVEL_ABUSE_WORK    1 to lean on searching and saving: stations typed, searches started, dialogs confirmed
//   NORVEL_ABUSE_LOG     a file that gets "ready" once the window is shown, the event count now and then, and "hang"
//   NORVEL_ABUSE_CHECK   1 to quit soon after the window is shown, logging and closing each message shown till then
//                        as "message" and its text
// A watchdog aborts the process when the user-interface thread has not taken an event for 60 seconds.

#include "controls/MessageDialog.h"
#include "mainwindow/startup/MainProgram.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <random>
#include <thread>

#include <pthread.h>

namespace {

using namespace std::chrono_literals;

int EnvNumber(const char* name, int fallback) {
    bool ok = false;
    const int value = qEnvironmentVariable(name).toInt(&ok);
    return ok ? value : fallback;
}

class TLog {
public:
    explicit TLog(const QString& path) : file_(path) {
        if (!path.isEmpty())
            file_.open(QIODevice::Append);
    }
    void Write(const QByteArray& line) {
        if (file_.isOpen()) {
            file_.write(line + '\n');
            file_.flush();
        }
    }

private:
    QFile file_;
};

/// Names and text that the input fields get: stations of the sample network and text that servers and files dislike.
const QStringList kTexts = {
    "東京",         "横浜",       "渋谷",  "新宿", "町田",    "品川",       "中央線",   "山手線",
    "みなとみらい", "とうきょう", "tokyo", "〜−¥", "ｶﾀｶﾅ",    "\t,;\"'%00", "<a>&amp;", QString(300, u'駅'),
    "𠮷野家",       "\u3000",     "?",     "-1",   "99999999"};

const std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> kKeys = {
    {Qt::Key_Return, {}},
    {Qt::Key_Escape, {}},
    {Qt::Key_Tab, {}},
    {Qt::Key_Backtab, Qt::ShiftModifier},
    {Qt::Key_Up, {}},
    {Qt::Key_Down, {}},
    {Qt::Key_Left, {}},
    {Qt::Key_Right, {}},
    {Qt::Key_Space, {}},
    {Qt::Key_Delete, {}},
    {Qt::Key_Backspace, {}},
    {Qt::Key_PageUp, {}},
    {Qt::Key_PageDown, {}},
    {Qt::Key_Home, {}},
    {Qt::Key_End, {}},
    {Qt::Key_F1, {}},
    {Qt::Key_F2, {}},
    {Qt::Key_F3, {}},
    {Qt::Key_F5, {}},
    {Qt::Key_F10, {}},
    {Qt::Key_A, {}},
    {Qt::Key_1, {}},
    {Qt::Key_C, Qt::ControlModifier},
    {Qt::Key_V, Qt::ControlModifier},
    {Qt::Key_Z, Qt::ControlModifier},
    {Qt::Key_F, Qt::AltModifier},
    {Qt::Key_S, Qt::AltModifier},
    {Qt::Key_Left, Qt::AltModifier},
    {Qt::Key_Right, Qt::AltModifier},
    {Qt::Key_Return, Qt::ControlModifier},
};

class TMonkey : public QObject {
public:
    TMonkey() : random_(EnvNumber("NORVEL_ABUSE_SEED", 0)), log_(qEnvironmentVariable("NORVEL_ABUSE_LOG")) {
        limit_ = EnvNumber("NORVEL_ABUSE_EVENTS", 0);
        work_ = EnvNumber("NORVEL_ABUSE_WORK", 0) != 0;
        check_ = EnvNumber("NORVEL_ABUSE_CHECK", 0) != 0;
        pace_ = std::max(EnvNumber("NORVEL_ABUSE_PACE", 20), 1);
        QTimer::singleShot(pace_, this, &TMonkey::Tick);
        watchdog_ = std::jthread([this](std::stop_token stop) { Watch(stop); });
    }

    ~TMonkey() override {
        if (ready_)
            log_.Write("events " + QByteArray::number(sent_));
    }

private:
    void Tick() {
        lastTick_ = Now();
        if (quitting_)
            return;
        // A new timer each time: Qt does not fire a timer again while its handler runs, and an event may open a
        // dialog whose loop runs for a long time.
        QTimer::singleShot(pace_, this, &TMonkey::Tick);
        QWidget* main = MainWindow();
        if (!main)
            return; // still starting
        if (!ready_) {
            ready_ = true;
            log_.Write("ready");
        }
        if (check_) {
            // What the start-up tells comes just after the window; a user reads it and closes it.
            if (auto* message = qobject_cast<norvel::TNorvelMsgForm*>(QApplication::activeModalWidget())) {
                log_.Write("message " + message->Text().toUtf8().replace('\r', ' ').replace('\n', ' '));
                message->reject();
                checkTicks_ = 0;
            }
            if (++checkTicks_ > kCheckTicks)
                return Quit();
            return;
        }
        if (limit_ > 0 && sent_ >= limit_)
            return Quit();
        ++sent_;
        if (sent_ % 250 == 0)
            log_.Write("events " + QByteArray::number(sent_));
        Act(*main);
    }

    void Act(QWidget& main) {
        QWidget* window = QApplication::activePopupWidget();
        if (!window)
            window = QApplication::activeModalWidget();
        if (!window)
            window = ShownWindow();
        if (!window)
            return Trigger("TrayMenu", QString(" 起動")); // everything hidden: back from the tray
        const int roll = Pick(1000);
        if (work_ && roll < 300 && window == &main)
            return Search(main);
        if (work_ && roll < 400 && window != &main)
            return Confirm(*window);
        if (roll < 550)
            return Click(*window);
        if (roll < 850)
            return Key(*window);
        if (roll < 997)
            return Type();
        Trigger("TrayMenu", {}); // any item of the tray menu, quitting too
    }

    void Click(QWidget& window) {
        QList<QWidget*> targets = window.findChildren<QWidget*>();
        targets << &window;
        targets.removeIf([](QWidget* widget) { return !widget->isVisible() || widget->width() <= 0; });
        QWidget* target = targets.at(Pick(static_cast<int>(targets.size())));
        const QPoint point(Pick(target->width()), Pick(std::max(target->height(), 1)));
        Note("click", Describe(target, point));
        switch (Pick(10)) {
        case 0:
            return QTest::mouseDClick(target, Qt::LeftButton, {}, point);
        case 1:
            return QTest::mouseClick(target, Qt::RightButton, {}, point);
        case 2: {
            QWheelEvent wheel(point, target->mapToGlobal(point), {}, {0, Pick(2) ? 120 : -120}, Qt::NoButton, {},
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(target, &wheel);
            return;
        }
        default:
            return QTest::mouseClick(target, Qt::LeftButton, {}, point);
        }
    }

    void Key(QWidget& window) {
        const auto& [key, modifiers] = kKeys.at(Pick(static_cast<int>(kKeys.size())));
        QWidget* focused = QApplication::focusWidget();
        QWidget* target = focused && focused->window() == &window ? focused : &window;
        Note("key", QString::number(key, 16) + ' ' + QString::number(modifiers.toInt(), 16) + ' ' + Describe(target));
        QTest::keyClick(target, key, modifiers);
    }

    void Type() {
        QWidget* focused = QApplication::focusWidget();
        if (!focused)
            return;
        QInputMethodEvent event;
        event.setCommitString(kTexts.at(Pick(static_cast<int>(kTexts.size()))));
        Note("type", event.commitString().left(20) + ' ' + Describe(focused));
        QApplication::sendEvent(focused, &event);
    }

    /// Two stations and the search button, as a user who knows what to type.
    void Search(QWidget& main) {
        Note("search", {});
        for (const char* name : {"TBoardEdit", "TLeaveEdit"}) {
            auto* edit = main.findChild<QLineEdit*>(name);
            if (!edit || !edit->isVisible() || !edit->isEnabled())
                continue;
            edit->setFocus();
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Delete);
            QInputMethodEvent event;
            event.setCommitString(kTexts.at(Pick(9)));
            QApplication::sendEvent(edit, &event);
            QTest::keyClick(edit, Qt::Key_Return);
        }
        if (auto* search = main.findChild<QAbstractButton*>("TSearchBitBtn"); search && search->isVisible())
            QTest::mouseClick(search, Qt::LeftButton);
    }

    /// The default or any button of a dialog: saving, mostly.
    void Confirm(QWidget& window) {
        QList<QAbstractButton*> buttons = window.findChildren<QAbstractButton*>();
        buttons.removeIf([](QAbstractButton* button) { return !button->isVisible() || !button->isEnabled(); });
        if (Pick(2) == 0 || buttons.isEmpty()) {
            Note("confirm", Describe(&window));
            return QTest::keyClick(&window, Qt::Key_Return);
        }
        QAbstractButton* button = buttons.at(Pick(static_cast<int>(buttons.size())));
        Note("confirm", Describe(button));
        QTest::mouseClick(button, Qt::LeftButton);
    }

    /// An action of a named menu: the one whose text ends in `suffix`, or any when that is empty.
    void Trigger(const QString& menuName, const QString& suffix) {
        for (QWidget* widget : QApplication::allWidgets()) {
            auto* menu = qobject_cast<QMenu*>(widget);
            if (!menu || menu->objectName() != menuName)
                continue;
            QList<QAction*> actions = menu->actions();
            actions.removeIf([&](QAction* action) {
                return action->isSeparator() || (!suffix.isEmpty() && !action->text().endsWith(suffix));
            });
            if (actions.isEmpty())
                return;
            QAction* action = actions.at(Pick(static_cast<int>(actions.size())));
            Note("menu", menuName + ' ' + action->text());
            action->trigger();
            return;
        }
    }

    /// What the next event goes to: the window, the widget, and the text of a button or menu item there.
    static QString Describe(QWidget* widget, QPoint point = {}) {
        QString text;
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            text = button->text();
        else if (auto* menu = qobject_cast<QMenu*>(widget); menu && menu->actionAt(point))
            text = menu->actionAt(point)->text();
        return widget->window()->windowTitle() + " | " + widget->metaObject()->className() + ' ' +
               widget->objectName() + ' ' + text;
    }

    /// A line of the log before each event, so that the last lines tell what a crash or a loss followed.
    void Note(const char* kind, const QString& what) {
        log_.Write(QByteArray::number(sent_) + ' ' + kind + ' ' + what.toUtf8().replace('\n', ' '));
    }

    void Quit() {
        quitting_ = true;
        Trigger("TrayMenu", "終了");
    }

    /// The main window once it has been shown, also while it is hidden in the tray.
    QWidget* MainWindow() {
        if (!main_)
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (widget->objectName() == "Norvel90C971B8Main" && widget->isVisible())
                    main_ = widget;
        return main_;
    }

    QWidget* ShownWindow() {
        QList<QWidget*> windows = QApplication::topLevelWidgets();
        windows.removeIf([](QWidget* widget) {
            return !widget->isVisible() || widget->windowType() == Qt::ToolTip || widget->windowType() == Qt::Popup;
        });
        if (windows.isEmpty())
            return nullptr;
        if (QWidget* active = QApplication::activeWindow(); active && Pick(4) != 0)
            return active;
        return windows.at(Pick(static_cast<int>(windows.size())));
    }

    int Pick(int bound) { return bound <= 1 ? 0 : std::uniform_int_distribution<int>(0, bound - 1)(random_); }

    static std::int64_t Now() {
        return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }

    void Watch(const std::stop_token& stop) {
        while (!stop.stop_requested()) {
            std::this_thread::sleep_for(1s);
            if (lastTick_ != 0 && Now() - lastTick_ > 60) {
                log_.Write("hang");
                pthread_kill(mainThread_, SIGABRT); // the report shows where the user-interface thread stands
                return;
            }
        }
    }

    std::mt19937 random_;
    TLog log_;
    QPointer<QWidget> main_;
    int pace_ = 20;
    int limit_ = 0;
    int sent_ = 0;
    bool work_ = false;
    bool check_ = false;
    /// Ticks after the window was shown, or after the last message, before a check quits.
    static constexpr int kCheckTicks = 25;
    int checkTicks_ = 0;
    bool ready_ = false;
    bool quitting_ = false;
    std::atomic<std::int64_t> lastTick_ = 0;
    pthread_t mainThread_ = pthread_self();
    std::jthread watchdog_;
};

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    TMonkey monkey;
    return norvel::RunMainProgram(QApplication::arguments().mid(1));
}
