#include "controls/html/HtmlPrinter.h"
#include "controls/html/HtmlView.h"
#include "platform/Files.h"
#include "support/controls/Dialogs.h"
#include "support/controls/SamplePages.h"

#include <QPrintPreviewDialog>
#include <QProcess>
#include <QScrollBar>
#include <QSignalSpy>

namespace norvel {
namespace {

class HtmlView : public testing::Test {
protected:
    HtmlView() { view.resize(500, 300); }

    QString Write(const QString& html) {
        const QString path = folders.InUserData("page.html");
        EXPECT_TRUE(WriteTextLines(path, {html}));
        return path;
    }

    void Show(const QString& html) {
        view.show();
        ASSERT_TRUE(view.LoadFile(Write(html)));
    }

    /// A point near the top left of the link that ends with `address`.
    QPoint LinkPosition(const QString& address) {
        for (int y = 0; y < view.viewport()->height(); y += 3)
            for (int x = 0; x < view.viewport()->width(); x += 3)
                if (view.anchorAt({x, y}).endsWith(address))
                    return {x + 2, y + 2};
        ADD_FAILURE() << "not in view: " << address.toStdString();
        return {};
    }

    bool ShowsColor(const QColor& color) {
        const QImage image = view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const auto* pixels = reinterpret_cast<const QRgb*>(image.constBits());
        return std::count(pixels, pixels + image.width() * image.height(), color.rgb()) > 0;
    }

    QStringList PrintedSheets(const QString& html) {
        EXPECT_TRUE(PrintPageToPdf(folders, Write(html), sandbox.Path("page.pdf")));
        QProcess reader;
        reader.start("pdftotext", {"-raw", sandbox.Path("page.pdf"), "-"});
        EXPECT_TRUE(reader.waitForFinished(-1));
        return QString::fromUtf8(reader.readAll()).remove('\n').split('\f', Qt::SkipEmptyParts);
    }

    TSandbox sandbox;
    const TFolders& folders = sandbox.Folders();
    THtmlView view{folders};
};

TEST_F(HtmlView, DeparturesFlowSideBySideAndWrap) {
    Show(SampleTimetablePage(2, 25));
    const QPoint first = LinkPosition("05_00"), second = LinkPosition("05_02"), last = LinkPosition("05_48");
    EXPECT_EQ(second.y(), first.y());
    EXPECT_GT(second.x(), first.x());
    EXPECT_GT(last.y(), first.y());
    EXPECT_GT(LinkPosition("06_00").y(), last.y());
    EXPECT_EQ(view.horizontalScrollBar()->maximum(), 0);
}

TEST_F(HtmlView, ReportsLinksWithoutFollowingThem) {
    Show("<a href=\"http://link.invalid/q?n=%93%8C%8B%9E&d=1\">東京</a>");
    QSignalSpy links(&view, &THtmlView::LinkClicked);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, LinkPosition("d=1"));
    ASSERT_EQ(links.size(), 1);
    EXPECT_EQ(links[0][0].toString(), "http://link.invalid/q?n=%93%8C%8B%9E&d=1");
    EXPECT_EQ(view.toPlainText().trimmed(), "東京");
    EXPECT_TRUE(sandbox.RecordedRuns("xdg-open").isEmpty());
}

TEST_F(HtmlView, OpensAtAnAnchorAlsoWhenShownLater) {
    ASSERT_TRUE(view.LoadFile(Write(SampleTimetablePage(20, 25)), "#15_00"));
    view.show();
    EXPECT_LT(LinkPosition("15_00").y(), 20);
    ASSERT_TRUE(view.LoadFile(view.PagePath(), "#20_00"));
    EXPECT_LT(LinkPosition("20_00").y(), 20);
    ASSERT_TRUE(view.LoadFile(view.PagePath()));
    EXPECT_EQ(view.verticalScrollBar()->value(), 0);
    EXPECT_FALSE(view.LoadFile(sandbox.Path("missing.html")));
    EXPECT_EQ(view.toPlainText(), "");
}

TEST_F(HtmlView, LoadsOnlyTheSuitesOwnFiles) {
    QImage red(20, 20, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString inside = folders.InProgram("red.png"), outside = folders.Program + "-other.png";
    ASSERT_TRUE(red.save(inside) && red.save(outside) && QFile::link(outside, folders.InUserData("link.png")));
    const std::pair<QString, bool> cases[] = {
        {"file:///" + inside, true},
        {inside, true},
        {"red.png", true},
        {"file:///" + outside, false},
        {outside, false},
        {"../suite-other.png", false},
        {"link.png", false},
        {"http://127.0.0.1" + inside, false},
        {"file://host" + inside, false},
    };
    for (const auto& [address, shown] : cases) {
        Show("<img src=\"" + address + "\">");
        EXPECT_EQ(ShowsColor(Qt::red), shown) << address.toStdString();
        Show("<table background=\"" + address + "\" width=\"90\"><tr><td>x</td></tr></table>");
        EXPECT_EQ(ShowsColor(Qt::red), shown) << address.toStdString();
    }
}

TEST_F(HtmlView, AppliesOnlyTheSuitesStyleSheets) {
    for (const QString& path : {folders.InProgram("Size.css"), sandbox.Path("Size.css")}) {
        ASSERT_TRUE(WriteTextLines(path, {"SPAN { font-size: 150% }"}));
        Show("<head><LINK rel=\"STYLESHEET\" type=\"TEXT/CSS\" href=\"" + path + "\"><style>@import url(" +
             sandbox.Path("Size.css") + ");</style></head><body><SPAN>運休</SPAN></body>");
        EXPECT_EQ(view.document()->find("運休").charFormat().font().pixelSize() == 18,
                  path.startsWith(folders.Program));
    }
}

TEST_F(HtmlView, DrawsTheLineBarsOfARouteEvenWithoutTheirPicture) {
    Show("<table><tr><td><div class=\"nori_kae_1\">\n"
         "<div class=\"nori_kae_2 nori_kae_COLOR\" style=\"border-color:#9ACD32;\"></div>\n"
         "<div class=\"nori_kae_3 nori_kae_COLOR\" style=\"border-color:#F15A22;\"></div>\n"
         "<div class=\"nori_kae_4\"><img src=\"file:///missing.gif\" alt=\"\"></div>\n</div></td></tr></table>");
    EXPECT_TRUE(ShowsColor("#9ACD32"));
    EXPECT_TRUE(ShowsColor("#F15A22"));
}

TEST_F(HtmlView, PrintsEveryDepartureAndKeepsEachHourOnOneSheet) {
    const QStringList sheets = PrintedSheets(SampleTimetablePage(20, 45));
    EXPECT_GT(sheets.size(), 1);
    EXPECT_EQ(sheets.join("").count("快速"), 900);
    for (const QString& sheet : sheets)
        EXPECT_EQ(sheet.count("快速"), 45 * sheet.count("時"));
}

TEST_F(HtmlView, PrintsPageBreaksAndShrinksAWidePage) {
    EXPECT_THAT(PrintedSheets("<div style=\"page-break-after: always;\">表紙</div>"
                              "<table width=\"1500\"><tr><td align=\"right\">右端</td></tr></table>"),
                testing::ElementsAre("表紙", "右端"));
    EXPECT_FALSE(PrintPageToPdf(folders, Write("x"), sandbox.Path("missing/page.pdf")));
}

TEST_F(HtmlView, PreviewOpensOnlyForAReadablePage) {
    TDialogDriver user([](QPrintPreviewDialog& preview) { preview.reject(); });
    EXPECT_FALSE(ShowPrintPreview(folders, sandbox.Path("missing.html")));
    EXPECT_TRUE(ShowPrintPreview(folders, Write("時刻表")));
    EXPECT_EQ(user.Count, 1);
}

} // namespace
} // namespace norvel
