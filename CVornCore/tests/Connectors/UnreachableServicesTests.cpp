// Services this engine cannot reach answer every use with one clear error:
// MotherDuck's catalog, frames and exports; and a cloud table whose account
// has no credentials in the request names that account.

#include "Support/FrameQueryTestSupport.h"

#include "CVornCore/Records/CMotherDuckFlowSource.h"
#include "CVornCore/Records/CAthenaFlowSource.h"
#include "CVornCore/Records/CBigQueryFlowSource.h"
#include "CVornCore/Records/CSnowflakeFlowSource.h"
#include "CVornCore/Records/CUserProvidedQuerySource.h"
#include "CVornCore/Connectors/MotherDuckConnection.h"
#include "CVornCore/Export/CExportEngine.h"
#include "CVornCore/Connectors/ServiceConnectors.h"
#include "CVornCore/Preview/CPreviewEngine.h"

using namespace cvorn;
using namespace cvorn::testing;

namespace {

constexpr const char* motherDuckText = "MotherDuck is not supported in this version";

TEST(MotherDuck, EveryUseFailsWithOneClearError)
{
    const CError validation = MotherDuckConnection::ValidateMotherDuckToken("md-token").getError();
    const CError listing = MotherDuckConnection::ListMotherDuckTables("md-token").getError();
    const CPreviewEngine engine("", "", serviceConnectors());
    CExternalCredentials credentials;
    credentials.motherDuckToken = "md-token";
    const auto frame = frameOver(CAnyFlowSource(CMotherDuckFlowSource("S", "db", "main", "t")));
    const CError preview = engine.previewFrame(*frame, 10, credentials).getError();
    const auto local = frameOver(CAnyFlowSource(CUserProvidedQuerySource("Q", "SELECT 1 AS a", {}, {})), {}, frameIdB);
    const CExportEngine exporter(&engine);
    const CError exported = exporter.exportFrame(*local, CMotherDuckExportConfig("db", "main", "t"), credentials).getError();
    for (const CError& error : {validation, listing, preview, exported}) {
        EXPECT_EQ(error.code, errorcode::connectionMotherDuckUnsupported);
        EXPECT_EQ(error.message, motherDuckText);
    }
}

TEST(CloudServices, TablesWithoutTheirAccountsCredentialsFailNamingTheAccount)
{
    const CPreviewEngine engine("", "", serviceConnectors());
    const std::pair<const char*, CAnyFlowSource> sources[] = {
        {"Athena", CAnyFlowSource(CAthenaFlowSource("S", 1, "eu-west-1", "c", "d", "t"))},
        {"BigQuery", CAnyFlowSource(CBigQueryFlowSource("S", "p", "d", "t"))},
        {"Snowflake", CAnyFlowSource(CSnowflakeFlowSource("S", "a", "d", "s", "t"))},
    };
    for (const auto& [service, source] : sources) {
        SCOPED_TRACE(service);
        const CError error = engine.previewFrame(*frameOver(source), 10, CExternalCredentials()).getError();
        EXPECT_EQ(error.code, errorcode::credentialsAccountMissing) << error.message;
        EXPECT_NE(error.message.find(service), std::string::npos) << error.message;
    }
}

} // namespace
