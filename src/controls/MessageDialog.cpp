#include "controls/MessageDialog.h"

#include <QApplication>
#include <QBoxLayout>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTextLayout>
#include <QWindow>

#include "controls/Pictures.h"
#include "controls/Theme.h"

namespace norvel {
namespace {

constexpr int kIconSize = 32;
constexpr int kMinimumWidth = 250;
constexpr int kLineGap = 4;

struct TButtonKind {
    TMsgButton Flag;
    const char* Name;
    const char* Caption;
    TModalResult Result;
};

constexpr TButtonKind kButtonKinds[] = {
    {kMbYes, "Yes", "はい(&Y)", TModalResult::Yes},
    {kMbNo, "No", "いいえ(&N)", TModalResult::No},
    {kMbOK, "OK", "OK", TModalResult::OK},
    {kMbCancel, "Cancel", "キャンセル", TModalResult::Cancel},
    {kMbAbort, "Abort", "中止(&A)", TModalResult::Abort},
    {kMbRetry, "Retry", "再試行(&R)", TModalResult::Retry},
    {kMbIgnore, "Ignore", "無視(&I)", TModalResult::Ignore},
    {kMbAll, "All", "すべて(&A)", TModalResult::All},
    {kMbNoToAll, "NoToAll", "すべていいえ(&O)", TModalResult::NoToAll},
    {kMbYesToAll, "YesToAll", "すべてはい(&A)", TModalResult::YesToAll},
    {kMbHelp, "Help", "ヘルプ(&H)", TModalResult::None},
};

struct TTypeLook {
    const char* Caption;
    const char* Glyph;
    QColor Color;
};

// In the order of TMsgType; Custom has none.
constexpr TTypeLook kTypeLooks[] = {
    {"警告", "warning", {226, 150, 20}},
    {"エラー", "error", {208, 62, 62}},
    {"情報", "info", kAccentColor},
    {"確認", "help", kAccentColor},
};

// A label that wraps even a text without blanks, and gives Japanese lines some air.
class TMessageLabel : public QLabel {
public:
    TMessageLabel(QString text, const QFont& font, int maxWidth) {
        setTextFormat(Qt::PlainText);
        setText(text);
        // CR LF, LF and a lone CR all end a line.
        layout_.setText(text.replace("\r\n", "\n").replace('\r', '\n').replace('\n', QChar::LineSeparator));
        layout_.setFont(font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout_.setTextOption(option);
        QSizeF size(0, 0);
        layout_.beginLayout();
        for (QTextLine line = layout_.createLine(); line.isValid(); line = layout_.createLine()) {
            line.setLineWidth(maxWidth);
            line.setPosition({0, size.height() + kLineGap / 2});
            size = {qMax(size.width(), line.naturalTextWidth()), size.height() + line.height() + kLineGap};
        }
        layout_.endLayout();
        setFixedSize(qCeil(size.width()) + 1, qCeil(size.height()));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        layout_.draw(&painter, {0, 0});
    }

private:
    QTextLayout layout_;
};

// A text that is taller than the screen scrolls, so that the buttons stay within reach.
QWidget* WithinHeight(QWidget* content, int maxHeight) {
    if (content->height() <= maxHeight)
        return content;
    auto* area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    area->setFixedSize(content->width() + area->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4, maxHeight);
    area->setWidget(content);
    return area;
}

} // namespace

TNorvelMsgForm::TNorvelMsgForm(const QString& text, TMsgType type, TMsgButtons buttons, const QFont& font)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint),
      text_(text), type_(type), buttons_(buttons) {
    setFont(font);
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(type == TMsgType::Custom ? QApplication::applicationDisplayName()
                                            : kTypeLooks[static_cast<int>(type)].Caption);
    setAccessibleDescription(text);
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addStrut(kMinimumWidth);
    layout->addWidget(CreateBody());
    layout->addLayout(CreateButtonRow());
    if (QPushButton* button = DefaultButton()) {
        button->setDefault(true);
        button->setFocus();
    }
}

QWidget* TNorvelMsgForm::CreateBody() {
    auto* body = new QWidget;
    SetBackColor(body, Qt::white);
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(18, 18, 22, 18);
    row->setSpacing(12);
    if (type_ != TMsgType::Custom) {
        const TTypeLook& look = kTypeLooks[static_cast<int>(type_)];
        auto* image = new QLabel;
        image->setObjectName("Image");
        image->setPixmap(GlyphIcon(look.Glyph, look.Color).pixmap(QSize(kIconSize, kIconSize), devicePixelRatioF()));
        row->addWidget(image, 0, Qt::AlignTop);
    }
    const QSize room = screen()->availableSize();
    auto* message = new TMessageLabel(text_, font(), room.width() / 2);
    message->setObjectName("Message");
    row->addWidget(WithinHeight(message, room.height() * 2 / 3));
    row->addStretch();
    return body;
}

QLayout* TNorvelMsgForm::CreateButtonRow() {
    auto* row = new QHBoxLayout;
    row->setContentsMargins(14, 10, 14, 10);
    row->setSpacing(8);
    row->addStretch();
    for (const TButtonKind& kind : kButtonKinds) {
        if (!buttons_.testFlag(kind.Flag))
            continue;
        auto* button = new QPushButton(kind.Caption, this);
        button->setObjectName(kind.Name);
        if (kind.Flag == kMbHelp)
            connect(button, &QPushButton::clicked, this, &TNorvelMsgForm::HelpRequested);
        else
            connect(button, &QPushButton::clicked, this, [this, kind] { done(static_cast<int>(kind.Result)); });
        row->addWidget(button);
    }
    row->addStretch();
    return row;
}

QPushButton* TNorvelMsgForm::Button(TModalResult result) const {
    for (const TButtonKind& kind : kButtonKinds)
        if (kind.Result == result)
            return findChild<QPushButton*>(kind.Name);
    return nullptr;
}

QPushButton* TNorvelMsgForm::FirstButton(std::initializer_list<TModalResult> results) const {
    for (const TModalResult result : results)
        if (QPushButton* button = Button(result))
            return button;
    return nullptr;
}

QPushButton* TNorvelMsgForm::DefaultButton() const {
    return FirstButton({TModalResult::OK, TModalResult::Yes, TModalResult::Retry});
}

QString TNorvelMsgForm::ClipboardText() const {
    const QString divider = QString(27, '-') + "\r\n";
    QString captions;
    for (const QPushButton* button : findChildren<QPushButton*>())
        captions += button->text().remove('&') + "   ";
    // Every line break is CR LF, also where the message was written with a bare LF.
    QString text = text_;
    text.replace("\r\n", "\n").replace('\r', '\n').replace('\n', "\r\n");
    return divider + windowTitle() + "\r\n" + divider + text + "\r\n" + divider + captions + "\r\n" + divider;
}

TModalResult TNorvelMsgForm::ShowModal() {
    // The window below is no QObject parent: it may be deleted while the message is open.
    const QWidget* below = QApplication::activeModalWidget();
    if (!below)
        below = QApplication::activeWindow();
    if (below && below->windowHandle()) {
        winId();
        windowHandle()->setTransientParent(below->windowHandle());
    }
    return static_cast<TModalResult>(exec());
}

void TNorvelMsgForm::reject() {
    done(static_cast<int>(TModalResult::Cancel));
}

void TNorvelMsgForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_C && event->modifiers() == Qt::ControlModifier) {
        QApplication::beep();
        QApplication::clipboard()->setText(ClipboardText());
    } else if (event->key() == Qt::Key_Escape) {
        if (auto* button = FirstButton({TModalResult::Cancel, TModalResult::No, TModalResult::OK}))
            button->click();
    } else {
        QDialog::keyPressEvent(event);
    }
}

} // namespace norvel
