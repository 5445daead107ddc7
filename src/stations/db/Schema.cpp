#include "stations/db/Schema.h"

#include "platform/Error.h"

namespace norvel {
namespace {

const char* SqlTypeOf(TColumnType type) {
    return type == TColumnType::Integer ? "INTEGER" : type == TColumnType::Currency ? "REAL" : "TEXT";
}

} // namespace

QStringList TTableSchema::ColumnNames() const {
    QStringList names;
    for (const TColumnSchema& column : Columns)
        names << Prefix + "_COL" + column.Suffix;
    return names;
}

QString TTableSchema::CreateTableSql() const {
    QStringList definitions = ColumnNames();
    auto definition = definitions.begin();
    for (const TColumnSchema& column : Columns)
        *definition++ += QString(" ") + SqlTypeOf(column.Type) + (column.Required ? " NOT NULL" : "");
    return QString("CREATE TABLE %1 (%2) STRICT").arg(Name, definitions.join(", "));
}

QStringList TTableSchema::CreateIndexSql() const {
    QStringList statements;
    for (const TIndexSchema& index : Indexes)
        statements << QString("CREATE %1INDEX %2 ON %3 (%4)")
                          .arg(index.Unique ? "UNIQUE " : "", index.Name, Name, index.Columns);
    return statements;
}

const TTableSchema& SchemaOf(const QString& table) {
    for (const TTableSchema& schema : IsUserTable(table) ? UserTableSchemas() : ShippedTableSchemas())
        if (schema.Name == table)
            return schema;
    throw TError("テーブル " + table + " は定義されていません。");
}

} // namespace norvel
