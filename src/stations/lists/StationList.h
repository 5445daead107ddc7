#pragma once

#include <QHash>
#include <QList>
#include <QString>

namespace norvel {

/// One station as the lists hold it. Several readings or other names are separated by ";".
struct TStationEntry {
    QString Code;
    QString Name;
    QString Readings;
    QString Aliases = {};

    bool operator==(const TStationEntry&) const = default;
};

/// The key under which a typed name finds a stored one: letter case and input-method variants do not count.
QString NameKey(const QString& name);

/// The stations in table order, with lookups by name and code. Each gives "" when nothing is found.
class TStationLists {
public:
    TStationLists() = default;
    explicit TStationLists(QList<TStationEntry> entries);

    const QList<TStationEntry>& Entries() const { return entries_; }

    QString GetStationCode(const QString& name) const;
    /// The same, but a name of blanks alone is not looked up.
    QString FindStationCode(const QString& name) const;
    QString GetStationName(const QString& code) const;
    /// The station's first reading.
    QString GetStationReading(const QString& name) const;

private:
    QList<TStationEntry> entries_;
    QHash<QString, qsizetype> byCode_;
    QHash<QString, qsizetype> byName_;
};

} // namespace norvel
