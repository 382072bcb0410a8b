#pragma once
// Result tables read straight from SQLite into the wire's dataset, column
// by column, for the lists an operation sends whole (product lists, the
// cart). The columns and values are exactly those of selectTable followed
// by toDataSet: integers as Integer, amounts as Float, texts as String or
// Memo (a missing text is ""), dates as day numbers (a missing or unreadable
// date is a null cell). On SQLite the common cells skip QVariant and UTF-16
// altogether: texts go from SQLite's UTF-8 into the dataset's UTF-8 as they
// are. Other engines go through the driver's values.
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>
#include <memory>

#include "dataset.h"
#include "store/sqlconnection.h"

namespace vlm::server {

// The wire's column type of a table column.
FieldType fieldType(ColumnType t);

// One cell of a table column: `v` as coerce() makes it for the column.
void appendTableValue(DataSetFiller& fill, int column, ColumnType type, const QVariant& v);

// "SELECT expr AS "NAME", ... " + tail with the values bound as Sql binds
// them (a null text as ""), into a new dataset whose current row is the first.
std::unique_ptr<DataSet> selectDataSet(const QSqlDatabase& db, const QList<Col>& cols,
                                       const QString& tail, const QVariantList& binds = {});

}  // namespace vlm::server
