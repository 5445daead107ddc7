#include "controls/Theme.h"

#include <QApplication>
#include <QLabel>
#include <QLibraryInfo>
#include <QTextDocument>
#include <QToolTip>
#include <QTranslator>

#include "controls/FlatStyle.h"
#include "controls/KeyboardReturn.h"
#include "controls/Pictures.h"
#include "controls/SectionTyping.h"
#include "controls/WindowPlaces.h"

namespace norvel {
namespace {

constexpr char kUiFamily[] = "BIZ UDPGothic";
constexpr char kFixedFamily[] = "BIZ UDGothic";
constexpr int kUiPointSize = 9;

QFont MakeFont(const char* family, int pixelSize, bool bold) {
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

QPalette SuitePalette() {
    QPalette palette(QColor(251, 252, 254), kWindowColor);
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::AlternateBase, kStripeColor);
    palette.setColor(QPalette::Highlight, kAccentColor);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, kDeepAccentColor);
    palette.setColor(QPalette::LinkVisited, kDeepAccentColor);
    palette.setColor(QPalette::Mid, kBorderColor);
    palette.setColor(QPalette::Dark, kBorderColor.darker(120));
    palette.setColor(QPalette::PlaceholderText, kDisabledTextColor);
    palette.setColor(QPalette::ToolTipBase, QColor(255, 253, 240));
    palette.setColor(QPalette::ToolTipText, kTextColor);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(role, kTextColor);
        palette.setColor(QPalette::Disabled, role, kDisabledTextColor);
    }
    palette.setColor(QPalette::Disabled, QPalette::Base, QColor(245, 247, 250));
    palette.setColor(QPalette::Disabled, QPalette::Button, QColor(241, 244, 248));
    palette.setColor(QPalette::Disabled, QPalette::Highlight, kBorderColor);
    return palette;
}

// Pages and templates name the fonts that a browser on any system would look for.
void SubstituteFonts() {
    for (const char* name : {"MS UI Gothic", "ＭＳ Ｐゴシック", "MS PGothic", "メイリオ", "Meiryo"})
        QFont::insertSubstitution(name, kUiFamily);
    for (const char* name : {"ＭＳ ゴシック", "MS Gothic"})
        QFont::insertSubstitution(name, kFixedFamily);
}

void InstallJapanese() {
    const QLocale japanese(QLocale::Japanese, QLocale::Japan);
    QLocale::setDefault(japanese);
    auto* translator = new QTranslator(qApp);
    if (translator->load("qtbase_ja", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
}

} // namespace

void ApplyTheme(const TFolders& folders) {
    SetPictureRoot(folders.Program);
    QApplication::setStyle(new TFlatStyle);
    QApplication::setPalette(SuitePalette());
    QToolTip::setPalette(SuitePalette());
    SubstituteFonts();
    QApplication::setFont(QFont(kUiFamily, kUiPointSize));
    QToolTip::setFont(QApplication::font());
    QApplication::setWindowIcon(LoadIcon("taskbar.ico"));
    InstallJapanese();
    ReturnKeyboardOnClose();
    TypeIntoEverySection();
    KeepWindowPlaces();
}

QFont UiFont(int pixelSize, bool bold) {
    return MakeFont(kUiFamily, pixelSize, bold);
}

QFont FixedFont(int pixelSize, bool bold) {
    return MakeFont(kFixedFamily, pixelSize, bold);
}

QLabel* NewPlainLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}

QString PlainToolTip(const QString& text) {
    return Qt::mightBeRichText(text) ? "<p style='white-space:pre'>" + text.toHtmlEscaped() + "</p>" : text;
}

void SetHint(QWidget* widget, const QString& hint) {
    widget->setToolTip(PlainToolTip(hint));
    widget->setAccessibleName(hint);
}

void SetBackColor(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(widget->backgroundRole(), color);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

void SetTextColor(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(QPalette::Active, role, color);
        palette.setColor(QPalette::Inactive, role, color);
    }
    widget->setPalette(palette);
}

} // namespace norvel
