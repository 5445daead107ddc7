#pragma once

#include "results/share/MobileLink.h"
#include "results/text/ResultText.h"

#include <QPointer>

#include <optional>

namespace norvel {

class TfrmNorvelQRCode;
class TMailForm;
class TOutlookSaveForm;
class TRoutePage;
class TRouteSession;
class TShell;
class TTransitInfoForm;
struct TMainContext;

/// What can be made of the shown route: it offers these commands on the transfer page and keeps their windows.
class TRouteOutputs {
public:
    TRouteOutputs(TMainContext& context, TShell& shell, TRoutePage& page);
    Q_DISABLE_COPY_MOVE(TRouteOutputs)

    /// Closes the windows that stand beside the main window; they are made anew when next needed.
    void ReleaseWindows();

private:
    /// A route's mobile address and the text that goes with it.
    struct TMobileText {
        QString Url;
        QStringList Lines;
    };

    TResultContext ResultContext() const;
    TResultTextOptions TextOptions() const;
    QStringList ResultText(TResultTextKind kind) const;
    QString ProposedFileName() const;
    std::optional<QString> MakePage() const;

    void ShowText();
    void SaveConditionFile();
    void SaveMemo();
    void AddToCalendar();
    void ShowTransitInfo();

    TWebPushResult RequestMobileId();
    std::optional<TMobileText> FetchMobileText();
    void SendMail();
    void ShowQRCode();

    TMainContext& context_;
    TShell& shell_;
    TRoutePage& page_;
    TRouteSession& session_;
    QPointer<TTransitInfoForm> transit_;
    QPointer<TMailForm> mail_;
    QPointer<TfrmNorvelQRCode> qrCode_;
    QPointer<TOutlookSaveForm> calendar_;
};

} // namespace norvel
