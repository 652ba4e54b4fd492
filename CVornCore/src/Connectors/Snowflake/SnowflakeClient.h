#pragma once
// Snowflake's SQL API (POST /api/v2/statements): one statement at a time,
// answered at once (200), or later (202, then polled by its handle), with
// the rows in partitions fetched one by one. Every cell is text or null.
//
// Key-pair sign-in: a JWT for "ACCOUNT.USER" whose issuer names the SHA-256
// fingerprint of the public key, valid one hour; OAuth: the token as it is.
// The key file is read once and the key kept in OpenSSL's memory only.
// One thread at a time.

#include "Connectors/Http/HttpEndpoint.h"
#include "Remote/Cancellation.h"

#include "CVornCore/Records/CloudEndpoints.h"
#include "CVornCore/Records/CExternalCredentials.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace cvorn {

class SnowflakeClient {
public:
    // Throws EngineFailure: unsupported credential forms, an unreadable key.
    SnowflakeClient(const std::string& account, const CSnowflakeCredentials& credentials,
        const CCloudEndpoints& endpoints, Cancellation cancellation);

    using Row = std::vector<std::optional<std::string>>;

    // One statement's result, partition by partition. The constructor waits
    // until Snowflake has the result; a request cancelled meanwhile cancels
    // the statement on Snowflake too.
    class Statement {
    public:
        // `bindings`: the SQL API's typed values for the statement's "?"s
        // ({"1": {"type": "TEXT", "value": "…"}, …}), or null for none.
        Statement(const SnowflakeClient& client, const std::string& sql, const nlohmann::json& bindings = nullptr);
        Statement(const Statement&) = delete;
        Statement& operator=(const Statement&) = delete;

        // resultSetMetaData.rowType: each column's name, type, precision, scale.
        [[nodiscard]] const nlohmann::json& rowType() const noexcept { return m_rowType; }
        // The next partition's rows, or nothing after the last.
        [[nodiscard]] std::optional<std::vector<Row>> nextPartition();

    private:
        const SnowflakeClient& m_client;
        std::string m_handle;
        nlohmann::json m_rowType;
        std::optional<nlohmann::json> m_first;
        size_t m_partitions = 1;
        size_t m_next = 0;
    };

    // Runs `sql`; `eachRow` sees the column names and every row of every
    // partition (cells absent for NULL) until it returns false.
    void run(const std::string& sql,
        const std::function<bool(const std::vector<std::string>& columns, const Row& row)>& eachRow) const;

    // This client, with waits that no cancellation cuts short: for the
    // clean-up after a cancelled request.
    [[nodiscard]] SnowflakeClient uncancellable() const
    {
        SnowflakeClient copy = *this;
        copy.m_cancellation = Cancellation();
        return copy;
    }

    // Runs a statement whose rows do not matter (DDL, INSERT).
    void execute(const std::string& sql, const nlohmann::json& bindings = nullptr) const;

private:
    [[nodiscard]] HttpAnswer send(std::string method, const std::string& path,
        const std::vector<std::pair<std::string, std::string>>& query, std::string body) const;
    [[nodiscard]] EngineFailure failureOf(const HttpAnswer& answer) const;

    HttpEndpoint m_endpoint;
    Cancellation m_cancellation;
    std::string m_token;
    std::string m_tokenType; // "KEYPAIR_JWT" or "OAUTH"
};

} // namespace cvorn
