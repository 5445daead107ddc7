#include "support/controls/Dialogs.h"

#include <QPointer>
#include <QPushButton>

namespace norvel {

bool TDialogDriver::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && !event->spontaneous() && matches_(watched)) {
        const auto act = [this, dialog = QPointer(static_cast<QWidget*>(watched))] {
            if (!dialog || !dialog->isVisible())
                return;
            ++Count;
            action_(dialog);
        };
        QMetaObject::invokeMethod(this, act, Qt::QueuedConnection);
    }
    return false;
}

TMessageRecorder::TMessageRecorder(QList<TModalResult> answers)
    : Answers(std::move(answers)), driver_([this](TNorvelMsgForm& form) { Answer(form); }) {}

void TMessageRecorder::Answer(TNorvelMsgForm& form) {
    Messages.append({form.Text(), form.windowTitle(), form.Type(), form.Buttons()});
    if (!Answers.isEmpty()) {
        if (QPushButton* button = form.Button(Answers.takeFirst()))
            return button->click();
        ADD_FAILURE() << "the expected button is missing from: " << form.Text().toStdString();
    }
    for (const TModalResult usual : {TModalResult::OK, TModalResult::Yes, TModalResult::Abort})
        if (QPushButton* button = form.Button(usual))
            return button->click();
    form.reject();
}

QStringList TMessageRecorder::Texts() const {
    QStringList texts;
    for (const TShownMessage& message : Messages)
        texts.append(message.Text);
    return texts;
}

QStringList TMessageRecorder::TakeTexts() {
    const QStringList texts = Texts();
    Messages.clear();
    return texts;
}

} // namespace norvel
