#include "timetables/ui/stoplist/ResearchButton.h"

#include "controls/Pictures.h"
#include "controls/Theme.h"

#include <QPainter>

namespace norvel {

TResearchButton::TResearchButton(QWidget* parent) : QAbstractButton(parent) {
    SetHint(this, "選択した列車や便で再検索");
    setFixedHeight(40);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
}

void TResearchButton::SetMode(TMode mode) {
    mode_ = mode;
    setEnabled(mode != TMode::Unavailable);
    update();
}

void TResearchButton::SetBus(bool bus) {
    bus_ = bus;
    SetHint(this, bus ? "選択したバスで再検索" : "選択した列車や便で再検索");
    update();
}

void TResearchButton::paintEvent(QPaintEvent*) {
    const QString state = !isEnabled() ? "_Off" : isDown() ? "_On" : "";
    const auto load = [&](const char* part) { return LoadPicture(QString("LTSearch") + part + state + ".bmp"); };
    const QPixmap left = load("_Left");
    const QPixmap right = load("_Right");
    const char* search = bus_ ? "_BUS" : "";
    const QPixmap title = load(mode_ == TMode::Search ? search : mode_ == TMode::Cancel ? "_INTERRUPTION" : "_FAIL");
    const int rightWidth = PictureSize(right).width();
    QPainter painter(this);
    painter.drawPixmap(rect().adjusted(PictureSize(left).width(), 0, -rightWidth, 0), load("_Side"));
    painter.drawPixmap(0, 0, left);
    painter.drawPixmap(width() - rightWidth, 0, right);
    painter.drawPixmap((width() - PictureSize(title).width()) / 2, 0, title);
}

} // namespace norvel
