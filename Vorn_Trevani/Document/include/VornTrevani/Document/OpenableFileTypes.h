#pragma once
// What a file is to the application, decided in one place for opening,
// drops, imports and file search.
//
// Types are media-type names. The two types of our own are declared by the
// application's shared-mime-info entry; the data types are the registered or
// customary names. Conformance follows the shared-mime-info database (a type
// conforms to itself and to every type it inherits from); a name the database
// does not know conforms only to itself.
//
// Classification reads the path and, when given, the file system's type for
// it; never the file's content.

#include <QString>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vorn {

enum class OpenableFileKind {
    project,
    connectionFile,
    dataFile,
    excel,
    unsupported,
};

namespace fileTypes {
// Project files ("com.vorn-trevani.vornproj"); the only type a save dialog offers.
inline const QString vornProject = QStringLiteral("application/x-vorn-trevani-vornproj");
// Connection files ("com.vorn-trevani.connect"); they never hold a project.
inline const QString vornConnection = QStringLiteral("application/x-vorn-trevani-connect");
inline const QString parquet = QStringLiteral("application/vnd.apache.parquet");
inline const QString jsonl = QStringLiteral("application/jsonl");
inline const QString xlsx = QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet");
inline const QString csv = QStringLiteral("text/csv");
inline const QString tsv = QStringLiteral("text/tab-separated-values");
inline const QString arrow = QStringLiteral("application/vnd.apache.arrow.file");
inline const QString feather = QStringLiteral("application/x-feather");
// The uniform type identifiers of our own two types, as other programs see them.
inline constexpr const char* vornProjectIdentifier = "com.vorn-trevani.vornproj";
inline constexpr const char* vornConnectionIdentifier = "com.vorn-trevani.connect";
} // namespace fileTypes

// parquet, jsonl, xlsx, csv, tsv, arrow, feather — in this order.
[[nodiscard]] const std::vector<QString>& supportedDataFileTypes();
// "parquet", "jsonl", "xlsx", "xlsm", "csv", "tsv", "arrow", "arrows", "feather"
[[nodiscard]] const std::set<std::string>& supportedDataFileExtensions();
// The data extensions plus "vornproj" and "pq".
[[nodiscard]] const std::set<std::string>& openableFileExtensions();

// Whether `type` is `target` or inherits from it.
[[nodiscard]] bool typeConformsTo(const QString& type, const QString& target);

// Classifies by the lower-cased extension and the given file type (none when
// the file system could not tell); a workbook is what isXlsxWorkbookName
// says (".xlsx" or ".xlsm" in any letter case), the rule the engine lists
// sheets by. Never fails.
[[nodiscard]] OpenableFileKind openableFileKind(const QString& path, const std::optional<QString>& type);
// The same with the type the shared-mime-info database assigns to the file's
// name (no content is read); an unknown name gives no type.
[[nodiscard]] OpenableFileKind openableFileKind(const QString& path);

} // namespace vorn
