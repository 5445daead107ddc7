#include "timetables/ui/stoplist/LineTimetableForm.h"

#include "controls/Guard.h"
#include "controls/buttons/ImageBtn.h"
#include "foundation/settings/SettingsStore.h"
#include "foundation/settings/WindowPlacement.h"
#include "platform/Error.h"
#include "results/ui/PageExporter.h"
#include "timetables/stoplist/TrainPaging.h"
#include "timetables/ui/Named.h"
#include "timetables/ui/stoplist/ResearchButton.h"
#include "timetables/ui/stoplist/StopGrid.h"

#include <QBoxLayout>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QScreen>

namespace norvel {
namespace {

constexpr QSize kMinimumSize{520, 390};
constexpr int kNoteHeight = 46;
constexpr QColor kNoteColor{238, 238, 238};

} // namespace

TNorvel90C971B8LineTimetable::TNorvel90C971B8LineTimetable(const TSettingsStore& settings, TStopListSource source,
                                                           bool bus, QWidget* parent)
    : QDialog(parent, Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint), settings_(settings),
      source_(std::move(source)), print_(Named(new TImageBtn("Print", "結果を印刷"), "bbtLTPrint")),
      html_(Named(new TImageBtn("HTML", "結果をＨＴＭＬで保存"), "bbtLTHtml")),
      before_(Named(new TImageBtn("Ahead", "前の時刻表を表示"), "bbtLTBefore")),
      after_(Named(new TImageBtn("Next", "後の時刻表を表示"), "bbtLTAfter")),
      research_(Named(new TResearchButton, "pnlLTSearch")), grid_(Named(new TStopGrid, "sgdLineTimetable")),
      note_(Named(new QPlainTextEdit, "mmoLineInfo")) {
    LayOut();
    research_->SetBus(bus);
    const TWindowPlacement placement = ReadLineTimetablePlacement(settings.Folders(), screen()->availableGeometry());
    setGeometry(placement.Bounds);
    if (placement.Maximized)
        setWindowState(Qt::WindowMaximized);

    connect(print_, &TImageBtn::clicked, this, Guarded([this] { Print(); }));
    connect(html_, &TImageBtn::clicked, this, Guarded([this] { SaveHtml(); }));
    connect(before_, &TImageBtn::clicked, this, Guarded([this] { ShowTrainPage(-kPageStep); }));
    connect(after_, &TImageBtn::clicked, this, Guarded([this] { ShowTrainPage(kPageStep); }));
    connect(research_, &TResearchButton::clicked, this, Guarded([this] { Research(); }));
    connect(grid_, &TStopGrid::TrainActivated, this, Guarded([this] { Research(); }));
    connect(grid_, &TStopGrid::SelectedTrainChanged, this, &TNorvel90C971B8LineTimetable::UpdateControls);
}

void TNorvel90C971B8LineTimetable::LayOut() {
    setMinimumSize(kMinimumSize);
    note_->setReadOnly(true);
    note_->setFixedHeight(kNoteHeight);
    QPalette colors = note_->palette();
    colors.setColor(QPalette::Base, kNoteColor);
    note_->setPalette(colors);

    auto* outputs = new QHBoxLayout;
    outputs->addWidget(print_);
    outputs->addWidget(html_);
    outputs->addStretch();
    auto* paging = new QHBoxLayout;
    paging->addWidget(before_);
    paging->addWidget(research_, 1);
    paging->addWidget(after_);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(6, 4, 6, 6);
    column->setSpacing(6);
    column->addLayout(outputs);
    column->addLayout(paging);
    column->addWidget(grid_, 1);
    column->addWidget(note_);
}

bool TNorvel90C971B8LineTimetable::SetResult(std::unique_ptr<TTrainDoc> result) {
    try {
        BuildGrid(*result);
    } catch (const TError& error) {
        ShowClosableMessageDlg(error.Told("列車時刻表の生成に失敗しました。"), TMsgType::Error);
        return false;
    }
    trainResult_ = std::move(result);
    if (!SelectRouteTrain())
        grid_->SelectTrain(0);
    return true;
}

void TNorvel90C971B8LineTimetable::BuildGrid(const TTrainDoc& result) {
    TStopTable table = BuildStopTable(result);
    if (table.Trains.empty() || !result.LineTimetable->LineTimetableInfo)
        throw TError("列車時刻表の生成エラー");
    setWindowTitle(table.Title());
    grid_->SetTable(std::move(table), settings_.Get().PainSize);
}

bool TNorvel90C971B8LineTimetable::SelectRouteTrain() {
    const std::vector<TLineData>& trains = grid_->Table().Trains;
    const auto own = std::ranges::find(trains, TTrainStatus::Own, &TLineData::Status);
    if (own != trains.end())
        grid_->SelectTrain(static_cast<int>(own - trains.begin()));
    return own != trains.end();
}

void TNorvel90C971B8LineTimetable::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    grid_->SelectTrain(grid_->currentIndex().column()); // only now is the grid's width known
    grid_->setFocus();
}

void TNorvel90C971B8LineTimetable::done(int result) {
    if (fetching_)
        source_.Cancel();
    WriteLineTimetablePlacement(settings_.Folders(), {isMaximized() ? normalGeometry() : geometry(), isMaximized()});
    QDialog::done(result);
}

void TNorvel90C971B8LineTimetable::UpdateControls() {
    using enum TResearchButton::TMode;
    const TLineData* train = grid_->SelectedTrain();
    if (!train || !trainResult_)
        return;
    for (QWidget* control : std::initializer_list<QWidget*>{print_, html_, grid_})
        control->setEnabled(!fetching_);
    before_->setEnabled(!fetching_ && Info().GetTrainRemainNumber("before") > kPageStep);
    after_->setEnabled(!fetching_ && Info().GetTrainRemainNumber("after") > kPageStep);
    research_->SetMode(fetching_ ? Cancel : train->Status == TTrainStatus::Unavailable ? Unavailable : Search);
    note_->setPlainText(train->Note);
    note_->setVisible(!train->Note.isEmpty());
}

void TNorvel90C971B8LineTimetable::ShowTrainPage(int step) {
    const auto setFetching = [this](bool fetching) {
        fetching_ = fetching;
        UpdateControls();
    };
    setFetching(true);
    const auto ended = qScopeGuard([&] {
        setFetching(false);
        grid_->setFocus();
    });
    auto page = source_.Fetch(Info().PreviousNextTrainKey, PagedTrainKey(trainResult_->SearchParams.Get("TX"), step));
    if (!page || !isVisible())
        return;
    const int selected = grid_->currentIndex().column();
    const int oldCount = grid_->model()->columnCount();
    if (!SetResult(std::move(page)))
        reject();
    else if (!SelectRouteTrain())
        grid_->SelectTrain(SelectionAfterPaging(selected, oldCount, grid_->model()->columnCount(), step));
}

void TNorvel90C971B8LineTimetable::Research() {
    const TLineData* train = grid_->SelectedTrain();
    if (fetching_) {
        source_.Cancel();
    } else if (!train || train->Status == TTrainStatus::Unavailable) {
        return;
    } else if (train->Status == TTrainStatus::Own) {
        ShowMessageDlg("現在の指定です。", TMsgType::Information);
    } else if (ShowClosableMessageDlg(BuildResearchPrompt(*train), TMsgType::Warning, kMbOK | kMbCancel) ==
               TModalResult::OK) {
        choice_ = {Info().PreviousNextTrainKey, train->Key};
        accept();
    }
}

void TNorvel90C971B8LineTimetable::SaveHtml() {
    const QStringList& stations = grid_->Table().Stations;
    SaveResultPage(
        stations.first() + "－" + stations.last(),
        [this] { return MakeStopListPage(settings_.Folders(), *trainResult_); }, this);
}

void TNorvel90C971B8LineTimetable::Print() {
    PrintResultPage(
        settings_.Folders(), [this] { return MakeStopListPage(settings_.Folders(), *trainResult_); }, this);
}

} // namespace norvel
