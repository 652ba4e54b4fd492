#pragma once
// What a document asks its window to show as a modal sheet: one request
// object whose type says which sheet, and whose fields carry what the sheet
// needs (which frame, which columns, which values), so that a sheet is built
// from its request alone. Every request has a new UUID.
//
// A feature declares the request types of its sheets next to its own code
// (ColumnOps: sort by, group by, split column, …; Import; Export), deriving
// from SheetRequest; the document core holds only the base and the two
// requests the document raises itself: the one-button alert and the error
// alert. Requests are posted through DocumentSheetsManager and shared, never
// changed, once posted (SheetRequestPtr).

#include <VornCore/Foundation/Uuid.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace vorn {

struct SheetRequest {
    SheetRequest() = default;
    SheetRequest(const SheetRequest&) = default;
    SheetRequest(SheetRequest&&) = default;
    SheetRequest& operator=(const SheetRequest&) = default;
    SheetRequest& operator=(SheetRequest&&) = default;
    virtual ~SheetRequest() = default;

    // Whether an open request of this type keeps the export commands from
    // opening another sheet (DocumentSheetsManager::isPresentingSheet); the
    // import and export file panels' requests do not.
    [[nodiscard]] virtual bool countsAsOpenSheet() const { return true; }

    Uuid id = Uuid::random();
};

using SheetRequestPtr = std::shared_ptr<const SheetRequest>;

enum class ErrorSource { computeFrame, computeFilters, computeCustomColumn, exportToFile };

// The error sheet's request. The error is carried as its four user-visible
// parts (code, domain, message, details: the values its translated text fills
// in) so that the request does not depend on where the error came from.
struct SheetErrorItem final : SheetRequest {
    struct Error {
        std::string code;
        std::string domain;
        std::string message;
        std::map<std::string, std::string> details;
    };
    Uuid dataFrameId;
    Error error;
    ErrorSource source = ErrorSource::computeFrame;
    std::function<void()> retry; // empty: no retry offered
};

// A one-button alert: its title, and its message when it has one.
struct SheetAlertItem final : SheetRequest {
    SheetAlertItem() = default;
    explicit SheetAlertItem(std::string title, std::optional<std::string> message = std::nullopt)
        : title(std::move(title))
        , message(std::move(message))
    {
    }

    std::string title;
    std::optional<std::string> message;
};

} // namespace vorn
