#include "timetables/ui/TimetableBrowser.h"

#include "controls/html/HtmlView.h"
#include "foundation/settings/SettingsStore.h"
#include "platform/Error.h"
#include "results/html/ErrorHtmlCreate.h"
#include "timetables/ui/Named.h"

namespace norvel {
namespace {

constexpr int kLegendMinHeight = 27;
constexpr int kLegendHeight = 46;
constexpr int kLegendMaxHeight = 150;

} // namespace

TTimetableBrowser::TTimetableBrowser(TSettingsStore& settings, const QString& pageName, const QString& legendName,
                                     QWidget* parent)
    // Made inside the splitter in the order they stand, which is the order that Tab takes.
    : QSplitter(Qt::Vertical, parent), settings_(settings),
      page_(Named(new THtmlView(settings.Folders(), this), pageName)),
      legend_(Named(new THtmlView(settings.Folders(), this), legendName)) {
    setChildrenCollapsible(false);
    addWidget(page_);
    addWidget(legend_);
    legend_->setMinimumHeight(kLegendMinHeight);
    legend_->setMaximumHeight(kLegendMaxHeight);
    setStretchFactor(0, 1);
    setSizes({kLegendMaxHeight, kLegendHeight});
    connect(&settings, &TSettingsStore::Changed, this, [this](const TSettings& now, const TSettings& before) {
        if (now.PainSize != before.PainSize && !page_->PagePath().isEmpty())
            Load(page_->PagePath(), legend_->PagePath());
    });
}

void TTimetableBrowser::ShowTimetable(const TTimetableSource& source, const QString& pagePath,
                                      const QString& legendPath) {
    legend_->setVisible(!legendPath.isEmpty());
    if (MakeViewPages(settings_.Folders(), source, pagePath, legendPath))
        Load(pagePath, legendPath);
    else
        ShowBlank();
}

void TTimetableBrowser::ShowNoServicePage(TDayKind day, const QString& pagePath) {
    try {
        CreateNoServiceHtml(day, pagePath);
        Load(pagePath, {});
    } catch (const TError&) {
        ShowBlank();
    }
}

void TTimetableBrowser::ShowBlank() {
    page_->ShowBlankBrowserPage();
    legend_->ShowBlankBrowserPage();
}

void TTimetableBrowser::Load(const QString& pagePath, const QString& legendPath) {
    WriteFontSizeCss(settings_.Folders(), settings_.Get().PainSize);
    page_->LoadFile(pagePath);
    legend_->LoadFile(legendPath);
}

} // namespace norvel
