#include "results/ui/GuideForm.h"

#include "controls/Pictures.h"
#include "controls/Theme.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace norvel {
namespace {

constexpr int kSmallSize = 10;
constexpr QColor kTeal(0, 128, 128);
constexpr QColor kNavy(0, 0, 128);

/// An icon of a means of transport with its name.
struct TMeans {
    const char* Picture;
    const char* Name;
    const char* Note;
};

constexpr int kMeansPerColumn = 5;
constexpr TMeans kMeans[] = {
    {"senro.bmp", "ＪＲ線", ""},
    {"sky.bmp", "空路", ""},
    {"bus.bmp", "バス", ""},
    {"walk.bmp", "徒歩", ""},
    {"etc.bmp", "その他", "(私鉄・地下鉄含む)"},
    {"lm_bike.bmp", "自転車", "(ランドマークのみ)"},
    {"lm_car.bmp", "自動車", "(ランドマークのみ)"},
    {"lm_taxi.bmp", "タクシー", "(ランドマークのみ)"},
};

QLabel* NewText(const QString& text, const QColor& color = Qt::black, const QFont& font = UiFont(), int indent = 0) {
    QLabel* label = NewPlainLabel(text);
    label->setFont(font);
    label->setIndent(indent);
    SetTextColor(label, color);
    return label;
}

QLabel* NewHeading(const QString& text) {
    return NewText(text, kTeal, UiFont(12, true));
}

QLabel* NewPicture(const QString& name, QWidget* parent = nullptr) {
    auto* label = new QLabel(parent);
    label->setPixmap(LoadPicture(name));
    return label;
}

/// The route line, with a name beside each of its station symbols.
QWidget* CreateStationSymbols() {
    auto* panel = new QWidget;
    panel->setFixedSize(110, 202);
    NewPicture("guide_route.bmp", panel)->setGeometry(0, 0, 30, 202);
    const auto addName = [panel](const QString& text, int centre, const QFont& font = UiFont()) {
        QLabel* label = NewText(text, Qt::black, font);
        label->setParent(panel);
        label->setGeometry(24, centre - 8, 86, 16);
    };
    addName("出発駅", 17);
    addName("乗り換え駅", 74);
    addName("乗り換えなし", 130);
    addName("(乗り入れ駅)", 144, UiFont(kSmallSize));
    addName("到着駅", 191);
    return panel;
}

QLayout* CreateMeans() {
    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 6, 0, 0);
    grid->setSpacing(7);
    for (int index = 0; index < std::ssize(kMeans); ++index) {
        const TMeans& means = kMeans[index];
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(NewText(means.Name));
        if (*means.Note)
            texts->addWidget(NewText(means.Note, Qt::black, UiFont(kSmallSize)));
        const int column = index / kMeansPerColumn * 2;
        grid->addWidget(NewPicture(means.Picture), index % kMeansPerColumn, column);
        grid->addLayout(texts, index % kMeansPerColumn, column + 1);
    }
    grid->setRowStretch(kMeansPerColumn, 1);
    return grid;
}

void AddNotes(QVBoxLayout& column) {
    const auto addNote = [&column](const QString& text, int indent = 7) {
        column.addWidget(NewText(text, kNavy, UiFont(), indent));
    };
    column.addWidget(NewHeading("発着時刻記号について"));
    addNote("無印：実際の発車時刻表に基づいた時刻です。");
    addNote("△印：主要駅の発車時刻表から標準所要時間");
    addNote("を使って推定した発着時刻です。", 38);
    addNote("??印：サポート外区間を表しています。");
    column.addWidget(NewText("??印の路線は実際に乗車地等で運行有無を含めご確認ください。", Qt::red, UiFont(11), 38));
    column.addSpacing(6);
    column.addWidget(NewHeading("特急料金について "));
    addNote("　寝台列車は基本的にＢ寝台相当（約6000円）を案内していますが、");
    addNote("利用する寝台施設により料金が異なりますので、");
    addNote("駅窓口で寝台券の料金をご確認の上お求めください。");
}

} // namespace

TGuideForm::TGuideForm(QWidget* parent) : QDialog(parent) {
    setObjectName("GuideForm");
    setWindowTitle("乗り換え結果の見方");
    setWindowFlag(Qt::WindowStaysOnTopHint);
    SetBackColor(this, Qt::white);

    auto* closeButton = new QPushButton("閉じる");
    closeButton->setObjectName("btnClose");
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    auto* top = new QHBoxLayout;
    top->addWidget(NewHeading("アイコン"), 1);
    top->addWidget(closeButton);

    auto* icons = new QHBoxLayout;
    icons->addSpacing(7);
    icons->addWidget(CreateStationSymbols());
    icons->addLayout(CreateMeans());
    icons->addStretch();

    auto* column = new QVBoxLayout(this);
    column->setSizeConstraint(QLayout::SetFixedSize);
    column->setSpacing(4);
    column->addLayout(top);
    column->addLayout(icons);
    column->addSpacing(6);
    AddNotes(*column);
}

} // namespace norvel
