#include "stations/StationsTest.h"
#include "stations/ui/SearchPalletForm.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QListWidget>
#include <QPushButton>

namespace norvel {
namespace {

using testing::ElementsAre;
using PaletteTest = TStationsTest;

TEST_F(PaletteTest, APositionOnTheClipboardListsTheNearestStations) {
    constexpr char kNearSakuragicho[] = "ZENRIN,施設,\"事務所\",\"139,37,40.00\",\"35,27,6.00\"";
    QGuiApplication::clipboard()->setText(kNearSakuragicho);
    TSearchPalletForm palette(data_);
    palette.Prepare(true, 0, 1);
    palette.show();
    auto& list = *palette.findChild<QListWidget*>("NearestStationList");
    auto& set = *palette.findChild<QPushButton*>("btnSet");
    const auto items = [&list] {
        QStringList texts;
        for (int row = 0; row < list.count(); ++row)
            texts << list.item(row)->text();
        return texts;
    };
    // What the clipboard held when the palette opened is no choice of the user's.
    EXPECT_EQ(list.count(), 0);

    QGuiApplication::clipboard()->setText("E139°38′01.23″N35°27′06.06″");
    EXPECT_EQ(list.count(), 0);
    QGuiApplication::clipboard()->setText(kNearSakuragicho);
    ASSERT_THAT(items(), ElementsAre("桜木町"));
    EXPECT_TRUE(set.isEnabled());

    QGuiApplication::clipboard()->setText("ZENRIN,住所,\"沖\",\"129,0,0\",\"30,0,0\"");
    EXPECT_THAT(items(), ElementsAre("最寄駅が見つかりませんでした。", "範囲を変えて試してください。"));
    EXPECT_FALSE(set.isEnabled());

    QGuiApplication::clipboard()->setText(kNearSakuragicho);
    palette.findChild<QAbstractButton*>("BoardRdo")->click();
    set.click();
    EXPECT_EQ(palette.result(), QDialog::Accepted);
    EXPECT_EQ(palette.ChosenStation(), "桜木町");
    EXPECT_EQ(palette.Target(), TSearchPalletForm::TTarget::Board);
}

} // namespace
} // namespace norvel
