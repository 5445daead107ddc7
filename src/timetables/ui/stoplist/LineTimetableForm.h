#pragma once

#include "foundation/model/TrainDoc.h"

#include <QDialog>

class QPlainTextEdit;

namespace norvel {

class TImageBtn;
class TResearchButton;
class TSettingsStore;
class TStopGrid;

/// Where a stop list gets further trains from.
struct TStopListSource {
    /// Takes `FT` and `TX`. Null after a cancel, or after a failure that it has shown.
    std::function<std::unique_ptr<TTrainDoc>(const QString& routeKey, const QString& trainKey)> Fetch;
    std::function<void()> Cancel;
};

/// The train with which the route is to be searched again: `FT` and `SI`.
struct TTrainChoice {
    QString RouteKey;
    QString TrainSelector;
};

/// The stops of a route's train among those of the trains before and after it. It is shown modally, and accepted
/// when the user chooses another train.
class TNorvel90C971B8LineTimetable : public QDialog {
    Q_OBJECT

public:
    /// `bus` when the leg is a bus ride, so that the window names buses rather than trains.
    TNorvel90C971B8LineTimetable(const TSettingsStore& settings, TStopListSource source, bool bus = false,
                                 QWidget* parent = nullptr);

    /// Lays the reply out. When it cannot be, the user is told and the result is false.
    bool SetResult(std::unique_ptr<TTrainDoc> result);

    /// After the dialog was accepted.
    const TTrainChoice& Choice() const { return choice_; }

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void LayOut();
    void BuildGrid(const TTrainDoc& result);
    const TLineTimetableInfo& Info() const { return *trainResult_->LineTimetable->LineTimetableInfo; }
    bool SelectRouteTrain();
    void UpdateControls();
    void ShowTrainPage(int step);
    void Research();
    void SaveHtml();
    void Print();

    const TSettingsStore& settings_;
    TStopListSource source_;
    std::unique_ptr<TTrainDoc> trainResult_;
    TTrainChoice choice_;
    bool fetching_ = false;
    TImageBtn* print_;
    TImageBtn* html_;
    TImageBtn* before_;
    TImageBtn* after_;
    TResearchButton* research_;
    TStopGrid* grid_;
    QPlainTextEdit* note_;
};

} // namespace norvel
