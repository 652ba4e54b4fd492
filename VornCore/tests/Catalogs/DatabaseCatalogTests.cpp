// The database services' catalog records and the failures that need no
// server: ids, MotherDuck, SSL modes that name no mode, and a stored
// credential that must not stop the previews that do not use it.

#include "CoreTestSupport.h"

#include "VornCore/Catalogs/ClickHouseCatalog.h"
#include "VornCore/Catalogs/MotherDuckCatalog.h"
#include "VornCore/Catalogs/PostgresCatalog.h"
#include "VornCore/Errors/VornError.h"
#include "VornCore/Preview/EngineCacheFolders.h"
#include "VornCore/Preview/MaterializedFrame.h"
#include "VornCore/Preview/PreviewEngine.h"
#include "VornCore/Sources/UserProvidedQueryFlowSource.h"

#include <gtest/gtest.h>

#include <functional>

using namespace vorn;

namespace {

TEST(DatabaseCatalogIds, JoinTheirFieldsWithDashesUnescaped)
{
    const ClickHouseTableResult clickhouse{"h", 9440, "default", "db", "events", {}};
    EXPECT_EQ(clickhouse.id(), "h-9440-default-db-events");

    PostgresTableResult table{"pg", 5432, "shop", "public", "orders", "BASE TABLE"};
    PostgresTableResult view = table;
    view.tableType = "VIEW";
    EXPECT_EQ(table.id(), "pg-5432-shop-public-orders");
    EXPECT_EQ(view.id(), table.id());
    // A dash inside a field is kept as it is.
    EXPECT_EQ((PostgresTableResult{"a-b", 1, "c", "d", "e", ""}).id(), "a-b-1-c-d-e");

    EXPECT_EQ((MotherDuckTable{"db", "main", "t"}).id(), "db-main-t");
    EXPECT_EQ((MotherDuckTable{"db", std::nullopt, std::nullopt}).id(), "db--");
}

TEST(MotherDuckCatalog, EveryCallFailsAsUnsupported)
{
    for (const auto& call : std::vector<std::function<void()>>{
             [] { (void)validateMotherDuckToken("token"); }, [] { (void)listMotherDuckTables("token"); }}) {
        try {
            call();
            ADD_FAILURE() << "MotherDuck answered";
        } catch (const VornError& error) {
            EXPECT_EQ(error.errorCode(), "error.connection.motherduck_unsupported");
            EXPECT_EQ(error.errorDescription(ErrorTranslations()), "MotherDuck is not supported in this version");
        }
    }
}

TEST(PostgresCatalog, AnSslModeThatNamesNoModeFailsBeforeConnecting)
{
    // Port 1 on the loopback: a connection attempt would fail differently.
    for (const char* mode : {"requir", "Verify_Full", "preferred"}) {
        SCOPED_TRACE(mode);
        try {
            validatePostgresConnection("127.0.0.1", 1, "u", "pw", mode, "postgres");
            ADD_FAILURE() << "connected";
        } catch (const VornError& error) {
            EXPECT_EQ(error.errorCode(), "error.connection.invalid_ssl_mode");
            EXPECT_NE(error.message().find("disable, allow, prefer, require, verify-ca, verify-full"), std::string::npos)
                << error.message();
        }
    }
}

TEST(StoredCredentials, AnUnknownSslModeStopsNoOtherPreview)
{
    ExternalCredentials::PostgresCredentialsMap postgres;
    postgres.emplace(PostgresHostConfig{"db.example", 5432, "requir"}, PostgresCredentials{"u", "secret"});
    postgres.emplace(PostgresHostConfig{"db.example", 5433, ""}, PostgresCredentials{"u", "secret"});
    const ExternalCredentials credentials({}, {}, {}, {}, std::nullopt, std::move(postgres));
    const vorn::testing::TempFolder folder("vorn-catalog");
    PreviewEngine engine(EngineCacheFolders::inside(folder.file("cache")));
    const auto frame = FlowDataFrame::make(
        Uuid::random(), "Q", AnyFlowSource(UserProvidedQueryFlowSource("SELECT 42 AS answer", {}, {})));
    const auto preview = engine.getPreview(*frame, credentials, 10);
    ASSERT_EQ(preview->nRows(), 1);
    EXPECT_EQ(preview->getStringAt(0, 0).second, "42");
}

} // namespace
