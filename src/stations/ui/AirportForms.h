#pragma once

#include "platform/Folders.h"

#include <QDialog>

#include <functional>

class QPushButton;
class QTableWidget;

namespace norvel {

/// One entry of the airport-link feed.
struct TAirLink {
    QString Title;
    QString Link;
};

/// The dialog "空港情報": the links of the airport-link feed for the two airports of an air search.
class TfrmAirLink : public QDialog {
    Q_OBJECT

public:
    TfrmAirLink(const TFolders& folders, QWidget* parent = nullptr);

    /// Opens a web address in the user's browser.
    std::function<void(const QString&)> OpenWebAddress;

    void ShowLinkList(const std::vector<TAirLink>& links);

protected:
    void done(int result) override;

private:
    void OpenChosenLink();

    const TFolders folders_;
    QTableWidget* grid_;
    QPushButton* select_;
    std::vector<TAirLink> links_;
};

/// The dialog "空港指定": one airport from a list, for its weather or its map.
class TAirStationSelectForm : public QDialog {
    Q_OBJECT

public:
    TAirStationSelectForm(const TFolders& folders, QWidget* parent = nullptr);

    /// The names and the codes, in the same order.
    void ShowAirportList(const QStringList& names, const QStringList& codes);
    /// Empty unless an airport was chosen.
    const QString& ChosenAirportCode() const { return chosen_; }

protected:
    void done(int result) override;

private:
    void Choose();

    const TFolders folders_;
    QTableWidget* grid_;
    QPushButton* select_;
    QStringList codes_;
    QString chosen_;
};

} // namespace norvel
