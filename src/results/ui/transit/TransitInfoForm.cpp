#include "results/ui/transit/TransitInfoForm.h"

#include "controls/FocusInSight.h"
#include "controls/Guard.h"
#include "controls/Pictures.h"
#include "controls/Theme.h"
#include "controls/buttons/ImageBtn.h"
#include "controls/buttons/OwnerDrawBitBtn.h"
#include "foundation/settings/SettingsStore.h"
#include "platform/Error.h"
#include "results/html/RoutePages.h"
#include "results/route/LegParts.h"
#include "results/route/RouteTexts.h"
#include "results/transit/TransitRoute.h"
#include "results/transit/TransitToText.h"
#include "results/ui/NewControl.h"
#include "results/ui/PageExporter.h"
#include "results/ui/RouteCanvas.h"

#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

namespace norvel {
namespace {

constexpr int kWheelDivisor = 10;

/// A caption of the header and the name of its value.
struct THeaderField {
    const char* Caption;
    const char* Name;
    int Row;
    int Column;
    int RowSpan = 1;
};

constexpr THeaderField kHeaderFields[] = {
    {"乗車駅", "TBoardNameLabel", 0, 0},          {"下車駅", "TLeaveNameLabel", 1, 0},
    {"経由駅", "TViaNameLabel", 2, 0, 2},         {"年月日", "TDateLabel2", 0, 2},
    {"所要時間", "TDetailRequiredLabel2", 1, 2},  {"料金", "TDetailFareLabel2", 2, 2},
    {"乗り換え回数", "TDetailTransLabel2", 3, 2},
};

QString FoldName(const TLine& leg, const TTransitFold& fold) {
    const QString name = "TransitButton" + QString::number(fold.Leg);
    if (fold.PassEntry < 0)
        return name;
    const bool isFrom = leg.CommuterSectionInfo->GetItem(fold.PassEntry).IsFrom;
    return (isFrom ? "FromCommuter" : "ToCommuter") + QString::number(fold.PassEntry) + name;
}

} // namespace

TTransitInfoForm::TTransitInfoForm(TResultContext context, const TSettingsStore& settings, const TOpener& opener,
                                   QWidget* parent)
    : QDialog(parent, Qt::Window), context_(std::move(context)), settings_(settings), opener_(opener),
      screen_(NewControl<QScrollArea>("TResultScreen")), canvas_(NewControl<TRouteCanvas>("pnlTMeasureLuna")) {
    setObjectName("TransitInfoForm");
    setWindowTitle("途中駅表示");
    setMinimumSize(640, 400);
    resize(656, 483);

    screen_->setWidget(canvas_);
    screen_->setFrameShape(QFrame::NoFrame);
    screen_->setBackgroundRole(QPalette::Base);
    screen_->viewport()->installEventFilter(this);
    new TFocusInSight(*screen_);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins({});
    column->setSpacing(0);
    column->addLayout(NewToolBar());
    column->addWidget(NewHeader());
    column->addWidget(screen_, 1);

    connect(&settings, &TSettingsStore::Changed, this, [this](const TSettings& now, const TSettings& before) {
        if (document_ && now.PainSize != before.PainSize)
            RunGuarded([this] { BuildStationPanels(); });
    });
}

QLayout* TTransitInfoForm::NewToolBar() {
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(8, 6, 8, 6);
    bar->setSpacing(6);
    const auto add = [this, bar](QAbstractButton* button, int width, auto action) {
        button->setMinimumSize(width, 40);
        bar->addWidget(button);
        connect(button, &QAbstractButton::clicked, this, Guarded([this, action] {
                    if (document_)
                        action();
                }));
    };
    add(NewControl<QPushButton>("TAllStationSButton", "すべて表示"), 105, [this] { SetAllExpanded(true); });
    add(NewControl<QPushButton>("TAllHideSButton", "すべて隠す"), 105, [this] { SetAllExpanded(false); });
    bar->addStretch();
    add(NewControl<TImageBtn>("TTxetSButton", "Text", "結果をテキストで表示"), 49, [this] { WriteTextView(); });
    add(NewControl<TImageBtn>("TDetailPrintSButton", "Print", "この結果を印刷"), 49, [this] { Print(); });
    bar->addSpacing(9);
    add(NewControl<QPushButton>("TCloseSpeedButton", "閉じる"), 90, [this] { reject(); });
    return bar;
}

QWidget* TTransitInfoForm::NewHeader() {
    auto* header = NewControl<QWidget>("TDetailheadPanel");
    auto* grid = new QGridLayout(header);
    grid->setContentsMargins(15, 4, 15, 10);
    grid->setHorizontalSpacing(12);
    grid->setColumnStretch(1, 1);
    grid->setColumnMinimumWidth(3, 150);
    for (const THeaderField& field : kHeaderFields) {
        QLabel* caption = NewPlainLabel(field.Caption);
        SetTextColor(caption, kMutedTextColor);
        QLabel* value = NewPlainLabel({});
        value->setObjectName(field.Name);
        value->setFont(UiFont(12, true));
        value->setWordWrap(field.Column == 0);
        value->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        grid->addWidget(caption, field.Row, field.Column, Qt::AlignTop);
        grid->addWidget(value, field.Row, field.Column + 1, field.RowSpan, 1);
        headerValues_ << value;
    }
    return header;
}

void TTransitInfoForm::SetResult(std::unique_ptr<TTrainDoc> document, int routeIndex,
                                 const TResultTextOptions& options) {
    Forget();
    document_ = std::move(document);
    routeIndex_ = routeIndex;
    options_ = options;
    try {
        ExpandEnds(Route(), options_.PassMode);
        FillHeader();
        BuildStationPanels();
    } catch (const std::bad_alloc&) {
        reject();
        throw TError("メモリが不足しているため表示できません。");
    } catch (const TError&) {
        reject();
        throw TError("結果が取得できませんでした。");
    }
    screen_->setFocus();
}

void TTransitInfoForm::FillHeader() {
    const TCondition& condition = *document_->Condition;
    const TRoute& route = Route();
    const QStringList values{condition.StationFrom->StationName,
                             condition.StationTo->StationName,
                             ViaNames(condition).join("，"),
                             condition.Date->Year + "年" + condition.Date->Month + "月" + condition.Date->Day + "日",
                             TravelTimeText(*route.Time),
                             ShownFareYen(route, options_.PassMode),
                             QString::number(route.GetTransferCount()) + "回"};
    for (qsizetype index = 0; index < values.size(); ++index)
        headerValues_[index]->setText(values[index]);
}

void TTransitInfoForm::BuildStationPanels() {
    TTransitLayout layout =
        LayOutTransit(context_, Route(), options_.PassMode, settings_.Get().PainSize, TScreenMetrics());
    canvas_->SetRouteLayout(std::move(layout.Drawing));
    folds_ = std::move(layout.Folds);
    for (size_t index = 0; index < folds_.size(); ++index)
        ShowFold(index);
}

void TTransitInfoForm::ShowFold(size_t index) {
    const TTransitFold& fold = folds_[index];
    if (std::cmp_equal(index, foldButtons_.size())) {
        foldButtons_ << NewControl<TOwnerDrawBitBtn>(FoldName(Route().LineList->GetItem(fold.Leg), fold), canvas_);
        connect(foldButtons_.last(), &QPushButton::clicked, this, Guarded([this, index] { Toggle(index); }));
    }
    TOwnerDrawBitBtn& button = *foldButtons_[static_cast<qsizetype>(index)];
    button.setAccessibleName(fold.Expanded ? "途中駅を隠す" : "途中駅を表示");
    button.SetGlyph(LoadPicture(fold.Expanded ? "minus.bmp" : "plus.bmp", settings_.Get().PainSize));
    button.move(fold.Bounds.topLeft());
    button.show();
}

void TTransitInfoForm::Toggle(size_t index) {
    const TTransitFold& fold = folds_[index];
    SetExpanded(Route().LineList->GetItem(fold.Leg), fold.PassEntry, !fold.Expanded);
    BuildStationPanels();
}

void TTransitInfoForm::SetAllExpanded(bool expanded) {
    ExpandAll(Route(), options_.PassMode, expanded);
    BuildStationPanels();
}

void TTransitInfoForm::WriteTextView() {
    options_.Reduce = settings_.Get().TextReduce;
    OpenResultText(context_.Folders.InUserData(kTransitTextFile), opener_, [this] {
        return BuildResultText(context_, *document_, routeIndex_, TResultTextKind::Transit, options_);
    });
}

void TTransitInfoForm::Print() {
    const auto makePage = [this] {
        return MakeRoutePage(context_.Folders, TTransitToText(context_, *document_), routeIndex_, options_.PassMode,
                             {.PrintMap = false, .ViaSeparator = ","});
    };
    PrintResultPage(context_.Folders, makePage, this);
}

void TTransitInfoForm::Forget() {
    qDeleteAll(std::exchange(foldButtons_, {}));
    folds_.clear();
    canvas_->SetRouteLayout({});
    document_.reset();
}

void TTransitInfoForm::done(int result) {
    QDialog::done(result);
    Forget();
}

bool TTransitInfoForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Wheel || watched != screen_->viewport())
        return QDialog::eventFilter(watched, event);
    const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
    screen_->verticalScrollBar()->setValue(screen_->verticalScrollBar()->value() - delta / kWheelDivisor);
    return delta != 0;
}

} // namespace norvel
