// The S3 folder against the S3 client alone, on the fake S3 over loopback
// (the folder's tests' fixture: a private keyring and the real
// vorn-file-provider mounting a temporary folder):
//
// - Read/1GB: reading a 1 GB object through the folder (cold: never read
//   before) against the client downloading it into a file. Goal: the
//   folder's throughput at least 0.8 × the client's.
// - Write/1GB: copying a 1 GB file into the folder (cp, until its close
//   returns: the upload is done) against the client's own multipart upload
//   of the same file. Goal: at least 0.8 ×.
// - List/10k: listing a folder of 10,000 objects (names and attributes, as
//   ls -l) the first time after the file system started, and again from its
//   cache. Goal: the second time under 100 ms.
//
// Each figure is the median of the repetitions (VORN_BENCH_REPETITIONS,
// 3). `make bench-s3-folder`; needs /dev/fuse.

#include "MountedFolder.h"

#include "VornFileProvider/S3Connector.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace vorn;
using namespace vorn::fp;
using namespace vorn::fp::test;

namespace {

constexpr int64_t objectBytes = int64_t(1) << 30;
constexpr int listedObjects = 10'000;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double seconds(const QElapsedTimer& timer) { return double(timer.nsecsElapsed()) / 1e9; }

// Reads the whole file as a program would, in 1 MiB reads; the seconds taken.
double readThrough(const QString& path)
{
    QElapsedTimer timer;
    timer.start();
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    std::vector<char> buffer(1 << 20);
    int64_t total = 0;
    for (ssize_t got = 0; (got = ::read(fd, buffer.data(), buffer.size())) > 0;)
        total += got;
    ::close(fd);
    return total == objectBytes ? seconds(timer) : -1;
}

// ls -l: every name and its attributes.
double listThrough(const QString& path, int* count)
{
    QElapsedTimer timer;
    timer.start();
    DIR* directory = ::opendir(QFile::encodeName(path).constData());
    if (!directory)
        return -1;
    *count = 0;
    while (dirent* entry = ::readdir(directory)) {
        struct stat info {};
        ::fstatat(::dirfd(directory), entry->d_name, &info, AT_SYMLINK_NOFOLLOW);
        if (entry->d_name[0] != '.')
            ++*count;
    }
    ::closedir(directory);
    return seconds(timer);
}

void report(const char* label, double ours, double theirs, const char* unit, double goal)
{
    std::printf("%-34s folder %8.2f %s   client %8.2f %s   ratio %.2f (goal >= %.2f) %s\n", label, ours, unit, theirs,
        unit, ours / theirs, goal, ours / theirs >= goal ? "ok" : "MISSED");
}

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication application(argc, argv);
    if (const std::optional<std::string> why = fuseUnavailable()) {
        std::fprintf(stderr, "bench-s3-folder: %s\n", why->c_str());
        return 1;
    }
    const int asked = qEnvironmentVariableIntValue("VORN_BENCH_REPETITIONS");
    const int repetitions = asked > 0 ? asked : 3;
    vorn::test::PrivateKeyring& keyring = vorn::test::PrivateKeyring::shared();
    keyring.SetUp();
    MountedFolder folder(R"([{"bucket": "alpha", "prefix": "many/", "count": 10000, "size": 16}])");
    folder.SetUp();
    if (::testing::Test::HasFailure() || !folder.running()) {
        std::fprintf(stderr, "bench-s3-folder: the folder could not be mounted\n%s\n", folder.log().toUtf8().constData());
        return 1;
    }
    QTemporaryDir local;
    const QString source = local.filePath(QStringLiteral("one-gigabyte.bin"));
    writeRandomFile(source, objectBytes, 2024);
    const S3Connector client(int64_t(vorntest::AwsFakeServer::account), vorntest::AwsFakeServer::accessKeyId,
        vorntest::AwsFakeServer::secretKey, std::nullopt, AWSRegion::usEast1, folder.server().url());
    Bucket alpha;
    alpha.accountId = int64_t(vorntest::AwsFakeServer::account);
    alpha.name = "alpha";

    // Writes: the client's multipart upload, then cp into the folder.
    std::vector<double> clientUploads;
    std::vector<double> folderWrites;
    for (int run = 0; run < repetitions; ++run) {
        QElapsedTimer timer;
        timer.start();
        (void)client.uploadItem(alpha, "client-" + std::to_string(run) + ".bin", source.toStdString(), nullptr);
        clientUploads.push_back(seconds(timer));
        timer.restart();
        const Ran copied = runProgram(QStringLiteral("cp"), {source, folder.inFolder(QStringLiteral("alpha/folder-%1.bin").arg(run))}, 900000);
        folderWrites.push_back(copied.succeeded() ? seconds(timer) : -1);
    }
    // The objects the client made are seen by the folder before it reads them.
    (void)runProgram(folder.executable(), {QStringLiteral("action"), QStringLiteral("refresh"), folder.inFolder(QStringLiteral("alpha"))});

    // Reads: the client downloading into a file, then the folder read cold.
    std::vector<double> clientDownloads;
    std::vector<double> folderReads;
    for (int run = 0; run < repetitions; ++run) {
        S3Object object;
        object.accountId = alpha.accountId;
        object.bucket = "alpha";
        object.key = "client-" + std::to_string(run) + ".bin";
        object.name = object.key;
        QElapsedTimer timer;
        timer.start();
        (void)client.downloadObjectTo(object, local.filePath(QStringLiteral("downloaded.bin")).toStdString(), nullptr);
        clientDownloads.push_back(seconds(timer));
        QFile::remove(local.filePath(QStringLiteral("downloaded.bin")));
        folderReads.push_back(readThrough(folder.inFolder(QString::fromStdString("alpha/" + object.key))));
    }

    // Listings: the first after a start that knows nothing, then from the cache.
    std::vector<double> firstListings;
    std::vector<double> cachedListings;
    int listed = 0;
    for (int run = 0; run < repetitions; ++run) {
        folder.stop();
        folder.forgetCache();
        folder.start();
        int count = 0;
        (void)listThrough(folder.inFolder(QStringLiteral("alpha")), &count);
        firstListings.push_back(listThrough(folder.inFolder(QStringLiteral("alpha/many")), &listed));
        cachedListings.push_back(listThrough(folder.inFolder(QStringLiteral("alpha/many")), &count));
    }

    const double gigabytes = double(objectBytes) / 1e9;
    std::printf("\nS3 folder against the S3 client alone (fake S3 on loopback; medians of %d)\n\n", repetitions);
    report("Read/1GB (throughput, GB/s)", gigabytes / median(folderReads), gigabytes / median(clientDownloads), "GB/s", 0.8);
    report("Write/1GB (throughput, GB/s)", gigabytes / median(folderWrites), gigabytes / median(clientUploads), "GB/s", 0.8);
    std::printf("%-34s first %8.1f ms   from the cache %8.1f ms (goal < 100 ms) %s   (%d entries)\n", "List/10k",
        median(firstListings) * 1000, median(cachedListings) * 1000, median(cachedListings) < 0.1 ? "ok" : "MISSED", listed);
    folder.TearDown();
    keyring.TearDown();
    return listed == listedObjects ? 0 : 1;
}
