/*
 * Starts throwaway PostgreSQL, ClickHouse and Node processes for tests and stops them again. A
 * server's constructor fills its private folder with what the process needs, launches it through
 * spawn or run, and returns only once the server is ready; otherwise it throws with the log text.
 * SQL then goes to PostgreSQL through libpq and to ClickHouse through libcurl. The destructors
 * stop the process in their body, so the folder, a member, is removed only afterwards. The fakes
 * for AWS and Google differ only in the script and in the credentials merged into the
 * configuration before the launch.
 */
#include "TestServers.h"

#include <curl/curl.h>
#include <libpq-fe.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

namespace vorntest {

namespace {

using namespace std::chrono_literals;

// A versioned folder, so programs are started by full path rather than looked up in PATH. The
// constructors test that these files exist before they do anything else.
const char* const postgresBin = "/usr/lib/postgresql/15/bin";
const char* const clickhouseServer = "/usr/sbin/clickhouse-server";

// `count` loopback ports free now, each different: their sockets are held
// until all are read, since a port given back may be handed out again at
// once (a server with two listeners on one port does not start).
std::vector<uint16_t> freePorts(size_t count)
{
    std::vector<int> sockets;
    std::vector<uint16_t> ports;
    // The descriptors are plain ints with no destructor, so both the normal end and the throw
    // below must call this.
    const auto closeAll = [&sockets] {
        for (const int fd : sockets)
            ::close(fd);
    };
    for (size_t i = 0; i < count; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        if (fd >= 0)
            sockets.push_back(fd);
        // Zero-initialised, so sin_port is 0 and bind lets the kernel pick a free port.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        // getsockname writes the chosen port back into `address`. The fd test comes first, so bind
        // never sees a failed socket.
        if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
            || ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            closeAll();
            throw std::runtime_error("no free loopback port");
        }
        // The port is held in network byte order and is converted before it is stored as a number.
        ports.push_back(ntohs(address.sin_port));
    }
    closeAll();
    return ports;
}

uint16_t freePort()
{
    return freePorts(1).front();
}

// Starts `arguments` (no shell) with its output appended to `log`.
pid_t spawn(const std::vector<std::string>& arguments, const std::string& log)
{
    // The pointers refer to the strings in `arguments`, which must stay unchanged until execvp.
    // The array is built before the fork, so the child has no memory to allocate, and it ends with
    // the null pointer execvp requires.
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    // The parent returns at once with the id and must reap the child later, through run or
    // stopProcess. A program that cannot be executed does not show up here: the child then exits
    // with 127, which the caller sees as its exit status.
    const pid_t pid = ::fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0) {
        // A server must not outlive a test process that was killed.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // When the log cannot be opened the child goes on with the output it inherited. Append
        // mode lets several runs share one log, as the PostgreSQL setup does.
        const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (out >= 0) {
            ::dup2(out, 1);
            ::dup2(out, 2);
            ::close(out);
        }
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    return pid;
}

// Runs `arguments` to its end; throws with its output when it fails.
void run(const std::vector<std::string>& arguments, const std::string& log)
{
    const pid_t pid = spawn(arguments, log);
    int status = 0;
    // A signal can interrupt the wait. Without the retry, `status` would still be 0, which reads
    // as a successful exit.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // WIFEXITED is false for a program killed by a signal, so that counts as a failure too. The
    // log may also hold output of earlier runs that were given the same file.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(arguments.front() + " failed:\n" + readFile(log));
}

bool isRoot() { return ::geteuid() == 0; }

// PostgreSQL refuses to run as root: as root, its programs run as postgres.
std::vector<std::string> asPostgres(std::vector<std::string> arguments)
{
    // The "--" ends runuser's own options, so that {"initdb", "-D", dir} becomes {"runuser", "-u",
    // "postgres", "--", "initdb", "-D", dir} and -D reaches initdb.
    if (isRoot())
        arguments.insert(arguments.begin(), {"runuser", "-u", "postgres", "--"});
    return arguments;
}

// Changes the owner of this one path, not of a folder's content, so the caller names each file.
// Does nothing when not root, since the server then runs as the same user as the tests.
void giveToPostgres(const std::string& path)
{
    if (!isRoot())
        return;
    const passwd* postgres = ::getpwnam("postgres");
    if (!postgres || ::chown(path.c_str(), postgres->pw_uid, postgres->pw_gid) != 0)
        throw std::runtime_error("cannot hand " + path + " to the postgres user (is PostgreSQL installed?)");
}

void writeFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

// Stops a process by id: `signal` first, then SIGKILL if it lingers.
void stopProcess(pid_t pid, int signal, bool isChild)
{
    // kill gives 0 and negative ids a wider meaning (a process group, or every process it may
    // signal), so an unset id of -1 must stop here.
    if (pid <= 0)
        return;
    ::kill(pid, signal);
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    for (;;) {
        // An ended child stays a zombie until it is reaped, and kill(pid, 0) still succeeds on a
        // zombie. A child is therefore checked with waitpid, which also reaps it. Any other
        // process cannot be waited for, so it is probed with signal 0 until it is gone.
        if (isChild) {
            if (::waitpid(pid, nullptr, WNOHANG) == pid)
                return;
        } else if (::kill(pid, 0) != 0) {
            return;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            // SIGKILL cannot be caught, so this blocking wait ends soon.
            if (isChild)
                ::waitpid(pid, nullptr, 0);
            return;
        }
        std::this_thread::sleep_for(20ms);
    }
}

// libcurl's write callback, which may run several times for one answer. The data has no
// terminating null, hence the explicit length, and returning any other count would make libcurl
// abort the transfer.
size_t appendBody(char* data, size_t size, size_t count, void* out)
{
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

// A plain HTTP request to the test server; the status and the body.
std::pair<long, std::string> httpPost(uint16_t port, const std::string& path, const std::string& body,
    const std::string& user, const std::string& password)
{
    CURL* curl = curl_easy_init();
    std::string answer;
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + path;
    curl_slist* headers = nullptr;
    headers = curl_slist_append(headers, ("X-ClickHouse-User: " + user).c_str());
    headers = curl_slist_append(headers, ("X-ClickHouse-Key: " + password).c_str());
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &appendBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 120L);
    // Without a body no POST option is set and libcurl sends a GET, which is what the "/ping"
    // probe uses. libcurl keeps only the pointer to the body, so `body` must live until the
    // transfer ends.
    if (!body.empty()) {
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, long(body.size()));
    }
    const CURLcode result = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    // A transfer that failed has status 0 and libcurl's error text as its body, so callers need
    // only compare the status with 200.
    if (result != CURLE_OK)
        return {0, curl_easy_strerror(result)};
    return {status, answer};
}

} // namespace

std::string readFile(const std::string& path)
{
    // A missing file yields no characters rather than an error. The start loop of NodeFakeServer
    // relies on this while the port file does not exist yet.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

PrivateFolder::PrivateFolder(const std::string& prefix)
{
    // mkdtemp replaces the six X characters in place, so it needs a writable string, which
    // afterwards holds the real name.
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a private folder");
    m_path = pattern;
}

PrivateFolder::~PrivateFolder()
{
    // The overload with an error code does not throw for file system errors, which matters in a
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

void writeSelfSignedCertificate(const std::string& certificate, const std::string& key)
{
    // -nodes leaves the key without a passphrase, so a server can load it unattended. openssl's
    // output goes to a log next to the key.
    run({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=localhost", "-addext",
            "subjectAltName=DNS:localhost", "-keyout", key, "-out", certificate},
        key + ".log");
    ::chmod(key.c_str(), 0600);
}

// --- PostgreSQL.

PostgresTestServer::PostgresTestServer(bool tls)
{
    if (!std::filesystem::exists(std::string(postgresBin) + "/initdb"))
        throw std::runtime_error("PostgreSQL 15 is not installed (scripts/install-deps installs it)");
    const std::string& folder = m_folder.path();
    writeFile(m_folder.file("pw"), password);
    writeSelfSignedCertificate(m_folder.file("server.crt"), m_folder.file("server.key"));
    writeSelfSignedCertificate(m_folder.file("other.crt"), m_folder.file("other.key"));
    // The empty name stands for the folder itself: mkdtemp makes it accessible to its owner only,
    // so the postgres user could not enter it otherwise. This must come after the files are
    // written and before initdb, which creates "data" inside the folder.
    for (const char* name : {"", "/pw", "/server.crt", "/server.key", "/other.crt", "/other.key"})
        giveToPostgres(folder + name);
    m_port = freePort();
    // The log needs no change of owner: the child opens it before runuser switches the user, and
    // the programs inherit the open descriptor.
    const std::string log = m_folder.file("setup.log");
    run(asPostgres({std::string(postgresBin) + "/initdb", "-D", m_folder.file("data"), "-U", user,
            "--pwfile=" + m_folder.file("pw"), "--auth=scram-sha-256", "-E", "UTF8", "--locale=C.UTF-8", "-N"}),
        log);
    // pg_ctl splits -o at spaces; the folder is a mkdtemp name without any.
    const std::string options = "-c listen_addresses=127.0.0.1 -c port=" + std::to_string(m_port)
        + " -c unix_socket_directories=" + folder + " -c fsync=off -c log_statement=all"
        + (tls ? " -c ssl=on -c ssl_cert_file=" + m_folder.file("server.crt") + " -c ssl_key_file=" + m_folder.file("server.key")
               : std::string(" -c ssl=off"));
    // -w makes pg_ctl wait until the server accepts connections, so no polling is needed here.
    try {
        run(asPostgres({std::string(postgresBin) + "/pg_ctl", "-D", m_folder.file("data"), "-l", logFile(), "-w", "-s",
                "start", "-o", options}),
            log);
    } catch (const std::runtime_error& error) {
        // setup.log has only the output of the setup programs. The reason a server did not start
        // is usually in its own log, so that is added.
        throw std::runtime_error(std::string(error.what()) + "\n" + readFile(logFile()));
    }
    m_started = true;
}

PostgresTestServer::~PostgresTestServer()
{
    if (!m_started)
        return;
    // postmaster.pid's first line is the server's process id.
    std::ifstream pidFile(m_folder.file("data/postmaster.pid"));
    // The server was started by pg_ctl and is not a child of the tests, so its id comes from this
    // file and stopProcess must probe instead of wait. SIGINT asks PostgreSQL for a fast shutdown,
    // which disconnects clients; SIGTERM would wait for them to leave.
    pid_t pid = 0;
    if (pidFile >> pid)
        stopProcess(pid, SIGINT, false);
}

namespace {

// Closes the connection on every way out of pgRun, the throws included.
struct PgConn {
    PGconn* conn;
    ~PgConn() { PQfinish(conn); }
};

std::string pgRun(uint16_t port, const std::string& database, const std::string& sql, bool wantValue)
{
    const std::string port_ = std::to_string(port);
    // Two parallel arrays, matched by position and both ended by a null pointer: an added keyword
    // needs its value at the same index.
    const char* keywords[] = {"host", "port", "user", "password", "dbname", "sslmode", nullptr};
    const char* values[] = {"127.0.0.1", port_.c_str(), PostgresTestServer::user, PostgresTestServer::password,
        database.c_str(), "disable", nullptr};
    const PgConn connection{PQconnectdbParams(keywords, values, 0)};
    if (PQstatus(connection.conn) != CONNECTION_OK)
        throw std::runtime_error(PQerrorMessage(connection.conn));
    PGresult* result = PQexec(connection.conn, sql.c_str());
    const ExecStatusType status = PQresultStatus(result);
    std::string value;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        // Copied before PQclear, because the text belongs to the result.
        const std::string message = PQresultErrorMessage(result);
        PQclear(result);
        throw std::runtime_error("PostgreSQL refused the test's SQL: " + message);
    }
    // No rows, or a command that returns none, gives an empty string. A NULL value does too, so
    // scalar cannot tell these cases apart.
    if (wantValue && PQntuples(result) > 0 && PQnfields(result) > 0)
        value = PQgetvalue(result, 0, 0);
    PQclear(result);
    return value;
}

} // namespace

void PostgresTestServer::execute(const std::string& sql, const std::string& database) const
{
    (void)pgRun(m_port, database, sql, false);
}

std::string PostgresTestServer::scalar(const std::string& sql, const std::string& database) const
{
    return pgRun(m_port, database, sql, true);
}

// --- ClickHouse.

ClickHouseTestServer::ClickHouseTestServer()
{
    if (!std::filesystem::exists(clickhouseServer))
        throw std::runtime_error("ClickHouse is not installed (scripts/install-deps installs it)");
    const std::string& dir = m_folder.path();
    writeSelfSignedCertificate(m_folder.file("server.crt"), m_folder.file("server.key"));
    // Taken in one call so that the three ports differ.
    const std::vector<uint16_t> ports = freePorts(3);
    m_httpPort = ports[0];
    m_httpsPort = ports[1];
    m_tcpPort = ports[2];
    writeFile(m_folder.file("users.xml"),
        std::string(R"(<?xml version="1.0"?><yandex><profiles><default><max_memory_usage>2000000000</max_memory_usage></default></profiles>
 <users><tester><password>)")
            + password + R"(</password><networks><ip>127.0.0.1</ip><ip>::1</ip></networks><profile>default</profile><quota>default</quota></tester></users>
 <quotas><default><interval><duration>3600</duration><queries>0</queries><errors>0</errors><result_rows>0</result_rows>
  <read_rows>0</read_rows><execution_time>0</execution_time></interval></default></quotas></yandex>
)");
    writeFile(m_folder.file("config.xml"),
        R"(<?xml version="1.0"?><yandex>
 <logger><level>debug</level><log>)" + dir + R"(/log/server.log</log><errorlog>)" + dir
            + R"(/log/err.log</errorlog><size>10M</size><count>1</count></logger>
 <listen_host>127.0.0.1</listen_host><http_port>)" + std::to_string(m_httpPort) + R"(</http_port><https_port>)"
            + std::to_string(m_httpsPort) + R"(</https_port><tcp_port>)" + std::to_string(m_tcpPort) + R"(</tcp_port>
 <openSSL><server><certificateFile>)" + m_folder.file("server.crt") + R"(</certificateFile><privateKeyFile>)"
            + m_folder.file("server.key") + R"(</privateKeyFile><verificationMode>none</verificationMode><loadDefaultCAFile>false</loadDefaultCAFile><cacheSessions>true</cacheSessions><disableProtocols>sslv2,sslv3</disableProtocols><preferServerCiphers>true</preferServerCiphers></server></openSSL>
 <path>)" + dir + R"(/data/</path><tmp_path>)" + dir + R"(/tmp/</tmp_path><user_files_path>)" + dir
            + R"(/uf/</user_files_path><users_config>)" + m_folder.file("users.xml") + R"(</users_config>
 <default_profile>default</default_profile><default_database>default</default_database>
 <mark_cache_size>268435456</mark_cache_size><uncompressed_cache_size>268435456</uncompressed_cache_size><timezone>UTC</timezone>
</yandex>
)");
    // The server runs directly as a child, so `m_pid` is its own id and can be both signalled and
    // reaped.
    m_pid = spawn({clickhouseServer, "--config-file=" + m_folder.file("config.xml")}, m_folder.file("out.log"));
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    for (;;) {
        // While the port is not yet open the request fails with status 0 and the loop goes on.
        if (httpPost(m_httpPort, "/ping", {}, user, password).first == 200)
            return;
        int status = 0;
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
            // The child has been reaped, so its id may be given to another process and must not be
            // signalled again.
            m_pid = -1;
            throw std::runtime_error("ClickHouse stopped while starting:\n" + readFile(m_folder.file("out.log")) + logText());
        }
        if (std::chrono::steady_clock::now() > deadline) {
            // A constructor that throws gets no call of its class's destructor, so the process has
            // to be stopped here. The folder is a finished member and is still removed.
            stopProcess(m_pid, SIGKILL, true);
            m_pid = -1;
            throw std::runtime_error("ClickHouse did not start:\n" + readFile(m_folder.file("out.log")) + logText());
        }
        std::this_thread::sleep_for(50ms);
    }
}

ClickHouseTestServer::~ClickHouseTestServer() { stopProcess(m_pid, SIGTERM, true); }

std::string ClickHouseTestServer::logText() const
{
    return readFile(m_folder.file("log/server.log")) + readFile(m_folder.file("log/err.log"))
        + readFile(m_folder.file("out.log"));
}

std::string ClickHouseTestServer::execute(const std::string& sql, const std::string& settings) const
{
    // "max_threads=1" becomes "/?max_threads=1". The settings go into the URL as given, so a value
    // with special characters must already be percent-encoded.
    const auto [status, body] = httpPost(m_httpPort, "/" + (settings.empty() ? "" : "?" + settings), sql, user, password);
    if (status != 200)
        throw std::runtime_error("ClickHouse refused the test's SQL (" + std::to_string(status) + "): " + body);
    return body;
}

} // namespace vorntest

namespace vorntest {

namespace {

// `config` (a JSON object) with `fields` (JSON members) put first.
std::string withFields(const std::string& config, const std::string& fields)
{
    // Only the first brace is looked for; the rest of the text is not checked as JSON.
    const size_t open = config.find('{');
    if (open == std::string::npos)
        throw std::runtime_error("the fake's configuration is not a JSON object");
    std::string result = config;
    // The comma depends on whether the object is empty, that is, whether the first character after
    // the brace that is not a space, tab or newline is the closing brace. With `"a": 1` as fields,
    // `{}` has it at index 1 and becomes `{"a": 1}`, while `{"b": 2}` becomes `{"a": 1, "b": 2}`.
    result.insert(open + 1, fields + (config.find_first_not_of(" \n\t", open + 1) == config.find('}', open) ? "" : ", "));
    return result;
}

} // namespace

NodeFakeServer::NodeFakeServer(const std::string& script, const std::string& config, const std::string& folderPrefix)
    : m_folder(folderPrefix)
{
    writeFile(m_folder.file("config.json"), config);
    // The script receives two arguments: the configuration file and the folder.
    m_pid = spawn({VORN_NODE_EXECUTABLE, std::string(VORN_FAKES_FOLDER) + "/" + script, m_folder.file("config.json"),
                      m_folder.path()},
        m_folder.file("out.log"));
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    for (;;) {
        // The script chooses its own port, so the appearance of this file is the sign that it is
        // up.
        const std::string port = readFile(m_folder.file("port"));
        if (!port.empty()) {
            // stoi reads the leading digits and ignores what follows, such as a newline.
            m_port = static_cast<uint16_t>(std::stoi(port));
            return;
        }
        int status = 0;
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            throw std::runtime_error(script + " stopped while starting:\n" + readFile(m_folder.file("out.log")));
        }
        if (std::chrono::steady_clock::now() > deadline) {
            // As in ClickHouseTestServer, the destructor will not run after the throw.
            stopProcess(m_pid, SIGKILL, true);
            m_pid = -1;
            throw std::runtime_error(script + " did not start:\n" + readFile(m_folder.file("out.log")));
        }
        std::this_thread::sleep_for(20ms);
    }
}

NodeFakeServer::~NodeFakeServer() { stopProcess(m_pid, SIGTERM, true); }

std::string NodeFakeServer::url() const { return "http://127.0.0.1:" + std::to_string(m_port); }

// withFields runs before the base constructor, so a configuration without a brace throws before
// any process starts. The constants are static and thus usable at this point. They are put between
// quotes unescaped, so they must not contain a quote or a backslash; the account is passed as a
// JSON string, not a number.
AwsFakeServer::AwsFakeServer(const std::string& config)
    : NodeFakeServer("aws-fake.js",
          withFields(config,
              std::string("\"accessKeyId\": \"") + accessKeyId + "\", \"secretKey\": \"" + secretKey
                  + "\", \"account\": \"" + std::to_string(account) + "\", \"arn\": \"" + arn + "\""),
          "vorn-aws")
{
}

GoogleFakeServer::GoogleFakeServer(const std::string& config)
    : NodeFakeServer("google-fake.js",
          withFields(config,
              std::string("\"userToken\": \"") + userToken + "\", \"clientId\": \"" + clientId
                  + "\", \"clientSecret\": \"" + clientSecret + "\", \"refreshToken\": \"" + refreshToken + "\""),
          "vorn-google")
{
}

} // namespace vorntest
