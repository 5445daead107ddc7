#pragma once

#include "controls/buttons/FlatBitBtn.h"
#include "results/pane/PaneLayout.h"

namespace norvel {

/// Searches again with the train before or after; named "prev", "next", "prev_st" or "next_st".
class TPrevNextBtn : public TFlatBitBtn {
    Q_OBJECT

public:
    TPrevNextBtn(TResearchKind kind, int percent);
};

/// A stopwatch with the transfer minutes below it; red when they are fewer than the standard.
class TNorikaeTimeBtn : public TFlatBitBtn {
    Q_OBJECT

public:
    TNorikaeTimeBtn(const TTransferTime& transfer, TPaneFont font, int percent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor textColor_;
};

/// Opens the service-status reports of a leg.
class TJikoBtnImage : public TFlatBitBtn {
    Q_OBJECT

public:
    explicit TJikoBtnImage(int percent);
};

/// The airline's picture button, or a captioned one when it has no pictures.
QAbstractButton* NewAirSeatButton(const TSeatInquiryButton& inquiry, const TPaneFont& font, int percent);

} // namespace norvel
