#pragma once

#include <QColor>
#include <QImage>
#include <QUrl>
#include <optional>

namespace norvel {

/// The symbol cell of a printed route: a picture over the bars of the arriving and the departing line.
struct TStationSymbol {
    QString Picture; ///< its address in the page
    QColor Upper;    // invalid for no bar
    QColor Lower;
    int BarWidth = 6;
    bool Stencil = false; ///< the picture covers the cell, and the upper colour shows through its holes

    /// The symbol as the address of a picture, and back.
    QString Address() const;
    static std::optional<TStationSymbol> FromAddress(const QUrl& url);

    QImage Draw(const QImage& picture) const;
};

} // namespace norvel
