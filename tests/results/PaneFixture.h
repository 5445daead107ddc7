#pragma once

#include "Routes.h"
#include "foundation/settings/SettingsStore.h"
#include "results/ui/ResultPane.h"
#include "results/ui/RouteCanvas.h"
#include "results/ui/SideBar.h"
#include "server/requests/Tenki.h"
#include "server/run/OnlineMode.h"
#include "support/Testing.h"
#include "support/controls/Dialogs.h"
#include "support/http/HttpStub.h"
#include "support/replies/SavedReplies.h"
#include "support/stations/StationFixture.h"

#include <QAbstractButton>

namespace norvel {

/// A shown result pane over real tables and pictures, with a stub for the weather server.
class TPaneFixture : public testing::Test, public TResultHost {
protected:
    TPaneFixture() {
        pane_.resize(760, 520);
        pane_.show();
    }

    QDate PickerDate() const override { return {2009, 6, 1}; }
    bool AddAvoidedLines(const QStringList& codes) override {
        avoided_ = codes;
        return hasRoomToAvoid_;
    }

    void Show(TTrainDoc document, int route = 0, bool passMode = false) {
        document_ = std::move(document);
        ASSERT_TRUE(pane_.BuildResultPane(document_, route, passMode));
    }

    template <class TWidget = QAbstractButton>
    TWidget& Child(const QString& name) {
        return Require(pane_.findChild<TWidget*>(name));
    }

    void Click(const QString& name) { QTest::mouseClick(&Child(name), Qt::LeftButton); }
    void ClickAt(const QPoint& point) {
        QTest::mouseClick(&Child<TRouteCanvas>("pnlTPain"), Qt::LeftButton, {}, point);
    }
    void ClickRow(int row) { ClickAt(pane_.RouteLayout().Rows.at(row).Bounds.center()); }

    /// The painted items with that text or picture name.
    QList<TPaneItem> Items(const QString& text) const {
        QList<TPaneItem> found;
        for (const TPaneItem& item : pane_.RouteLayout().Items) {
            if (item.Text == text)
                found << item;
        }
        return found;
    }
    TPaneItem Item(const QString& text) const {
        EXPECT_EQ(Items(text).size(), 1) << text.toStdString();
        return Items(text).value(0);
    }

    static TFolders Installed(const TSandbox& sandbox) {
        QFile::link(SuiteFolder() + "/bmp", sandbox.Folders().InProgram("bmp"));
        QFile::link(SuiteFolder() + "/RailKindData.txt", sandbox.Folders().InProgram("RailKindData.txt"));
        return sandbox.Folders();
    }

    TSandbox sandbox_;
    TStationFixture stations_;
    THttpStub server_;
    TSettingsStore settings_{Installed(sandbox_)};
    std::unique_ptr<TServerSession> session_ = server_.MakeSession(sandbox_.Folders());
    TOnlineMode online_;
    TForecastLoader destinationForecast_{*session_};
    TRecordingOpener opener_;
    TMessageRecorder messages_;
    QStringList avoided_;
    bool hasRoomToAvoid_ = true;
    TTrainDoc document_;
    TResultPane pane_{{stations_.Data(), settings_, *session_, online_, destinationForecast_, opener_, *this}};
};

} // namespace norvel
