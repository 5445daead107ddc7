#include "stations/ui/LandmarkForm.h"

#include "controls/MessageDialog.h"
#include "controls/MinutesEdit.h"
#include "foundation/places/Coordinates.h"
#include "foundation/tables/PictureNames.h"
#include "foundation/text/Tool.h"
#include "platform/Clock.h"
#include "platform/Codec.h"
#include "stations/LandmarkTexts.h"
#include "stations/queries/LandmarkQueries.h"
#include "stations/ui/LandmarkMapPane.h"
#include "stations/ui/RegisteredStationMenu.h"
#include "stations/ui/StationEdit.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QToolButton>

namespace norvel {
namespace {

constexpr char kOutsideJapan[] = "位置情報は日本国内を指定して下さい。";
constexpr char kNotNumber[] = "数値を入力してください。";
constexpr char kWriteError[] = "ランドマークデータの登録でエラーが発生しました。";
constexpr char kNameTaken[] = "この名称は既に登録されています。";

bool IsDigits(const QString& text) {
    return !text.isEmpty() && std::ranges::all_of(text, [](QChar c) { return c >= '0' && c <= '9'; });
}

QString PeriodText(const QString& date) {
    return date.mid(0, 4) + "/" + date.mid(4, 2) + "/" + date.mid(6, 2);
}

} // namespace

TfrmLandmark::TfrmLandmark(TStationData& data, const TFolders& folders, const TClock& clock, TLandmarkMapPane* map,
                           QWidget* parent)
    : QDialog(parent), data_(data), folders_(folders), clock_(clock), map_(map) {
    setObjectName("frmLandmark");
    setWindowTitle("ランドマーク");
    map_->setParent(this);
    CreateControls();
    ConnectControls();
    ClearInputs();
}

TfrmLandmark::~TfrmLandmark() = default;

void TfrmLandmark::ConnectControls() {
    connect(save_, &QPushButton::clicked, this, &TfrmLandmark::Save);
    connect(help_, &QToolButton::clicked, this, [this] {
        if (OpenHelp)
            OpenHelp("help-landmark-add.cgi");
    });
    connect(clipboard_, &QPushButton::clicked, this, &TfrmLandmark::TakeClipboardPosition);
    connect(loadMap_, &QPushButton::clicked, this, &TfrmLandmark::ShowPositionMap);
    connect(map_, &TLandmarkMapPane::PositionPicked, this, [this](TLatLong position) {
        SetPositionFields(position.Latitude, position.Longitude);
        mapPosition_ = true;
    });
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] {
        if (isVisible())
            ReadClipboardPosition();
    });
    for (QLineEdit* field : longitude_)
        connect(field, &QLineEdit::textChanged, this, [this, field] { CheckPositionField(field); });
    for (QLineEdit* field : latitude_)
        connect(field, &QLineEdit::textChanged, this, [this, field] { CheckPositionField(field); });
    reading_->installEventFilter(this);
    for (int row = 0; row < kRows; ++row) {
        const TStationRow& line = rows_[row];
        connect(line.Station, &TStationEdit::CandidatePicked, this, [this, row] { StationChosen(row); });
        connect(line.Station, &QLineEdit::textEdited, this, [this, row](const QString& text) {
            if (TTool::Trim(text).isEmpty())
                StationChosen(row);
        });
        connect(line.Station, &TStationEdit::Finished, this, [this, row] {
            if (!TTool::TrimWideSpaces(rows_[0].Station->text()).isEmpty())
                focusNextChild();
            (void)row;
        });
        const auto registered = [this, row] {
            TStationEdit& station = *rows_[row].Station;
            station.HideCandidates();
            if (const auto name = ChooseRegisteredStation(data_, station)) {
                station.setText(*name);
                StationChosen(row);
                save_->setFocus();
            }
        };
        connect(line.Registered, &QToolButton::clicked, this, registered);
        connect(line.Station, &TStationEdit::RegisteredStationsRequested, this, registered);
        connect(line.Minutes->findChild<QLineEdit*>(), &QLineEdit::textEdited, this,
                [this, row] { CheckMinutes(row, false); });
        connect(line.Minutes, &TMinutesEdit::Left, this, [this, row] { CheckMinutes(row, true); });
        connect(line.Charge, &QLineEdit::textEdited, this, [this, row] { CheckCharge(row, false); });
        line.Charge->installEventFilter(this);
    }
}

void TfrmLandmark::ClearInputs() {
    const QScopedValueRollback quiet(checking_, true);
    name_->clear();
    reading_->clear();
    const QStringList means = LoadRailKindNames(folders_);
    for (const TStationRow& line : rows_) {
        line.Station->clear();
        line.Means->clear();
        line.Means->addItems(means);
        line.Minutes->SetValue(0);
        line.Charge->setText("0");
    }
    for (QLineEdit* field : longitude_)
        field->clear();
    for (QLineEdit* field : latitude_)
        field->clear();
    periodCaption_->hide();
    period_->hide();
}

void TfrmLandmark::SetInputsEnabled(bool enabled) {
    QList<QWidget*> inputs{name_, reading_, clipboard_, save_};
    for (const TStationRow& line : rows_)
        inputs << line.Station << line.Registered << line.Means << line.Minutes << line.Charge;
    for (QLineEdit* field : longitude_)
        inputs << field;
    for (QLineEdit* field : latitude_)
        inputs << field;
    for (QWidget* input : inputs)
        input->setEnabled(enabled);
}

void TfrmLandmark::OpenNew() {
    editCode_.clear();
    openedName_.clear();
    ClearInputs();
    SetInputsEnabled(true);
    save_->setText("追加");
}

void TfrmLandmark::OpenLandmark(const QString& name) {
    ClearInputs();
    openedName_ = name;
    TLmEntry entry{.Name = name};
    if (!GetLandmark(data_.Database(), entry)) {
        ShowMessageDlg(kLandmarkReadError, TMsgType::Error);
        editCode_.clear();
        save_->setText("追加");
        return;
    }
    const QScopedValueRollback quiet(checking_, true);
    const bool periodic = entry.StartDate != kLandmarkOpenStart || entry.EndDate != kLandmarkOpenEnd;
    SetInputsEnabled(!periodic);
    name_->setText(entry.Name);
    reading_->setText(entry.Reading);
    int row = 0;
    for (const TLmAccess& access : entry.Stations) {
        const QString station = data_.GetStationName(access.Code);
        if (access.Code.isEmpty() || station.isEmpty())
            continue;
        TStationRow& line = rows_[row++];
        line.Station->setText(station);
        line.Means->setCurrentIndex(line.Means->findText(access.Means));
        line.Minutes->SetValue(std::clamp(access.Minutes.toInt(), 0, 120));
        line.Charge->setText(access.Charge);
    }
    if (entry.Latitude != "0" && entry.Longitude != "0" && !entry.Latitude.isEmpty())
        SetPositionFields(entry.Latitude.toLongLong(), entry.Longitude.toLongLong());
    if (entry.StartDate != kLandmarkOpenStart && entry.EndDate != kLandmarkOpenEnd) {
        period_->setText(PeriodText(entry.StartDate) + "～" + PeriodText(entry.EndDate));
        periodCaption_->show();
        period_->show();
    }
    editCode_ = GetLandmarkCodeByName(data_.Database(), name_->text(), false);
    save_->setText(entry.Code != SampleLandmark().Code ? "変更" : "追加");
}

void TfrmLandmark::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    if (name_->isEnabled())
        name_->setFocus();
    previous_.clear();
    for (const TStationRow& line : rows_) {
        previous_[line.Minutes] = line.Minutes->text();
        previous_[line.Charge] = line.Charge->text();
        if (!line.Charge->text().isEmpty()) {
            line.Charge->setMaxLength(7);
            line.Charge->setText(FormatCharge(line.Charge->text()));
        }
    }
    for (QLineEdit* field : longitude_)
        previous_[field] = field->text();
    for (QLineEdit* field : latitude_)
        previous_[field] = field->text();
    noPosition_ = rows_[0].Station->text().isEmpty() && latitude_[0]->text().isEmpty();
    loadMap_->setEnabled(!noPosition_);
    mapShown_ = false;
    mapPosition_ = false;
    map_->ResetMap();
    ShowPositionMap();
    ReadClipboardPosition();
}

void TfrmLandmark::closeEvent(QCloseEvent* event) {
    pendingClipboard_.clear();
    noPosition_ = mapShown_ = mapPosition_ = false;
    map_->ReleaseMap();
    QDialog::closeEvent(event);
}

void TfrmLandmark::changeEvent(QEvent* event) {
    // Some desktops tell only the focused window about the clipboard.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        ReadClipboardPosition();
    QDialog::changeEvent(event);
}

void TfrmLandmark::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (focusWidget() != save_ && !name_->text().isEmpty())
            focusNextChild();
        return event->accept();
    }
    QDialog::keyPressEvent(event);
}

bool TfrmLandmark::eventFilter(QObject* watched, QEvent* event) {
    const bool leaving = event->type() == QEvent::FocusOut;
    if ((leaving || event->type() == QEvent::FocusIn) && !checking_) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            return QDialog::eventFilter(watched, event);
        if (watched == reading_ && leaving)
            CheckReading();
        for (int row = 0; row < kRows; ++row) {
            if (watched != rows_[row].Charge)
                continue;
            QLineEdit& charge = *rows_[row].Charge;
            if (leaving) {
                CheckCharge(row, true);
            } else {
                charge.setMaxLength(6);
                charge.setText(RemoveSeparators(charge.text()));
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmLandmark::Restore(QWidget* field, const QString& message) {
    const QScopedValueRollback quiet(checking_, true);
    ShowMessageDlg(message, TMsgType::Error);
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        edit->setText(previous_.value(field));
    else if (auto* minutes = qobject_cast<TMinutesEdit*>(field))
        minutes->SetValue(previous_.value(field).toInt());
    field->setFocus();
}

void TfrmLandmark::CheckMinutes(int row, bool leaving) {
    if (checking_)
        return;
    TMinutesEdit& minutes = *rows_[row].Minutes;
    const QString text = TTool::Trim(minutes.text());
    if (text.isEmpty())
        return leaving ? Restore(&minutes, kNotNumber) : void();
    if (!IsDigits(text))
        return Restore(&minutes, kNotNumber);
    if (text.toInt() > 120)
        Restore(&minutes, "指定できる範囲は0～120分です。");
}

void TfrmLandmark::CheckCharge(int row, bool leaving) {
    if (checking_)
        return;
    QLineEdit& charge = *rows_[row].Charge;
    const QString text = TTool::Trim(charge.text());
    if (leaving && text.isEmpty())
        return Restore(&charge, kNotNumber);
    if (!text.isEmpty() && !IsDigits(RemoveSeparators(text)))
        return Restore(&charge, kNotNumber);
    if (leaving) {
        const QScopedValueRollback quiet(checking_, true);
        charge.setMaxLength(7);
        charge.setText(FormatCharge(RemoveSeparators(text)));
    }
}

void TfrmLandmark::CheckReading() {
    if (IsHiraganaReading(reading_->text()))
        return;
    const QScopedValueRollback quiet(checking_, true);
    ShowMessageDlg("ひらがなを入力してください。", TMsgType::Error);
    reading_->clear();
    reading_->setFocus();
}

bool TfrmLandmark::Refuse(const QString& message, QWidget* field, bool selectAll) {
    const QScopedValueRollback quiet(checking_, true);
    ShowMessageDlg(message, TMsgType::Error);
    if (field->isEnabled())
        field->setFocus();
    if (auto* edit = qobject_cast<QLineEdit*>(field)) {
        if (selectAll)
            edit->selectAll();
        else
            edit->end(false);
    }
    return false;
}

bool TfrmLandmark::CheckStationNames() {
    if (std::ranges::all_of(
            rows_, [](const TStationRow& line) { return TTool::TrimWideSpaces(line.Station->text()).isEmpty(); }))
        return Refuse("駅名を入力してください。", rows_[0].Station);
    for (const TStationRow& line : rows_) {
        const QString name = TTool::TrimWideSpaces(line.Station->text());
        if (!name.isEmpty() && data_.GetStationCode(name).isEmpty())
            return Refuse("駅名は候補リストから選択してください。", line.Station);
    }
    return true;
}

QStringList TfrmLandmark::LatitudeTexts() const {
    QStringList texts;
    for (const QLineEdit* field : latitude_)
        texts << field->text();
    return texts;
}

QStringList TfrmLandmark::LongitudeTexts() const {
    QStringList texts;
    for (const QLineEdit* field : longitude_)
        texts << field->text();
    return texts;
}

TFieldPosition TfrmLandmark::Latitude() const {
    return PositionFromFields(LatitudeTexts());
}

TFieldPosition TfrmLandmark::Longitude() const {
    return PositionFromFields(LongitudeTexts());
}

void TfrmLandmark::SetPositionFields(qint64 latitude, qint64 longitude) {
    const QScopedValueRollback quiet(checking_, true);
    const QStringList north = PositionFields(latitude);
    const QStringList east = PositionFields(longitude);
    for (int part = 0; part < 4; ++part) {
        latitude_[part]->setText(north[part]);
        longitude_[part]->setText(east[part]);
    }
    loadMap_->setEnabled(Latitude().Kind == TFieldPosition::TKind::Valid &&
                         Longitude().Kind == TFieldPosition::TKind::Valid);
}

void TfrmLandmark::CheckPositionField(QLineEdit* field) {
    if (checking_)
        return;
    const QScopedValueRollback quiet(checking_, true);
    if (TTool::Trim(field->text()).isEmpty()) {
        field->clear();
    } else if (!IsDigits(field->text())) {
        ShowMessageDlg(kNotNumber, TMsgType::Error);
        field->setText(previous_.value(field));
        field->setFocus();
    }
    loadMap_->setEnabled(!field->text().isEmpty() && Latitude().Kind == TFieldPosition::TKind::Valid &&
                         Longitude().Kind == TFieldPosition::TKind::Valid);
}

void TfrmLandmark::EstimatePosition() {
    qint64 latitude = 0;
    qint64 longitude = 0;
    if (CheckStationNames()) {
        int found = 0;
        for (const TStationRow& line : rows_) {
            const QString name = TTool::TrimWideSpaces(line.Station->text());
            if (name.isEmpty())
                continue;
            if (const auto position = GetStationLatLong(data_.Database(), data_.GetStationCode(name))) {
                latitude += static_cast<quint32>(position->Latitude);
                longitude += static_cast<quint32>(position->Longitude);
                ++found;
            }
        }
        if (found > 0) {
            latitude /= found;
            longitude /= found;
        }
    }
    SetPositionFields(latitude, longitude);
    loadMap_->setEnabled(latitude != 0 && longitude != 0);
}

void TfrmLandmark::StationChosen(int row) {
    const bool anyFilled = std::ranges::any_of(
        rows_, [](const TStationRow& line) { return !TTool::TrimWideSpaces(line.Station->text()).isEmpty(); });
    if (!noPosition_ || !anyFilled || (rows_[row].Station->text().isEmpty() && !anyFilled))
        return;
    if (!mapPosition_)
        EstimatePosition();
    if (!mapShown_) {
        ShowPositionMap();
        mapShown_ = true;
    }
}

void TfrmLandmark::ShowPositionMap() {
    const TFieldPosition latitude = Latitude();
    const TFieldPosition longitude = Longitude();
    // A position that does not fit the tables asks for no map.
    if (latitude.Kind != TFieldPosition::TKind::Valid || longitude.Kind != TFieldPosition::TKind::Valid)
        return;
    map_->ShowPosition({latitude.Value, longitude.Value});
}

void TfrmLandmark::ReadClipboardPosition() {
    const QString text = QGuiApplication::clipboard()->text();
    const QString converted = ConvertPositionText(text);
    pendingClipboard_ = ClipboardPositionFields(converted) ? converted : QString();
    clipboard_->setEnabled(!pendingClipboard_.isEmpty() && name_->isEnabled());
    if (!pendingClipboard_.isEmpty() && isVisible() && !isActiveWindow()) {
        raise();
        activateWindow();
    }
}

void TfrmLandmark::TakeClipboardPosition() {
    const auto fields = ClipboardPositionFields(pendingClipboard_);
    if (!fields)
        return;
    for (int part = 0; part < 4; ++part) {
        longitude_[part]->setText((*fields)[0][part]);
        latitude_[part]->setText((*fields)[1][part]);
    }
}

std::optional<TLmEntry> TfrmLandmark::BuildEntry() {
    if (TTool::TrimWideSpaces(name_->text()).isEmpty()) {
        Refuse("名称を入力してください。", name_);
        return std::nullopt;
    }
    const QString name = TTool::ToFullWidth(name_->text());
    if (const QString outside = CharactersOutsideJis(name); !outside.isEmpty()) {
        Refuse("名称に使用できない文字があります\r\n" + outside, name_, false);
        return std::nullopt;
    }
    if (Cp932Length(name) > 50) {
        Refuse("名称が長すぎます。", name_, false);
        return std::nullopt;
    }
    if (TTool::TrimWideSpaces(reading_->text()).isEmpty()) {
        Refuse("よみを入力してください。", reading_);
        return std::nullopt;
    }
    if (Cp932Length(reading_->text()) > 80) {
        Refuse("よみが長すぎます。", reading_, false);
        return std::nullopt;
    }
    if (!CheckStationNames())
        return std::nullopt;

    TLmEntry entry{.Name = name, .Reading = reading_->text()};
    std::vector<TLmAccess> filled;
    for (const TStationRow& line : rows_) {
        const QString station = TTool::TrimWideSpaces(line.Station->text());
        if (!station.isEmpty())
            filled.push_back({data_.GetStationCode(station), line.Means->currentText(), line.Minutes->text(),
                              RemoveSeparators(line.Charge->text())});
    }
    for (size_t first = 0; first < filled.size(); ++first) {
        for (size_t second = first + 1; second < filled.size(); ++second) {
            if (filled[first].Code == filled[second].Code) {
                Refuse("同じ最寄り駅は登録できません", rows_[0].Station);
                return std::nullopt;
            }
        }
    }
    const TLmAccess empty{kNoLandmarkStation, rows_[0].Means->itemText(0), "0", "0"};
    for (int row = 0; row < kRows; ++row)
        entry.Stations[row] = row < std::ssize(filled) ? filled[row] : empty;

    TFieldPosition latitude = Latitude();
    TFieldPosition longitude = Longitude();
    const auto valid = [](const TFieldPosition& position) { return position.Kind == TFieldPosition::TKind::Valid; };
    if (latitude.Kind == TFieldPosition::TKind::OutOfRange || longitude.Kind == TFieldPosition::TKind::OutOfRange) {
        Refuse(kOutsideJapan, latitude_[0]);
        return std::nullopt;
    }
    if (!valid(latitude) || !valid(longitude)) {
        EstimatePosition();
        latitude = Latitude();
        longitude = Longitude();
        if (!valid(latitude) || !valid(longitude))
            latitude.Value = longitude.Value = 0;
    } else if (!IsWithinJapanBounds(latitude.Value, longitude.Value)) {
        Refuse(kOutsideJapan, latitude_[0]);
        return std::nullopt;
    }
    entry.Latitude = QString::number(latitude.Value);
    entry.Longitude = QString::number(longitude.Value);
    entry.StartDate = kLandmarkOpenStart;
    entry.EndDate = kLandmarkOpenEnd;
    return entry;
}

void TfrmLandmark::Save() {
    for (const TStationRow& line : rows_)
        line.Station->HideCandidates();
    std::optional<TLmEntry> entry = BuildEntry();
    if (!entry)
        return;
    const TDatabase& database = data_.Database();
    const auto listed = ListLandmarks(database, date_);
    if (!listed) {
        ShowMessageDlg(kWriteError, TMsgType::Error);
        return reject();
    }
    const bool change = !editCode_.isEmpty();
    if (change) {
        if (entry->Name != openedName_ && !GetLandmarkCodeByName(database, entry->Name, false).isEmpty())
            return void(Refuse(kNameTaken, name_, false));
        if (const TWriteResult written = UpdateLandmark(database, *entry, openedName_, clock_); !written) {
            ShowMessageDlg(written.Told(kWriteError), TMsgType::Error);
            return reject();
        }
    } else {
        const int highest = GetMaxLandmarkCode(database);
        if (highest < 0) {
            ShowMessageDlg(kWriteError, TMsgType::Error);
            return reject();
        }
        if (!GetLandmarkCodeByName(database, entry->Name, false).isEmpty())
            return void(Refuse(kNameTaken, name_, false));
        const bool onlySample = listed->empty();
        entry->Code = QString::number(highest + 1);
        entry->Order = QString::number((onlySample ? 0 : std::ssize(*listed)) + 1);
        if (const TWriteResult written = InsertLandmark(database, *entry, clock_); !written) {
            ShowMessageDlg(written.Told(kWriteError), TMsgType::Error);
            return reject();
        }
    }
    ShowMessageDlg(change ? "ランドマークが更新されました。" : "ランドマークが新規に登録されました。",
                   TMsgType::Information);
    editCode_.clear();
    ClearInputs();
    data_.StartLandmarkLoader(date_);
    emit Saved();
    accept();
}

} // namespace norvel
