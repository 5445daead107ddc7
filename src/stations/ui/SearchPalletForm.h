#pragma once

#include <QDialog>

#include <functional>

class QButtonGroup;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace norvel {

class TStationData;

/// The dialog "駅検索パレット": the stations around a place that an outside map program puts on the clipboard, of
/// which one is set into a station input.
class TSearchPalletForm : public QDialog {
    Q_OBJECT

public:
    /// Where the chosen station goes on the transfer page.
    enum class TTarget { Board, Leave, Via1, Via2, Via3, Via4 };

    explicit TSearchPalletForm(const TStationData& data, QWidget* parent = nullptr);

    /// Starts the map program; 1 means it is not installed, 2 that it cannot be started.
    std::function<int()> StartMapProgram;
    /// Opens a help page of the product's site.
    std::function<void(const QString&)> OpenHelp;

    /// Before each showing: whether a target is to be chosen (the transfer page), the first range, and which
    /// coordinates of the position table to search.
    void Prepare(bool chooseTarget, int rangeIndex, int coordinateSet);

    /// After "設定": the station and where it goes.
    const QString& ChosenStation() const { return chosen_; }
    TTarget Target() const;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void ClipboardChanged();
    void Search(bool fromClipboard);
    void ShowAdvice();
    void Set();

    const TStationData& data_;
    QLabel* station_;
    QButtonGroup* targets_;
    QComboBox* via_;
    QComboBox* range_;
    QListWidget* nearest_;
    QPushButton* set_;
    int rangeIndex_ = 1;
    int coordinateSet_ = 1;
    bool hits_ = false;
    QString pending_;
    QString lastClipboard_;
    QString chosen_;
};

} // namespace norvel
