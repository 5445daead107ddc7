#include "mainwindow/timetable/LineStatusMemo.h"

#include "mainwindow/MainContext.h"
#include "timetables/station/LineStatusText.h"
#include "timetables/ui/Named.h"

#include <QBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>

namespace norvel {

TLineStatusMemo::TLineStatusMemo(TMainContext& context)
    : context_(context), memo_(Named(new QPlainTextEdit, "memJiko")) {
    setObjectName("pnlSJiko");
    memo_->setReadOnly(true);
    memo_->setTabChangesFocus(true);
    memo_->setMinimumHeight(72);
    memo_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    auto* support = Named(new QPushButton("サポート範囲"), "btnSupportLink");
    connect(support, &QPushButton::clicked, this, &TLineStatusMemo::SupportLinkClicked);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 6, 0, 0);
    column->setSpacing(3);
    column->addWidget(memo_, 1);
    column->addWidget(support, 0, Qt::AlignRight);
    hide();
}

void TLineStatusMemo::ShowTimetableLineStatus(const QString& lineName) {
    Clear();
    jobs_.Start(
        [&session = context_.Session, lineName](std::stop_token stop) {
            TJikoInfo3 request(session, lineName, stop);
            request.Execute();
            return request.Records();
        },
        [this](const std::optional<std::vector<JikoRecord>>& records) {
            if (!records || records->empty())
                return;
            memo_->setPlainText(LineStatusText(context_.Stations.Database(), *records).join('\n'));
            show();
        });
}

void TLineStatusMemo::Clear() {
    jobs_.CancelAll();
    memo_->clear();
    hide();
}

} // namespace norvel
