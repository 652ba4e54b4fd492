/*
 * Maps a source category to the request that opens its import sheet. Local files and S3 share one
 * request type with different states, and remote tables use another that carries the category.
 */
#include "VornTrevani/Import/ImportSheetRequests.h"

#include <memory>

namespace vorn {

bool ImportFileItem::countsAsOpenSheet() const
{
    return false;
}

// The switch has no default, which lets compilers warn when a new category is not handled here.
bool isRemoteTableCategory(SourceCategory category)
{
    switch (category) {
    case SourceCategory::awsAthena:
    case SourceCategory::googleBigQuery:
    case SourceCategory::clickhouse:
    case SourceCategory::motherduck:
    case SourceCategory::postgres: return true;
    case SourceCategory::local:
    case SourceCategory::awsS3:
    case SourceCategory::googleCloudStorage:
    case SourceCategory::snowflake: return false;
    }
    return false;
}

// Google Cloud Storage and Snowflake match no branch and give a null pointer, so callers must test
// the result.
SheetRequestPtr importRequestFor(SourceCategory category)
{
    if (category == SourceCategory::local)
        return std::make_shared<const ImportFileItem>(ImportExportToFileSheetState::local);
    if (category == SourceCategory::awsS3)
        return std::make_shared<const ImportFileItem>(ImportExportToFileSheetState::s3);
    if (isRemoteTableCategory(category))
        return std::make_shared<const RemoteTableImportItem>(category);
    return nullptr;
}

} // namespace vorn
