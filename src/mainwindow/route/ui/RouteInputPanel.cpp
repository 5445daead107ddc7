#include "mainwindow/route/ui/RouteInputPanel.h"

#include "controls/Theme.h"
#include "foundation/places/Codes.h"
#include "foundation/text/Tool.h"
#include "mainwindow/MainContext.h"
#include "mainwindow/SearchButton.h"
#include "stations/queries/LandmarkQueries.h"
#include "stations/ui/StationEdit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateTimeEdit>

namespace norvel {
namespace {

TRouteField ViaField(int via) {
    return TRouteField(static_cast<int>(TRouteField::Via1) + via);
}

bool IsVia(TRouteField field) {
    return field >= TRouteField::Via1;
}

} // namespace

TRouteInputPanel::TRouteInputPanel(TMainContext& context, QWidget* parent) : QWidget(parent), context_(context) {
    setObjectName("pnlTSearch");
    SetBackColor(this, Qt::white);
    CreateControls();
    ArrangeControls();
    SetDateTime(context.Clock.Now());
    ConnectControls();
    FollowSettings();
}

void TRouteInputPanel::ConnectControls() {
    for (int index = 0; index < kFieldCount; ++index) {
        const auto field = TRouteField(index);
        connect(edits_[index], &TStationEdit::FocusEntered, this, [this, field] { SetCurrentField(field); });
        connect(edits_[index], &TStationEdit::Finished, this, [this, field] { FinishStationInput(field); });
        connect(edits_[index], &QLineEdit::textChanged, this, [this, index] {
            freeNames_[index] = false;
            InputChanged();
        });
    }
    connect(date_, &QDateEdit::dateChanged, this, &TRouteInputPanel::InputChanged);
    connect(time_, &QTimeEdit::timeChanged, this, &TRouteInputPanel::InputChanged);
    connect(swap_, &QAbstractButton::clicked, this, &TRouteInputPanel::Swap);
    connect(clear_, &QAbstractButton::clicked, this, &TRouteInputPanel::Clear);
    connect(now_, &QAbstractButton::clicked, this,
            [this] { SetDateTime(context_.Clock.Now().addSecs(60 * context_.Settings.Get().NowValue)); });
    connect(timeKinds_, &QButtonGroup::idClicked, this, [this](int kind) {
        context_.Settings.Update([kind](TSettings& settings) { settings.Mode = TTimeKind(kind); });
        InputChanged();
    });
    connect(absoluteTransfer_, &QCheckBox::clicked, this, [this](bool on) {
        context_.Settings.Update([on](TSettings& settings) { settings.NorikaeChk = on; });
        InputChanged();
    });
    connect(&context_.Settings, &TSettingsStore::Changed, this, &TRouteInputPanel::FollowSettings);
    for (QAbstractButton* button : {swap_, clear_, now_})
        button->installEventFilter(this);
}

void TRouteInputPanel::ReadInto(TRouteQuery& query) const {
    query.Board = Place(TRouteField::Board);
    query.Leave = Place(TRouteField::Leave);
    for (int via = 0; via < kMaxVias; ++via)
        query.Vias[via] = Place(ViaField(via));
    query.Date = date_->date();
    query.Time = time_->time();
}

void TRouteInputPanel::Apply(const TRouteQuery& query) {
    SetPlace(TRouteField::Board, query.Board);
    SetPlace(TRouteField::Leave, query.Leave);
    SetVias({query.Vias.begin(), query.Vias.end()});
    if (query.Date.isValid())
        date_->setDate(query.Date);
    if (query.Time.isValid())
        time_->setTime(query.Time);
    InputChanged();
}

void TRouteInputPanel::SetDateTime(const QDateTime& time) {
    date_->setDate(time.date());
    time_->setTime(QTime(time.time().hour(), time.time().minute()));
    InputChanged();
}

TRoutePlace TRouteInputPanel::Place(TRouteField field) const {
    return {Edit(field).text(), Edit(field).ChosenCode(), freeNames_[static_cast<int>(field)]};
}

void TRouteInputPanel::SetPlace(TRouteField field, const TRoutePlace& place) {
    const QString code = IsVia(field) && IsLandmarkCode(place.Code) ? QString() : place.Code;
    if (Edit(field).SetStationByCode(code) == TPlaceKind::None)
        Edit(field).setText(place.Name);
    freeNames_[static_cast<int>(field)] = place.FreeName;
}

std::vector<TRoutePlace> TRouteInputPanel::FilledVias() const {
    std::vector<TRoutePlace> vias;
    for (int index = 0; index < kMaxVias; ++index) {
        TRoutePlace via = Place(ViaField(index));
        via.Name = TTool::TrimWideSpaces(via.Name);
        if (!via.Name.isEmpty())
            vias.push_back(via);
    }
    return vias;
}

void TRouteInputPanel::SetVias(const std::vector<TRoutePlace>& vias) {
    for (int index = 0; index < kMaxVias; ++index)
        SetPlace(ViaField(index), index < std::ssize(vias) ? vias[index] : TRoutePlace());
}

void TRouteInputPanel::TidyStations() {
    for (TRouteField end : {TRouteField::Board, TRouteField::Leave}) {
        TRoutePlace place = Place(end);
        const QString trimmed = TTool::TrimWideSpaces(place.Name);
        // Blanks may be part of a landmark's name.
        if (trimmed != place.Name && GetLandmarkCodeByName(context_.Stations.Database(), place.Name).isEmpty()) {
            place.Name = trimmed;
            SetPlace(end, place);
        }
        Edit(end).HideCandidates();
    }
    SetVias(FilledVias());
}

bool TRouteInputPanel::HasBothEnds() const {
    const auto filled = [this](TRouteField end) { return !TTool::TrimWideSpaces(Edit(end).text()).isEmpty(); };
    return filled(TRouteField::Board) && filled(TRouteField::Leave);
}

void TRouteInputPanel::TakeStation(const QString& code, std::optional<TRouteField> field) {
    const TRouteField target = field.value_or(current_);
    if (IsVia(target) && IsLandmarkCode(code))
        return;
    SetCurrentField(target);
    SetPlace(target, {.Code = code});
    FinishStationInput(target);
    // After the last via, the next station picked starts a new journey.
    if (target == TRouteField::Via4)
        SetCurrentField(TRouteField::Board);
}

void TRouteInputPanel::SetCurrentField(TRouteField field) {
    current_ = field;
    emit CurrentFieldChanged(field);
}

void TRouteInputPanel::FocusField(TRouteField field) {
    Edit(field).setFocus(Qt::TabFocusReason);
}

void TRouteInputPanel::FinishStationInput(TRouteField field) {
    InputChanged();
    if (field == TRouteField::Leave)
        FocusSearchButtonOr(TRouteField::Via1);
    else if (field == TRouteField::Board || (field != TRouteField::Via4 && !Edit(field).text().isEmpty()))
        FocusField(TRouteField(static_cast<int>(field) + 1));
    else
        FocusSearchButtonOr(TRouteField::Board);
}

void TRouteInputPanel::FocusSearchButtonOr(TRouteField fallback) {
    if (search_->isEnabled())
        search_->setFocus(Qt::TabFocusReason);
    else
        FocusField(fallback);
}

void TRouteInputPanel::Swap() {
    const TRoutePlace board = Place(TRouteField::Board);
    SetPlace(TRouteField::Board, Place(TRouteField::Leave));
    SetPlace(TRouteField::Leave, board);
    std::vector<TRoutePlace> vias = FilledVias();
    std::ranges::reverse(vias);
    SetVias(vias);
    ForgetFreeNames();

    InputChanged();
    if (HasBothEnds())
        FocusSearchButtonOr(TRouteField::Board);
    else
        FocusField(Edit(TRouteField::Board).text().isEmpty() ? TRouteField::Board : TRouteField::Leave);
}

void TRouteInputPanel::Clear() {
    for (int index = 0; index < kFieldCount; ++index)
        SetPlace(TRouteField(index), {});
    FocusField(IsVia(current_) ? TRouteField::Board : current_);
    SetSearchDue(false);
}

void TRouteInputPanel::InputChanged() {
    SetSearchDue(searchDue_ || HasBothEnds());
}

void TRouteInputPanel::SetSearchDue(bool due) {
    searchDue_ = due;
    UpdateEnabled();
    emit StateChanged();
}

void TRouteInputPanel::SetBusy(bool busy, bool cancellable) {
    busy_ = busy;
    cancellable_ = cancellable;
    UpdateEnabled();
}

void TRouteInputPanel::FollowSettings() {
    const TSettings& settings = context_.Settings.Get();
    if (QAbstractButton* radio = timeKinds_->button(static_cast<int>(settings.Mode)))
        radio->setChecked(true);
    absoluteTransfer_->setChecked(settings.NorikaeChk);
    SetHint(now_, settings.NowHint());
    UpdateEnabled();
    emit StateChanged();
}

void TRouteInputPanel::UpdateEnabled() {
    search_->setEnabled(busy_ ? cancellable_ : searchDue_);
    search_->SetCancelling(cancellable_);
    const bool timed = context_.Settings.Get().Mode != TTimeKind::LastTrain;
    for (QWidget* control : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (control != search_)
            control->setEnabled(!busy_ && (timed || (control != time_ && control != now_)));
    }
}

/// The candidate list would hide the button that the mouse is heading for.
bool TRouteInputPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Enter)
        TCandidateList::DismissAll(window());
    return QWidget::eventFilter(watched, event);
}

/// The list would stay behind when the panel scrolls.
void TRouteInputPanel::wheelEvent(QWheelEvent* event) {
    TCandidateList::DismissAll(window());
    QWidget::wheelEvent(event);
}

} // namespace norvel
