#pragma once

#include "results/text/ResultText.h"
#include "results/transit/TransitLayout.h"

#include <QDialog>

#include <memory>

class QLabel;
class QScrollArea;

namespace norvel {

class TOpener;
class TOwnerDrawBitBtn;
class TRouteCanvas;
class TSettingsStore;

/// One route with the stations at which its trains stop or pass. Its text and its print list those that are expanded.
class TTransitInfoForm : public QDialog {
    Q_OBJECT

public:
    TTransitInfoForm(TResultContext context, const TSettingsStore& settings, const TOpener& opener,
                     QWidget* parent = nullptr);

    /// Draws a route of a result that was searched with its intermediate stations, and keeps the result until the
    /// window closes. For a broken route it closes the window and throws TError.
    void SetResult(std::unique_ptr<TTrainDoc> document, int routeIndex, const TResultTextOptions& options);

    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLayout* NewToolBar();
    QWidget* NewHeader();
    TRoute& Route() { return document_->RouteList->GetItem(routeIndex_); }

    void FillHeader();
    void BuildStationPanels();
    void ShowFold(size_t index);
    void Toggle(size_t index);
    void SetAllExpanded(bool expanded);
    void WriteTextView();
    void Print();
    void Forget();

    TResultContext context_;
    const TSettingsStore& settings_;
    const TOpener& opener_;
    std::unique_ptr<TTrainDoc> document_;
    int routeIndex_ = 0;
    TResultTextOptions options_;

    QList<QLabel*> headerValues_; ///< in the order of the header's captions
    QScrollArea* screen_;
    TRouteCanvas* canvas_;
    std::vector<TTransitFold> folds_;
    QList<TOwnerDrawBitBtn*> foldButtons_;
};

} // namespace norvel
