#pragma once
// What the connector tests against real servers share: frames over remote
// tables run through the preview engine (as the application runs them),
// results as tables of texts, the credentials of the test servers, and the
// check that no text the engine produced holds a secret.

#include "RemoteServersEnvironment.h"

#include "Support/FrameQueryTestSupport.h"

#include "CVornCore/Records/CClickHouseFlowSource.h"
#include "CVornCore/Records/CExternalCredentials.h"
#include "CVornCore/Records/CPostgresFlowSource.h"
#include "CVornCore/Records/CUserProvidedQuerySource.h"
#include "CVornCore/Export/CExportEngine.h"
#include "CVornCore/Connectors/ServiceConnectors.h"
#include "CVornCore/Preview/CPreviewEngine.h"

#include <gmock/gmock.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace vorntest {

using cvorn::testing::Row;
using cvorn::testing::Table;

// The engine's failure of an outcome, as a thrown EngineFailure.
template <class T>
const T& valueOrThrow(const cvorn::COutcome<T>& outcome)
{
    if (!outcome.isSuccess())
        throw cvorn::EngineFailure(outcome.getError());
    return outcome.getValue();
}

inline Table tableOf(const cvorn::CMaterializedFrame& frame)
{
    Table table{frame.columnNames(), {}};
    for (int64_t r = 0; r < frame.rowCount(); ++r) {
        Row row;
        for (int64_t c = 0; c < int64_t(table.columns.size()); ++c) {
            char* text = nullptr;
            EXPECT_TRUE(frame.GetStringValueAt(c, r, &text));
            row.push_back(text ? text : "NULL");
            cvorn::CMaterializedFrame::ReleaseString(text);
        }
        table.rows.push_back(std::move(row));
    }
    return table;
}

// The frame's first `limit` rows through the preview engine; throws the
// engine's failure as EngineFailure.
inline Table preview(const cvorn::CPreviewEngine& engine, const cvorn::CFlowDataFrame& frame,
    const cvorn::CExternalCredentials& credentials, int32_t limit = 1000)
{
    return tableOf(*valueOrThrow(engine.previewFrame(frame, limit, credentials)));
}

// The error record of a preview that must fail.
inline cvorn::CError previewError(const cvorn::CPreviewEngine& engine, const cvorn::CFlowDataFrame& frame,
    const cvorn::CExternalCredentials& credentials)
{
    const auto outcome = engine.previewFrame(frame, 1000, credentials);
    EXPECT_FALSE(outcome.isSuccess()) << "the preview succeeded";
    return outcome.getError();
}

// Every text of the error record (code, message, details).
inline std::string everyText(const cvorn::CError& error)
{
    std::string all = error.code + "\n" + error.domain + "\n" + error.message;
    for (const auto& key : error.detailKeys)
        all += "\n" + key;
    for (const auto& value : error.detailValues)
        all += "\n" + value;
    return all;
}

// Fails the test when `text` holds any of the test servers' passwords or
// the wrong passwords the tests try.
inline void expectNoSecret(const std::string& text, const std::string& where)
{
    for (const std::string& secret : {std::string(PostgresTestServer::password), std::string(ClickHouseTestServer::password),
             std::string(wrongPassword())})
        EXPECT_THAT(text, ::testing::Not(::testing::HasSubstr(secret))) << where;
}

// How many times `needle` occurs in `text` (a server's log).
inline size_t occurrences(const std::string& text, const std::string& needle)
{
    size_t count = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1))
        ++count;
    return count;
}

// Runs `request` on a thread, calls `cancel` once `started()` holds, and
// waits for the request to return and then for `stillRunning()` (the
// server's side) to turn false. Returns the request's error; fails the test
// when any of it does not happen within a minute.
inline cvorn::CError cancelOnceStarted(const std::function<cvorn::CError()>& request,
    const std::function<bool()>& started, const std::function<void()>& cancel, const std::function<bool()>& stillRunning)
{
    using namespace std::chrono_literals;
    std::atomic<bool> done = false;
    cvorn::CError error;
    std::thread worker([&] {
        error = request();
        done = true;
    });
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    const auto waitFor = [&](const std::function<bool()>& condition) {
        while (!condition() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(20ms);
        return condition();
    };
    EXPECT_TRUE(waitFor(started)) << "the request did not start";
    cancel();
    EXPECT_TRUE(waitFor([&] { return done.load(); })) << "the cancelled request did not return";
    worker.join();
    EXPECT_TRUE(waitFor([&] { return !stillRunning(); })) << "the server still works for the cancelled request";
    return error;
}

inline cvorn::CExternalCredentials postgresCredentials(const std::string& host, uint16_t port,
    cvorn::PostgresSslMode mode, const std::string& password = PostgresTestServer::password)
{
    cvorn::CExternalCredentials credentials;
    credentials.postgresCredentialsMap[{host, port, mode}] = {PostgresTestServer::user, password};
    return credentials;
}

inline cvorn::CExternalCredentials clickhouseCredentials(const std::string& host, uint16_t port, bool useSsl,
    const std::string& password = ClickHouseTestServer::password)
{
    cvorn::CExternalCredentials credentials;
    credentials.clickhouseCredentialsMap[{host, port, useSsl}] = {ClickHouseTestServer::user, password};
    return credentials;
}

// A local frame to join or unite with a remote one: ids 2, 5 and 9 with a word each.
inline cvorn::CFlowDataFramePtr numberWordsFrame()
{
    return cvorn::testing::frameOver(cvorn::CAnyFlowSource(cvorn::CUserProvidedQuerySource(
                                         "Q", "SELECT * FROM (VALUES (2, 'two'), (5, 'five'), (9, 'nine')) t(id, word)", {}, {})),
        {}, cvorn::testing::frameIdB);
}

// Both services' credentials in one set.
inline cvorn::CExternalCredentials allCredentials()
{
    const RemoteServers& servers = RemoteServers::shared();
    cvorn::CExternalCredentials credentials
        = postgresCredentials("127.0.0.1", servers.postgres().port(), cvorn::PostgresSslMode::prefer);
    credentials.clickhouseCredentialsMap[{"127.0.0.1", servers.clickhouse().httpPort(), false}]
        = {ClickHouseTestServer::user, ClickHouseTestServer::password};
    return credentials;
}

} // namespace vorntest
