#include "stations/ui/StationEdit.h"

#include <QKeyEvent>

#include "foundation/places/Codes.h"
#include "foundation/text/Tool.h"
#include "stations/lists/IncrementalSearch.h"
#include "stations/queries/LandmarkQueries.h"

namespace norvel {
namespace {

constexpr int kMaxNameLength = 50;

} // namespace

TStationEdit::TStationEdit(const TStationData& data, QWidget* parent)
    : QLineEdit(parent), data_(data), list_(new TCandidateList(this)) {
    setMaxLength(kMaxNameLength);
    setToolTip("全角（ひらがな・漢字）、半角（ローマ字）で入力");
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
        chosenCode_.clear();
        // Typing has been judged already (textEdited comes first); this is a text that the window wrote.
        if (CandidatesVisible() && text != judged_)
            list_->KeepOnly(Search(text));
    });
    connect(this, &QLineEdit::textEdited, this, &TStationEdit::ShowCandidates);
    connect(list_, &TCandidateList::CandidateClicked, this, &TStationEdit::PickCandidate);
}

TStationEdit::~TStationEdit() {
    delete list_;
} // once shown it is a child of the window

void TStationEdit::OfferLandmarks(TTextSource date) {
    offer_ = TOffer::StationsAndLandmarks;
    filter_ = std::move(date);
}

void TStationEdit::OfferBusStations() {
    offer_ = TOffer::BusStations;
}

void TStationEdit::OfferBusStops(TTextSource company) {
    offer_ = TOffer::BusStops;
    filter_ = std::move(company);
}

TPlaceKind TStationEdit::SetStationByCode(const QString& code) {
    const QString given = code; // it may be chosenCode_, which the new text clears
    HideCandidates();
    const TPlaceKind kind = ShowStationNameInControl(*this, data_, given);
    chosenCode_ = kind == TPlaceKind::None ? QString() : given;
    return kind;
}

QString TStationEdit::LandmarkCode() const {
    return IsLandmarkCode(chosenCode_) ? chosenCode_ : QString();
}

QString TStationEdit::Code() const {
    if (!chosenCode_.isEmpty())
        return chosenCode_;
    const QString name = TTool::TrimWideSpaces(text());
    if (offer_ == TOffer::BusStops)
        return data_.BusStops().GetBusStopCode(name, filter_ ? filter_() : QString());
    const QString station = data_.GetStationCode(name);
    if (!station.isEmpty() || name.isEmpty() || offer_ != TOffer::StationsAndLandmarks)
        return station;
    return LandmarkIdToCode(GetLandmarkCodeByName(data_.Database(), name));
}

bool TStationEdit::PickCandidate() {
    const std::optional<TChoice> candidate = list_->Selected();
    if (!candidate || !CandidatesVisible())
        return false;
    HideCandidates();
    if (text() != candidate->Name)
        setText(candidate->Name);
    chosenCode_ = candidate->Code;
    emit CandidatePicked(candidate->Code);
    emit Finished();
    return true;
}

TChoices TStationEdit::Search(const QString& typed) const {
    switch (offer_) {
    case TOffer::StationsAndLandmarks:
        return nrv_t4{data_.Stations(), data_.Landmarks(), filter_()}.Search(typed);
    case TOffer::BusStations:
        return nrv_t2{data_.BusStations()}.Search(typed);
    case TOffer::BusStops:
        return BusIST{data_.BusStops(), filter_()}.SearchStops(typed);
    case TOffer::Stations:
        break;
    }
    return nrv_t2{data_.Stations()}.Search(typed);
}

void TStationEdit::ShowCandidates(const QString& typed) {
    judged_ = typed;
    if (TTool::Trim(typed).isEmpty())
        return HideCandidates();
    // The converter sets an unfinished syllable aside ("shinjuk" is read as しんじゅ), so every text is judged;
    // only a complete one brings new candidates.
    TChoices found = Search(typed);
    if (StartsSearch(typed) && !found.empty()) {
        list_->SetCandidates(std::move(found));
        list_->Open();
    } else {
        // A candidate that no longer matches what is typed is never taken.
        list_->KeepOnly(found);
    }
}

void TStationEdit::Confirm() {
    // A name that matches nothing has no list: the window decides what becomes of it.
    if (!PickCandidate())
        emit Finished();
}

bool TStationEdit::event(QEvent* event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return QLineEdit::event(event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (event->type() == QEvent::ShortcutOverride && key->key() == Qt::Key_Escape && CandidatesVisible()) {
        event->accept();
        return true;
    }
    if (event->type() == QEvent::KeyPress && key->key() == Qt::Key_Tab && key->modifiers() == Qt::NoModifier &&
        tabFinishes_) {
        Confirm();
        // When the window did not move the focus, Tab does as usual.
        if (CandidatesVisible() || window()->focusWidget() != this)
            return true;
    }
    return QLineEdit::event(event);
}

void TStationEdit::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return QLineEdit::keyPressEvent(event);
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        return Confirm();
    if (CandidatesVisible()) {
        if (key == Qt::Key_Escape) {
            HideCandidates();
            emit CandidatesCancelled();
            return;
        }
        // Home and End move the caret as well.
        if (list_->MoveSelection(key) && key != Qt::Key_Home && key != Qt::Key_End)
            return;
    }
    QLineEdit::keyPressEvent(event);
    if (key == Qt::Key_Right && !(event->modifiers() & Qt::ShiftModifier))
        emit RegisteredStationsRequested();
}

void TStationEdit::mouseReleaseEvent(QMouseEvent* event) {
    QLineEdit::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && !hasSelectedText())
        selectAll();
}

void TStationEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    emit FocusEntered();
}

void TStationEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // A context menu or another window only borrows the focus.
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason)
        return;
    if (list_)
        HideCandidates();
    setCursorPosition(0);
    emit FocusLeft();
}

TPlaceKind ShowStationNameInControl(QLineEdit& control, const TStationData& data, const QString& code) {
    const QString name = data.GetPlaceName(code);
    const TPlaceKind kind = IsLandmarkCode(code) ? TPlaceKind::Landmark : TPlaceKind::Station;
    if (control.text() != name)
        control.setText(name);
    return name.isEmpty() ? TPlaceKind::None : kind;
}

} // namespace norvel
