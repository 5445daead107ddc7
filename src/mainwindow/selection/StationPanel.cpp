#include "mainwindow/selection/StationPanel.h"

#include "controls/Guard.h"
#include "controls/MessageDialog.h"
#include "foundation/settings/SettingsFile.h"
#include "mainwindow/MainContext.h"
#include "mainwindow/SearchButton.h"
#include "mainwindow/route/RoutePage.h"
#include "mainwindow/route/ui/RouteInputPanel.h"
#include "mainwindow/route/ui/RouteResultPage.h"
#include "mainwindow/selection/StationLists.h"
#include "mainwindow/shell/Main.h"
#include "mainwindow/shell/PageHost.h"
#include "mainwindow/shell/StationSelection.h"
#include "mainwindow/timetable/TimetablePage.h"
#include "maps/outside/Products.h"
#include "maps/ui/images/LandmarkMap.h"
#include "stations/queries/NearestStations.h"
#include "stations/ui/LandmarkForm.h"
#include "stations/ui/LmListForm.h"
#include "stations/ui/PassForms.h"
#include "stations/ui/SearchPalletForm.h"
#include "stations/ui/StationRegForm.h"
#include "stations/ui/StationSetForms.h"

#include <QBoxLayout>
#include <QPushButton>

namespace norvel {

TStationPanel::TStationPanel(TMainContext& context, TNorvel90C971B8Main& window)
    : QObject(&window), context_(context), window_(window),
      registered_(new TRegisteredStationPanel(context, [&window] { return window.ActivePage(); })),
      sets_(new TStationSetPanel(context, [&window] { return window.RoutePage().Query().Date.toString("yyyyMMdd"); })),
      landmarks_(new TLandmarkPanel(context)) {
    using TSection = TStationSelection::TSection;
    TStationSelection& selection = window.Pages().StationSelection();
    selection.SetSection(TSection::RegisteredStations, registered_);
    selection.SetSection(TSection::StationSets, sets_);
    selection.SetSection(TSection::Landmarks, landmarks_);
    auto* strip = new QWidget;
    strip->setObjectName("pnlLandBottom");
    auto* address = new QPushButton("住所から検索");
    address->setObjectName("btnAddressSearch");
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(4, 3, 4, 3);
    row->addWidget(address);
    // The palette needs the map program that puts positions on the clipboard.
    strip->setVisible(IsInvInstalled());
    selection.SetAddressStrip(strip);
    connect(address, &QPushButton::clicked, this, &TStationPanel::SearchByAddress);

    const auto take = [this](const QString& code, TStationSlot slot) {
        if (window_.ActivePage() == TPageKind::Transfer)
            window_.RoutePage().TakeStation(code, slot);
        else if (window_.ActivePage() == TPageKind::Timetable)
            window_.TimetablePage().TakeStation(code, slot);
    };
    connect(registered_, &TRegisteredStationPanel::StationChosen, this, take);
    connect(landmarks_, &TLandmarkPanel::LandmarkChosen, this, [this](const QString& code, TStationSlot slot) {
        const TRouteField field = window_.RoutePage().Inputs().CurrentField();
        if (window_.ActivePage() != TPageKind::Transfer ||
            (slot == TStationSlot::Current && field != TRouteField::Board && field != TRouteField::Leave))
            return;
        window_.RoutePage().TakeStation(code, slot);
    });
    connect(sets_, &TStationSetPanel::SetChosen, this, &TStationPanel::ApplyStationSet);
    connect(registered_, &TRegisteredStationPanel::EditRequested, this, &TStationPanel::EditRegisteredStation);
    connect(sets_, &TStationSetPanel::EditRequested, this, &TStationPanel::EditStationSets);
    connect(landmarks_, &TLandmarkPanel::EditRequested, this, &TStationPanel::EditLandmarks);
    connect(&window.RoutePage().Inputs(), &TRouteInputPanel::CurrentFieldChanged, this,
            &TStationPanel::FollowCurrentField);

    window.RoutePage().OfferResultCommand(TCommand::RegPass, [this] { RegisterPassSection(); });
    connect(&window.RoutePage().Result(), &TRouteResultPage::PassSectionCheckRequested, this,
            &TStationPanel::CheckPassSection);
}

TStationPanel::~TStationPanel() = default;

void TStationPanel::StartupFinished() {
    registered_->FillRegisteredStationList();
    sets_->LoadFrequentRoutes();
    landmarks_->FillLandmarkGrid();
    FollowCurrentField();
}

void TStationPanel::FollowCurrentField() {
    const TRouteField field = window_.RoutePage().Inputs().CurrentField();
    landmarks_->ChangeLmlistEnable(field == TRouteField::Board || field == TRouteField::Leave);
}

void TStationPanel::ApplyStationSet(const TStationSetRow& set) {
    if (window_.ActivePage() != TPageKind::Transfer)
        return;
    TRoutePage& page = window_.RoutePage();
    TRouteQuery query = page.Query();
    query.Board = {.Code = set.Set.Board};
    query.Leave = {.Code = set.Set.Leave};
    for (int via = 0; via < kMaxVias; ++via)
        query.Vias[via] = {.Name = set.ViaNames.value(via)};
    page.ApplyQuery(query);
    page.Inputs().SearchButton().setFocus(Qt::OtherFocusReason);
}

void TStationPanel::EditRegisteredStation(const QString& stationName) {
    if (!stationReg_)
        stationReg_ = new TStationRegForm(context_.Stations, context_.Clock, &window_);
    if (stationName.isEmpty())
        stationReg_->OpenNew();
    else
        stationReg_->OpenEntry(stationName);
    stationReg_->exec();
}

void TStationPanel::EditStationSets() {
    if (!stationSets_)
        stationSets_ = new TStationForm(context_.Stations, context_.Clock, context_.Folders, &window_);
    stationSets_->SetDate(window_.RoutePage().Query().Date.toString("yyyyMMdd"));
    if (stationSets_->exec() == QDialog::Accepted && stationSets_->Chosen())
        ApplyStationSet(*stationSets_->Chosen());
}

void TStationPanel::EditLandmarks() {
    if (!landmarkForm_) {
        auto* map = new TLandmarkMap(context_.Folders, context_.Session, context_.Clock);
        auto* editor = new TfrmLandmark(context_.Stations, context_.Folders, context_.Clock, map, &window_);
        editor->OpenHelp = [this](const QString& page) { window_.OpenProductPage(page); };
        landmarkForm_ = new TLmListForm(context_.Stations, *editor, &window_);
        landmarkForm_->OpenHelp = editor->OpenHelp;
    }
    landmarkForm_->SetDate(context_.Session.CurrentDate());
    landmarkForm_->exec();
    landmarks_->FillLandmarkGrid();
}

void TStationPanel::RegisterPassSection() {
    if (!pass_)
        pass_ = new TPassForm(context_.Stations.Database(), &window_);
    const TRouteSession& session = window_.RoutePage().Session();
    pass_->SetRoute(session.HasResult() ? MakePassOffer(session.Document(), session.RouteIndex()) : std::nullopt);
    pass_->exec();
}

void TStationPanel::CheckPassSection() {
    if (!passCheck_)
        passCheck_ = new TPassCheckForm(context_.Stations.Database(), &window_);
    passCheck_->exec();
}

void TStationPanel::SearchByAddress() {
    if (!palette_) {
        palette_ = new TSearchPalletForm(context_.Stations, &window_);
        palette_->StartMapProgram = [] { return StartInvMap("9 1 0"); };
        palette_->OpenHelp = [this](const QString& page) { window_.OpenProductPage(page); };
    }
    const TPageKind page = window_.ActivePage();
    if (page != TPageKind::Transfer && page != TPageKind::Timetable)
        return;
    std::optional<int> range = RangeIndexOfKm(context_.Settings.Get().DfRange);
    if (!range)
        context_.Settings.Update([](TSettings& settings) { settings.DfRange = 3; });
    palette_->Prepare(page == TPageKind::Transfer, range.value_or(1), context_.Settings.Get().LocationData);
    const int result = palette_->exec();
    // The palette shows only its address page.
    TellWriteFailure(WriteSettings(context_.Folders, {{"SearchPalletPageID", "1"}}));
    if (result != QDialog::Accepted)
        return;
    const QString code = context_.Stations.GetStationCode(palette_->ChosenStation());
    if (page == TPageKind::Timetable)
        return window_.TimetablePage().TakeStation(code, TStationSlot::Current);
    window_.RoutePage().TakeStation(
        code, TStationSlot(static_cast<int>(TStationSlot::Board) + static_cast<int>(palette_->Target())));
}

} // namespace norvel
