#pragma once

#include "mainwindow/SearchPage.h"
#include "stations/queries/StationRegistry.h"

#include <QWidget>

class QAbstractButton;
class QListWidget;
class QTableWidget;

namespace norvel {

class TGridMV;
class TStationData;
struct TMainContext;

/// A list of "駅をえらぶ" under its title, with the image buttons that edit it.
class TSelectionList : public QWidget {
    Q_OBJECT

public:
    TSelectionList(const QString& title, QWidget* list, QWidget* parent = nullptr);

protected:
    QAbstractButton* AddButton(const char* name, const char* pictures, const QString& hint);
    /// Calls `fill` when the data changes, once the list has been filled the first time (until the local data is
    /// loaded there is nothing to show).
    template <class TList>
    void RefillOn(const TStationData* sender, void (TStationData::*signal)(), void (TList::*fill)()) {
        connect(sender, signal, this, [this, fill] {
            if (filled_)
                (static_cast<TList*>(this)->*fill)();
        });
    }
    bool filled_ = false;

private:
    QLayout* buttons_;
};

/// "よく使う駅": the registered stations. A double-click or Enter takes one into the page's current input.
class TRegisteredStationPanel : public TSelectionList {
    Q_OBJECT

public:
    TRegisteredStationPanel(TMainContext& context, std::function<TPageKind()> activePage);

    void FillRegisteredStationList();

signals:
    /// Into the input that had the focus last, or into the slot that a menu item names.
    void StationChosen(const QString& code, norvel::TStationSlot slot);
    void EditRequested(const QString& stationName);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString SelectedName() const;
    void Choose(TStationSlot slot);
    void ShowMenu(QPoint position);
    void Delete(bool all);

    TMainContext& context_;
    std::function<TPageKind()> activePage_;
    QListWidget* list_;
    QAbstractButton* delete_;
    QAbstractButton* deleteAll_;
};

/// "一括指定": the saved station sets, of which one fills all route inputs at once.
class TStationSetPanel : public TSelectionList {
    Q_OBJECT

public:
    TStationSetPanel(TMainContext& context, std::function<QString()> date);

    void LoadFrequentRoutes();

signals:
    void SetChosen(const norvel::TStationSetRow& set);
    void EditRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ApplyStationSet();
    void Delete(bool all);

    TMainContext& context_;
    std::function<QString()> date_;
    QTableWidget* grid_;
    QAbstractButton* delete_;
    QAbstractButton* deleteAll_;
    std::vector<TStationSetRow> sets_;
    bool deleting_ = false;
};

/// "ランドマーク": the landmarks, which stand for the board or the leave station.
class TLandmarkPanel : public TSelectionList {
    Q_OBJECT

public:
    TLandmarkPanel(TMainContext& context);

    void FillLandmarkGrid();
    /// Landmarks can stand only for the board and the leave station.
    void ChangeLmlistEnable(bool enabled);

signals:
    void LandmarkChosen(const QString& code, norvel::TStationSlot slot);
    void EditRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Choose(TStationSlot slot);
    void Delete(bool all);

    TMainContext& context_;
    TGridMV* grid_;
    QAbstractButton* edit_;
};

} // namespace norvel
