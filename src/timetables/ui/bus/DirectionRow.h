#pragma once

#include <QLayout>

#include <array>
#include <memory>

class QComboBox;

namespace norvel {

/// The row of the bus timetable's direction list and day buttons. The list is as wide as its longest entry, up to its
/// maximum width, wherever the page is wide enough for that; where the day buttons would squeeze it, they go on to a
/// line of their own below it.
class TDirectionRow : public QLayout {
public:
    TDirectionRow(QWidget* label, QComboBox* list, QWidget* days);
    ~TDirectionRow() override;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;

    QSize sizeHint() const override;
    QSize minimumSize() const override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;

private:
    /// Where the three go within the width; the height that they take.
    struct TPlaces {
        QRect Label;
        QRect List;
        QRect Days;
        int Height = 0;
    };
    TPlaces Arrange(const QRect& rect) const;
    int ListLeastWidth() const;

    QWidget* label_;
    QComboBox* list_;
    QWidget* days_;
    std::array<std::unique_ptr<QLayoutItem>, 3> items_;
};

} // namespace norvel
