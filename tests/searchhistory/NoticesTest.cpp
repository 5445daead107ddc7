#include "foundation/reply/CgiData.h"
#include "server/ui/SysInfo.h"
#include "stations/queries/NoticeLog.h"
#include "support/Testing.h"
#include "support/controls/Dialogs.h"
#include "support/stations/StationFixture.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace norvel {
namespace {

class NoticesTest : public testing::Test {
protected:
    void Log(const QString& id, const QString& date, const QString& button, const QString& url) const {
        TCgiData header{.Date = date, .Time = "120000", .MsgId = id, .Button = button, .Url = url};
        header.Body = {"見出し" + id, "本文" + id};
        ASSERT_TRUE(LogServerNotice(fixture_.Database(), header, "20260610"));
    }
    QString ReadMark(const QString& id) const {
        return fixture_.Database().FirstRow("SELECT L60_COL6 FROM L6000000 WHERE L60_COL1 = ?", {id}).Text(0);
    }
    std::unique_ptr<TSysInfoForm> Open() {
        return std::make_unique<TSysInfoForm>(fixture_.Database(), opener_, QDate(2026, 6, 10), "?oem=a&media=b",
                                              [this] { ++read_; });
    }

    TStationFixture fixture_;
    TRecordingOpener opener_;
    int read_ = 0;
};

TEST_F(NoticesTest, AnEmptyLogSaysSo) {
    const auto form = Open();
    auto* list = form->findChild<QListWidget*>("HeadlineListBox");
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text(), "おしらせはありません。");
    EXPECT_TRUE(form->findChild<QPushButton*>("SysInfoButton")->isHidden());
    EXPECT_EQ(read_, 0);
}

TEST_F(NoticesTest, ShowingANoticeMarksItReadAndOnlyARealLinkGetsTheButton) {
    Log("old", "20241231", "見る", "http://example.jp/a");
    Log("linked", "20250105", "詳しく", "http://example.jp/b");
    Log("plain", "20260601", "ボタン", "");
    Log("x' OR '1'='1", "20260301", "開く", "file:///etc/passwd"); // the id is the server's
    const auto form = Open();
    auto* list = form->findChild<QListWidget*>("HeadlineListBox");
    auto* button = form->findChild<QPushButton*>("SysInfoButton");
    ASSERT_EQ(list->count(), 3); // the one of two years ago is not listed
    EXPECT_EQ(list->item(0)->text(), "20260601   見出しplain");
    EXPECT_EQ(form->findChild<QPlainTextEdit*>("InfoMemo")->toPlainText(), "見出しplain\n本文plain");
    EXPECT_TRUE(button->isHidden());
    EXPECT_EQ(ReadMark("plain"), "1");
    EXPECT_EQ(ReadMark("linked"), "0");

    list->setCurrentRow(2);
    EXPECT_FALSE(button->isHidden());
    EXPECT_EQ(button->text(), "詳しく");
    EXPECT_EQ(form->Link(), "http://example.jp/b?oem=a&media=b");
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(opener_.Opened, QStringList{"http://example.jp/b?oem=a&media=b"});

    // Only a web address gets the button.
    list->setCurrentRow(1);
    EXPECT_EQ(form->findChild<QPlainTextEdit*>("InfoMemo")->toPlainText(), "見出しx' OR '1'='1\n本文x' OR '1'='1");
    EXPECT_TRUE(button->isHidden());
    EXPECT_TRUE(form->Link().isEmpty());
    EXPECT_EQ(ReadMark("old"), "0");
    EXPECT_EQ(read_, 3);
}

TEST_F(NoticesTest, ANoticeToldAsNewIsOneTheListShows) {
    const TCgiData whole{.Date = "20260601",
                         .Time = "120000",
                         .Info = "1",
                         .MsgId = "N",
                         .Button = "詳しく",
                         .Url = "http://example.jp/n",
                         .Body = {"運休のお知らせ", "本文"}};
    const std::pair<const char*, std::function<void(TCgiData&)>> parts[] = {
        {"nothing", [](TCgiData&) {}},
        {"DATE", [](TCgiData& header) { header.Date.clear(); }},
        {"TIME", [](TCgiData& header) { header.Time.clear(); }},
        {"INFO", [](TCgiData& header) { header.Info.clear(); }},
        {"BUTTON", [](TCgiData& header) { header.Button.clear(); }},
        {"URL", [](TCgiData& header) { header.Url.clear(); }},
        {"the first line", [](TCgiData& header) { header.Body.removeFirst(); }},
        {"the lines", [](TCgiData& header) { header.Body.clear(); }},
        {"the texts of the lines",
         [](TCgiData& header) {
             header.Body = {"", " "};
         }},
    };
    for (const auto& [part, remove] : parts) {
        fixture_.Database().RunSql("DELETE FROM L6000000");
        TCgiData header = whole;
        remove(header);
        const bool told = LogServerNotice(fixture_.Database(), header, "20260610");
        const auto form = Open();
        const QString line = form->findChild<QListWidget*>("HeadlineListBox")->item(0)->text();
        const QString text = form->findChild<QPlainTextEdit*>("InfoMemo")->toPlainText();
        // Either the notice is listed with its text, or the user is never told of it.
        EXPECT_EQ(told, line != "おしらせはありません。") << part;
        EXPECT_EQ(told, !text.trimmed().isEmpty()) << part;
        EXPECT_EQ(told, !header.Body.join("").remove(u' ').isEmpty()) << part;
    }
}

} // namespace
} // namespace norvel
