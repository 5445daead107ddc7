#include "pictures/PictureTable.h"

#include "platform/Error.h"

#include <QRegularExpression>
#include <QSet>

namespace norvel {
namespace {

constexpr int kRowFields = 3;
constexpr int kMaxStyleDepth = 16;

QStringList SplitFields(const QString& line) {
    static const QRegularExpression kField(R"x("([^"]*)"|([^ \t]+))x");
    QStringList fields;
    for (const auto& match : kField.globalMatch(line))
        fields.append(match.captured(1) + match.captured(2));
    return fields;
}

/// "a,b,c", or "1..9".
QStringList Choices(const QString& list) {
    const QStringList bounds = list.split("..");
    if (bounds.size() != 2)
        return list.split(',');
    QStringList numbers;
    for (int n = bounds[0].toInt(); n <= bounds[1].toInt(); ++n)
        numbers.append(QString::number(n));
    return numbers;
}

QSize ParseSize(const QString& text) {
    const QSize size(text.section('x', 0, 0).toInt(), text.section('x', 1).toInt());
    if (size.isEmpty())
        throw TError("bad size " + text);
    return size;
}

} // namespace

void TPictureTable::Add(const QString& text) {
    QList<TLayer>* open = nullptr;
    for (const QString& line : text.split('\n')) {
        const QStringList fields = SplitFields(line);
        if (fields.isEmpty() || fields[0].startsWith('#'))
            continue;
        if (line[0] == ' ' || line[0] == '\t') {
            if (!open)
                throw TError("a layer outside any row or style: " + line);
            open->append(fields);
        } else if (fields[0] == "colour" && fields.size() > 2) {
            if (colors_.contains(fields[1]))
                throw TError("a second colour " + fields[1]);
            colors_.insert(fields[1], fields.mid(2));
            open = nullptr;
        } else if (fields[0] == "style" && fields.size() == 2) {
            if (styles_.contains(fields[1]))
                throw TError("a second style " + fields[1]);
            open = &styles_[fields[1]];
        } else if (fields.size() >= kRowFields) {
            rows_.append({fields, {}});
            open = &rows_.last().Layers;
            if (fields.size() > kRowFields)
                open->append(QStringList{"use"} + fields.mid(kRowFields));
        } else {
            throw TError("an incomplete line: " + line);
        }
    }
}

std::vector<TPicture> TPictureTable::Pictures() const {
    std::vector<TPicture> pictures;
    for (const TRow& row : rows_)
        ExpandRow(row, row.Fields[0], {}, 0, pictures);
    QSet<QString> files;
    for (const TPicture& picture : pictures) {
        if (files.contains(picture.File.toLower()))
            throw TError("a second row for " + picture.File);
        files.insert(picture.File.toLower());
    }
    return pictures;
}

QString TPictureTable::ColorText(const QString& name, int state) const {
    const QStringList values = colors_.value(name, {name});
    return values.value(state, values.first());
}

void TPictureTable::ExpandRow(const TRow& row, const QString& file, TVariables variables, int state,
                              std::vector<TPicture>& pictures) const {
    static const QRegularExpression kGroup(R"([{[]([^]}]*)[]}])");
    const auto group = kGroup.match(file);
    if (!group.hasMatch()) {
        pictures.push_back(
            {file, ParseSize(row.Fields[1]), row.Fields[2], state, ExpandLayers(row.Layers, variables, 0)});
        return;
    }
    const bool isStateGroup = group.captured().startsWith('[');
    const QChar variable(static_cast<char16_t>('a' + variables.size()));
    for (int index = 0; const QString& choice : Choices(group.captured(1))) {
        if (!isStateGroup)
            variables[variable] = choice;
        const QString name = file.left(group.capturedStart()) + choice + file.mid(group.capturedEnd());
        ExpandRow(row, name, variables, isStateGroup ? index++ : state, pictures);
    }
}

QList<TLayer> TPictureTable::ExpandLayers(const QList<TLayer>& layers, const TVariables& variables, int depth) const {
    QList<TLayer> expanded;
    for (TLayer layer : layers) {
        for (const auto [name, value] : variables.asKeyValueRange())
            layer.replaceInStrings(QString('$') + name, value);
        if (layer[0] != "use") {
            expanded.append(layer);
            continue;
        }
        if (!styles_.contains(layer.value(1)))
            throw TError("no style " + layer.value(1));
        if (depth > kMaxStyleDepth)
            throw TError("style " + layer[1] + " uses itself");
        TVariables arguments;
        for (int n = 2; n < layer.size(); ++n)
            arguments.insert(QChar('0' + n - 1), layer[n]);
        expanded += ExpandLayers(styles_[layer[1]], arguments, depth + 1);
    }
    return expanded;
}

} // namespace norvel
