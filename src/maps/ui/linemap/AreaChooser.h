#pragma once

#include "foundation/collections/ClassHashTables.h"

#include <QLabel>

namespace norvel {

class TRgnBtn;

/// The little map of Japan, with one button in the shape of each area.
class TAreaChooser : public QLabel {
    Q_OBJECT
public:
    explicit TAreaChooser(QWidget* parent = nullptr);

    /// Makes the buttons, named "area_" and the area's value. Those whose key is not `available` are disabled.
    void BuildAreaButtons(const TStrHashTable& areas, const QStringList& available);
    void SelectAreaButton(const QString& key);

signals:
    void AreaClicked(const QString& key);

private:
    struct TAreaRgn {
        QString Key;
        QString AreaValue;
        TRgnBtn* Button;
    };

    std::vector<TAreaRgn> areas_;
    QString selectedKey_;
};

} // namespace norvel
