#include "stations/ui/AirportForms.h"
#include "support/Sandbox.h"
#include "support/Testing.h"

#include <QPushButton>
#include <QTableWidget>

namespace norvel {
namespace {

TEST(AirportForms, OnlyWebLinksOfTheFeedAreOpened) {
    const TSandbox sandbox;
    const struct {
        const char* Link;
        QStringList Opened;
    } cases[] = {
        {"http://example.jp/access?a=<b>", {"http://example.jp/access?a=&lt;b&gt;"}},
        {"https://example.jp/bus", {"https://example.jp/bus"}},
        {"file:///etc/passwd", {}},
        {"/usr/bin/xterm", {}},
        {"", {}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.Link);
        TfrmAirLink form(sandbox.Folders());
        QStringList opened;
        form.OpenWebAddress = [&opened](const QString& address) { opened << address; };
        form.ShowLinkList({{"空港へのアクセス", each.Link}});
        form.findChild<QPushButton*>("BtnSelect")->click();
        EXPECT_EQ(opened, each.Opened);
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }
}

TEST(AirportForms, AnAirportIsChosenFromTheListAndTheSizeIsKept) {
    const TSandbox sandbox;
    {
        TAirStationSelectForm form(sandbox.Folders());
        form.ShowAirportList({}, {});
        EXPECT_FALSE(form.findChild<QPushButton*>("BtnSelect")->isEnabled());
        form.ShowAirportList({"羽田", "成田"}, {"HND", "NRT"});
        form.findChild<QTableWidget*>("AirStationSelectSGrid")->selectRow(1);
        form.findChild<QPushButton*>("BtnSelect")->click();
        EXPECT_EQ(form.ChosenAirportCode(), "NRT");
        form.ShowAirportList({"羽田"}, {"HND"});
        form.resize(300, 240);
        form.findChild<QPushButton*>("btnClose")->click();
        EXPECT_EQ(form.ChosenAirportCode(), "");
    }
    const TAirStationSelectForm again(sandbox.Folders());
    EXPECT_EQ(again.size(), QSize(300, 240));
}

} // namespace
} // namespace norvel
