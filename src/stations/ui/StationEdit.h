#pragma once

#include <QLineEdit>
#include <QPointer>
#include <functional>

#include "stations/StationData.h"
#include "stations/ui/CandidateList.h"

namespace norvel {

/// What a code put into an input turned out to be.
enum class TPlaceKind { None = -1, Station = 1, Landmark = 2 };

/// The station input of every window: candidates appear while the user types kana, kanji or romaji.
/// Text that the program sets (setText, SetStationByCode) starts no search.
class TStationEdit : public QLineEdit {
    Q_OBJECT

public:
    using TTextSource = std::function<QString()>;

    /// Offers stations. `data` must outlive the input.
    explicit TStationEdit(const TStationData& data, QWidget* parent = nullptr);
    ~TStationEdit() override;

    /// Also offers the landmarks valid at the date ("yyyymmdd") that `date` gives at each keystroke.
    void OfferLandmarks(TTextSource date);
    /// Offers only the stations that have a bus stop.
    void OfferBusStations();
    /// Offers the bus stops of the company whose code `company` gives.
    void OfferBusStops(TTextSource company);
    /// Makes Tab act as Enter does, for windows that decide themselves where the focus goes next.
    void SetTabFinishes(bool finishes) { tabFinishes_ = finishes; }

    /// Shows the name of a station or landmark code, or nothing for an empty or unknown one.
    TPlaceKind SetStationByCode(const QString& code);
    /// The code that was picked or set; forgotten as soon as the text changes.
    const QString& ChosenCode() const { return chosenCode_; }
    /// The same when it is a landmark code, else empty.
    QString LandmarkCode() const;
    /// The chosen code, else that of the station, landmark or stop (as offered) that the text names.
    QString Code() const;

    TCandidateList* CandidateList() const { return list_; }
    bool CandidatesVisible() const { return !list_->isHidden(); }
    void HideCandidates() { list_->Dismiss(); }
    /// Takes the selected candidate of a visible list and emits CandidatePicked and Finished.
    bool PickCandidate();

signals:
    void CandidatePicked(const QString& code);
    /// The user is done here: a candidate was taken, or Enter was pressed without a list.
    void Finished();
    /// Escape closed the list. Without a list the key goes on to the window.
    void CandidatesCancelled();
    /// The Right key, with which some windows open their list of registered stations.
    void RegisteredStationsRequested();
    void FocusEntered();
    void FocusLeft();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    enum class TOffer { Stations, StationsAndLandmarks, BusStations, BusStops };

    TChoices Search(const QString& typed) const;
    void ShowCandidates(const QString& typed);
    void Confirm();

    const TStationData& data_;
    QPointer<TCandidateList> list_;
    TOffer offer_ = TOffer::Stations;
    TTextSource filter_; ///< the landmarks' date or the stops' company
    QString chosenCode_;
    QString judged_; ///< the text that the candidates were last matched against
    bool tabFinishes_ = false;
};

/// Puts the name of a station or landmark code into any input; an empty or unknown code empties it.
TPlaceKind ShowStationNameInControl(QLineEdit& control, const TStationData& data, const QString& code);

} // namespace norvel
