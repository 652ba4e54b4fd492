#pragma once
// The payloads with which a document requests its modal sheets. Each request
// carries what its sheet needs (which frame, which columns, which values), so
// a sheet is built from its request alone. Every request has a new UUID.

#include "VornTrevani/Document/IndexSet.h"

#include <VornCore/Foundation/Uuid.h>
#include <VornCore/Transforms/ValueRange.h>
#include <VornCore/Types/CastableType.h>
#include <VornCore/Values/AnyDatabaseValue.h>

#include <QPointF>
#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

// Whether a file sheet reads or writes the local disk or S3; none: no sheet.
enum class ImportExportToFileSheetState { none, local, s3 };

struct ImputeNullValuesItem {
    Uuid id = Uuid::random();
    Uuid dataFrameId;
    std::string columnName;
    CastableType columnType = CastableType::String();
};

struct SplitColumnItem {
    Uuid id = Uuid::random();
    Uuid frameId;
    std::string column;
};

struct InsertColumnsItem {
    Uuid id = Uuid::random();
    Uuid sourceFrameId;
    std::vector<std::string> sourceColumns;
    Uuid destinationFrameId;
    std::optional<long long> atPosition;
};

// Used for both union and join.
struct MergeFramesItem {
    Uuid id = Uuid::random();
    Uuid frameIdA;
    Uuid frameIdB;
};

struct GroupByItem {
    Uuid id = Uuid::random();
    Uuid frameId;
    std::vector<std::string> columns;
};

struct SortByItem {
    Uuid id = Uuid::random();
    Uuid frameId;
    std::vector<std::string> columns;
};

struct MergeValuesItem {
    Uuid id = Uuid::random();
    Uuid frameId;
    std::string columnName;
    CastableType columnType = CastableType::String();
    // The values to merge; an absent entry stands for NULL.
    std::optional<std::vector<OptionalDatabaseValue>> values;
    std::optional<ValueRange> valueRange;
    std::optional<IndexSet> indexSet;
};

enum class ImportTablesItemSource { Excel, Athena, BigQuery };

struct ImportTablesExcelData {
    QString path; // the workbook
    std::vector<std::string> sheets;
};

struct ImportTablesItem {
    Uuid id = Uuid::random();
    ImportTablesItemSource source = ImportTablesItemSource::Excel;
    std::optional<QPointF> location; // where imported frames go on the canvas
    std::vector<ImportTablesExcelData> excelItems;
};

// One column in the union and join sheets; equal by name, then type.
struct MergeFramesColumn {
    std::string name;
    CastableType castableType = CastableType::String();
    friend bool operator==(const MergeFramesColumn& a, const MergeFramesColumn& b)
    {
        return a.name == b.name && a.castableType == b.castableType;
    }
};

enum class ErrorSource { computeFrame, computeFilters, computeCustomColumn, exportToFile };

// The error sheet's request. The error is carried as its four user-visible
// parts (code, domain, message, details: the values its translated text fills
// in) so that the request does not depend on where the error came from.
struct SheetErrorItem {
    struct Error {
        std::string code;
        std::string domain;
        std::string message;
        std::map<std::string, std::string> details;
    };
    Uuid id = Uuid::random();
    Uuid dataFrameId;
    Error error;
    ErrorSource source = ErrorSource::computeFrame;
    std::function<void()> retry; // empty: no retry offered
};

struct SheetAlertItem {
    Uuid id = Uuid::random();
    std::string title;
    std::optional<std::string> message;
};

} // namespace vorn
