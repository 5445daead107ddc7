#pragma once

#include "maps/AreaMatch.h"
#include "server/net/BackgroundJobs.h"

#include <QWidget>

class QToolButton;

namespace norvel {

class THtmlView;
struct TMainContext;

/// The foldable strip at the bottom of the window, with the server's page about the station last looked at.
/// The window grows and shrinks with it, so that the pages keep their room.
class TAreaMatchStrip : public QWidget {
    Q_OBJECT

public:
    explicit TAreaMatchStrip(TMainContext& context, QWidget* parent = nullptr);

    /// Takes the remembered height and the setting `LeaveAreaMatch`, and sets the window's minimum size.
    void ApplyAreaMatchState(int areaMatchHeight);
    int AreaMatchHeight() const { return areaMatchHeight_; }

    void RequestAreaMatch(const QString& code, const QString& latitude, const QString& longitude);
    void DeletePageFile() const;

private:
    void AreaMatchDone(const TAreaMatchPage& page);
    void Toggle();
    void Arrange(int unfoldedHeight);
    void ArrangeWithWindow(int unfoldedHeight);

    TMainContext& context_;
    QToolButton* toggle_;
    THtmlView* view_;
    int areaMatchHeight_ = 90;
    int areaMatchWidth_ = 640;
    TGetAreaMatch lastRequest_;
    TBackgroundJobs jobs_;
};

} // namespace norvel
