// Feeds arbitrary bytes to the project reader, as a project file from disk.
//
// Properties checked on every input:
// - reading either opens the project or fails with DocumentError or
//   DecodingError: no crash, hang, other exception or sanitizer report;
// - a project that opens saves, and what it saves opens again and saves to
//   the same bytes (open → save → open is lossless).

#include "VornTrevani/App/DocumentFeatures.h"
#include "VornTrevani/Document/Document.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QStandardPaths>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Never destroyed: at exit Qt's own statics may already be gone.
QCoreApplication* application = nullptr;

[[noreturn]] void failure(const char* what, const QByteArray& data)
{
    std::fprintf(stderr, "ProjectDecoderFuzzer: %s\n%.*s\n", what, int(std::min<qsizetype>(data.size(), 4000)), data.constData());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    QStandardPaths::setTestModeEnabled(true);
    QLoggingCategory::setFilterRules(QStringLiteral("*=false"));
    application = new QCoreApplication(*argc, *argv);
    QCoreApplication::setOrganizationName(QStringLiteral("VornTrevaniFuzz"));
    QCoreApplication::setApplicationName(QStringLiteral("ProjectDecoderFuzzer"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    const QByteArray data(reinterpret_cast<const char*>(bytes), qsizetype(size));
    // Every feature, as the application makes documents; no services: no
    // alert presenter (every alert counts as dismissed) and nothing leaves
    // the process.
    vorn::Document document({}, vorn::applicationDocumentFeatures());
    try {
        document.readProject(data);
    } catch (const vorn::DocumentError&) {
        return 0;
    } catch (const vorn::DecodingError&) {
        return 0;
    }
    const QByteArray saved = document.projectData();
    vorn::Document reopened({}, vorn::applicationDocumentFeatures());
    try {
        reopened.readProject(saved);
    } catch (const std::exception& error) {
        failure(error.what(), saved);
    }
    if (reopened.projectData() != saved)
        failure("a saved project does not save again to the same bytes", saved);
    return 0;
}
