#pragma once

#include <QDialog>

class QLabel;

namespace norvel {

class TOpener;
class TServerSession;

/// "アプリケーションのバージョンアップのお知らせ": a newer program exists; opens its pages or declines.
class TAUForm : public QDialog {
    Q_OBJECT

public:
    /// `updateCheckState` is the options dialog's: 3 when the user asked for the check, 0 when none runs.
    TAUForm(const TServerSession& session, const TOpener& opener, int& updateCheckState, QWidget* parent = nullptr);

    QString DownloadUrl;
    QString DetailsUrl;
    QString CurrentDate; ///< "00000000" when unknown
    QString NewVersion;
    QString NewDate;

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    void AUCancelClick();
    void AUDetailsClick();
    void AUDownloadClick();
    QString WithDistribution(const QString& address) const;

    const TServerSession& session_;
    const TOpener& opener_;
    int& updateCheckState_;
    QLabel* lblNowVersion_;
    QLabel* lblNewVersion_;
};

} // namespace norvel
