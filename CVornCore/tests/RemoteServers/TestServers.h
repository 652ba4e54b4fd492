#pragma once
// Real database servers for the connector tests: PostgreSQL 15 and
// ClickHouse from Debian's packages, each started in a private folder on free
// loopback ports and stopped by process id.
//
// - PostgreSQL: password (SCRAM) authentication and TLS with a self-signed
//   certificate for "localhost" (no IP address in it), so that verify-full
//   passes for localhost and fails for 127.0.0.1. Started through runuser as
//   the postgres user when the tests run as root.
// - ClickHouse: the HTTP port, and an HTTPS port with a self-signed
//   certificate for "localhost"; the user "tester" has a password.
//
// A server that cannot start throws std::runtime_error with its log: the
// tests that need it fail, they are never skipped.

#include <cstdint>
#include <string>
#include <sys/types.h>

namespace vorntest {

// The text of a file (empty when it cannot be read).
[[nodiscard]] std::string readFile(const std::string& path);

// A folder made with mkdtemp, removed with its content by the destructor.
class PrivateFolder {
public:
    explicit PrivateFolder(const std::string& prefix);
    ~PrivateFolder();
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;
    [[nodiscard]] const std::string& path() const noexcept { return m_path; }
    [[nodiscard]] std::string file(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

// A self-signed certificate for "localhost" and its key, written by openssl.
void writeSelfSignedCertificate(const std::string& certificate, const std::string& key);

class PostgresTestServer {
public:
    static constexpr const char* user = "postgres";
    static constexpr const char* password = "Pg-pa55word-9d1e";

    // `tls`: whether the server offers TLS at all.
    explicit PostgresTestServer(bool tls = true);
    ~PostgresTestServer();
    PostgresTestServer(const PostgresTestServer&) = delete;
    PostgresTestServer& operator=(const PostgresTestServer&) = delete;

    [[nodiscard]] uint16_t port() const noexcept { return m_port; }
    // The server's certificate (its own root), and another one that did not sign it.
    [[nodiscard]] std::string certificate() const { return m_folder.file("server.crt"); }
    [[nodiscard]] std::string otherCertificate() const { return m_folder.file("other.crt"); }
    [[nodiscard]] std::string logFile() const { return m_folder.file("log"); }

    // Runs SQL as the superuser on `database` (libpq, TLS off); throws
    // std::runtime_error with the server's message.
    void execute(const std::string& sql, const std::string& database = "postgres") const;
    // The first value of the first row, as text.
    [[nodiscard]] std::string scalar(const std::string& sql, const std::string& database = "postgres") const;

private:
    PrivateFolder m_folder{"vorn-pg"};
    uint16_t m_port = 0;
    bool m_started = false;
};

class ClickHouseTestServer {
public:
    static constexpr const char* user = "tester";
    static constexpr const char* password = "Ch-pa55word-41b7";

    ClickHouseTestServer();
    ~ClickHouseTestServer();
    ClickHouseTestServer(const ClickHouseTestServer&) = delete;
    ClickHouseTestServer& operator=(const ClickHouseTestServer&) = delete;

    [[nodiscard]] uint16_t httpPort() const noexcept { return m_httpPort; }
    [[nodiscard]] uint16_t httpsPort() const noexcept { return m_httpsPort; }
    // The native protocol's port (clickhouse-client's).
    [[nodiscard]] uint16_t tcpPort() const noexcept { return m_tcpPort; }
    [[nodiscard]] std::string certificate() const { return m_folder.file("server.crt"); }
    // The server's own log files, which a test reads for secrets.
    [[nodiscard]] std::string logText() const;

    // Runs SQL as "tester" over HTTP (a small libcurl POST), with `settings`
    // as the URL's query ("name=value&…"); throws std::runtime_error with the
    // server's answer.
    std::string execute(const std::string& sql, const std::string& settings = {}) const;

private:
    PrivateFolder m_folder{"vorn-ch"};
    uint16_t m_httpPort = 0;
    uint16_t m_httpsPort = 0;
    uint16_t m_tcpPort = 0;
    pid_t m_pid = -1;
};

// A fake cloud service: a Node script of fakes/ started with its JSON
// configuration and a private folder, on a free loopback port it writes to
// "<folder>/port"; stopped by process id.
class NodeFakeServer {
public:
    NodeFakeServer(const std::string& script, const std::string& config, const std::string& folderPrefix);
    ~NodeFakeServer();
    NodeFakeServer(const NodeFakeServer&) = delete;
    NodeFakeServer& operator=(const NodeFakeServer&) = delete;

    // "http://127.0.0.1:<port>".
    [[nodiscard]] std::string url() const;
    // The request lines (method and URL) the fake received.
    [[nodiscard]] std::string requestsLog() const { return readFile(file("requests.log")); }
    [[nodiscard]] std::string file(const std::string& name) const { return m_folder.file(name); }

private:
    PrivateFolder m_folder;
    uint16_t m_port = 0;
    pid_t m_pid = -1;
};

// The fake AWS services (fakes/aws-fake.js): S3, STS and Athena on one port,
// every request's Signature Version 4 checked for the keys below. `config`
// is the fake's JSON configuration (buckets, Athena catalogs and tables,
// workgroups) without the keys, which are added here.
class AwsFakeServer : public NodeFakeServer {
public:
    static constexpr const char* accessKeyId = "AKIDVORNFAKE0001";
    static constexpr const char* secretKey = "Fake/Secret+Key-7c1d9e0b";
    static constexpr uint64_t account = 123456789012;
    static constexpr const char* arn = "arn:aws:iam::123456789012:user/tester";

    explicit AwsFakeServer(const std::string& config);

    // The Athena statements the fake was asked to run (JSON texts, one a line).
    [[nodiscard]] std::string queriesLog() const { return readFile(file("queries.log")); }
    // Where the fake keeps an S3 object.
    [[nodiscard]] std::string objectFile(const std::string& bucket, const std::string& key) const
    {
        return file("s3/" + bucket + "/" + key);
    }
};

// The fake Google services (fakes/google-fake.js): the OAuth token endpoint
// at "/token", resource manager, Cloud Storage and BigQuery listings. The
// user credentials below are added to `config`.
class GoogleFakeServer : public NodeFakeServer {
public:
    static constexpr const char* userToken = "ya29.user-token-5e1f";
    static constexpr const char* clientId = "1234.apps.example";
    static constexpr const char* clientSecret = "client-secret-93ab";
    static constexpr const char* refreshToken = "1//refresh-token-d07c";

    explicit GoogleFakeServer(const std::string& config);

    // The service account key file the fake made (its private key signs the
    // assertions the fake accepts).
    [[nodiscard]] std::string serviceAccountJson() const { return readFile(file("service-account.json")); }
};

// A password that is right for no server, which the tests try and then look
// for in every text they capture.
[[nodiscard]] inline const char* wrongPassword() { return "Wrong-pa55word-0c2a"; }


} // namespace vorntest
