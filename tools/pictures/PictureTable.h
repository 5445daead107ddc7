#pragma once

#include <QHash>
#include <QSize>
#include <QStringList>

#include <vector>

namespace norvel {

/// One drawing command with its arguments.
using TLayer = QStringList;

/// One file to be drawn.
struct TPicture {
    QString File;
    QSize Size;
    QString Ground;
    int State = 0; ///< 0 normal, 1 pressed, 2 disabled
    QList<TLayer> Layers;
};

/// The tables of resources/pictures/, whose format is told at the top of common.txt. Faults raise TError.
class TPictureTable {
public:
    /// Tables share their colours and styles, in whatever order they are added.
    void Add(const QString& text);

    /// Every file of every row, with styles and variables replaced.
    std::vector<TPicture> Pictures() const;

    /// What a colour name stands for in a state; any other text comes back unchanged.
    QString ColorText(const QString& name, int state) const;

private:
    using TVariables = QHash<QChar, QString>;
    struct TRow {
        QStringList Fields;
        QList<TLayer> Layers;
    };

    void ExpandRow(const TRow& row, const QString& file, TVariables variables, int state,
                   std::vector<TPicture>& pictures) const;
    QList<TLayer> ExpandLayers(const QList<TLayer>& layers, const TVariables& variables, int depth) const;

    QHash<QString, QStringList> colors_;
    QHash<QString, QList<TLayer>> styles_;
    QList<TRow> rows_;
};

} // namespace norvel
