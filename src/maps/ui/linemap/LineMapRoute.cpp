#include "maps/ui/linemap/LineMapRoute.h"

#include "foundation/model/TrainDoc.h"
#include "foundation/settings/WindowPlacement.h"
#include "foundation/text/Numbers.h"
#include "maps/linemap/LineMapSettings.h"
#include "maps/ui/linemap/FrameLineMap.h"
#include "maps/ui/linemap/LinePicture.h"
#include "server/net/ServerSession.h"

#include <QApplication>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QScreen>

namespace norvel {
namespace {

constexpr QSize kMinimumSize(580, 480);
enum TStoredState { kNormal, kMinimized, kMaximized };

} // namespace

TfrmLineMapRoute::TfrmLineMapRoute(const TLineMapServices& services, QWidget* parent)
    : QWidget(parent, Qt::Window), folders_(services.Session.Folders()), frame_(new TFrameLineMap(services)) {
    setObjectName("frmLineMapRoute");
    setWindowTitle("路線図");
    setMinimumSize(kMinimumSize);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(frame_);
    frame_->Picture().setFocus();
    RestoreBounds();
}

int TfrmLineMapRoute::Setting(const char* key, int fallback) const {
    return ParseIntOr(ReadLineMapSetting(folders_, key), fallback);
}

void TfrmLineMapRoute::RestoreBounds() {
    const QRect workArea = screen()->availableGeometry();
    const QSize size =
        QSize(Setting("RouteWidth", 0), Setting("RouteHeight", 0)).boundedTo(workArea.size()).expandedTo(kMinimumSize);
    const QString left = ReadLineMapSetting(folders_, "RouteLeft");
    setGeometry({PlaceWindow(left, ReadLineMapSetting(folders_, "RouteTop"), size, workArea), size});
    if (Setting("RouteWindowState", kNormal) == kMaximized)
        setWindowState(Qt::WindowMaximized);
}

bool TfrmLineMapRoute::ShowRoute(const TTrainDoc& result, int routeIndex) {
    const int percent = isVisible() ? frame_->Magnification() : Setting("RouteMagnification", 0);
    if (!frame_->SetupRouteView(TraceRoute(result.RouteList->GetItem(routeIndex)), percent)) {
        close();
        return false;
    }
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
    qApp->installEventFilter(this);
    return true;
}

void TfrmLineMapRoute::closeEvent(QCloseEvent*) {
    qApp->removeEventFilter(this);
    frame_->FreePicture();
    if (!isVisible())
        return;
    const QRect bounds = normalGeometry().isValid() ? normalGeometry() : geometry();
    const TStoredState state = isMinimized() ? kMinimized : isMaximized() ? kMaximized : kNormal;
    // It closes with the main window, also at the end of the session, when no message can be answered.
    if (!WriteLineMapSettings(folders_, {{"RouteWindowState", QString::number(state)},
                                         {"RouteLeft", QString::number(bounds.x())},
                                         {"RouteTop", QString::number(bounds.y())},
                                         {"RouteWidth", QString::number(bounds.width())},
                                         {"RouteHeight", QString::number(bounds.height())},
                                         {"RouteMagnification", QString::number(frame_->Magnification())}}))
        qWarning("Cannot save the place of the line map's route window");
}

bool TfrmLineMapRoute::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    return false;
}

} // namespace norvel
