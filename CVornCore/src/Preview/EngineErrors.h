#pragma once
// The error records the preview engine makes itself, and the codes it uses.
// Codes and domain are those of the SQL layer (error.<category>.<detail>,
// domain "CVornCore"), so the core branches on one vocabulary.

#include "CVornCore/CError.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cvorn::previewerror {

inline constexpr std::string_view domain = "CVornCore";

inline constexpr std::string_view taskCancelled = "error.task.cancelled";
inline constexpr std::string_view fileNotFound = "error.file.not_found";
inline constexpr std::string_view fileUnreadable = "error.file.unreadable";
inline constexpr std::string_view schemaFetchFailed = "error.schema.fetch_failed";
inline constexpr std::string_view materializationFailed = "error.materialization.failed";
inline constexpr std::string_view arrowFailed = "error.arrow.conversion_failed";
inline constexpr std::string_view queryFailed = "error.query.failed";
inline constexpr std::string_view remoteTableMissing = "error.connection.remote_table_missing";
inline constexpr std::string_view internalError = "error.internal.failed";

inline CError make(std::string_view code, std::string message,
    std::vector<std::pair<std::string, std::string>> details = {})
{
    CError error;
    error.code = std::string(code);
    error.domain = std::string(domain);
    error.message = std::move(message);
    for (auto& [key, value] : details) {
        error.detailKeys.push_back(std::move(key));
        error.detailValues.push_back(std::move(value));
    }
    return error;
}

inline CError cancelled() { return make(taskCancelled, "The task was cancelled."); }

} // namespace cvorn::previewerror
