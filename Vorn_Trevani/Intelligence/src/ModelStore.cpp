/*
 * Turns build settings into model descriptors and looks after the folder where model files live.
 * Beside each installed file lies a small record with its checksum, and a model counts as
 * installed only when that record equals the descriptor's checksum. install() writes the record
 * last and forget() deletes it first, so a half-done change reads as not installed. Downloads wait
 * in a staging subfolder, and install() relies on its caller having checked the file, since it
 * does no hashing itself.
 */
#include "VornTrevani/Intelligence/ModelStore.h"

#include "VornTrevani/Platform/BuildEnvironment.h"
#include "VornTrevani/Platform/SaveTarget.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStorageInfo>

namespace vorn {

namespace {

// Setting names are the prefix plus a suffix: INTELLIGENCE_MODEL gives INTELLIGENCE_MODEL_URL,
// INTELLIGENCE_MODEL_SHA256 and so on. Without a usable URL and checksum there is no descriptor; a
// missing id or file name falls back to the defaults.
std::optional<ModelDescriptor> descriptorFrom(const BuildEnvironment& environment, const QString& prefix,
    const QString& defaultId, const QString& defaultFileName)
{
    const std::optional<QString> urlText = environment.infoPlistString(prefix + QStringLiteral("_URL"));
    if (!urlText)
        return std::nullopt;
    const QUrl url(*urlText, QUrl::StrictMode);
    // A relative text such as "models/a.gguf" is a valid QUrl, so the scheme is tested as well.
    if (!url.isValid() || url.scheme().isEmpty())
        return std::nullopt;
    const std::optional<QString> sha = environment.infoPlistString(prefix + QStringLiteral("_SHA256"));
    static const QRegularExpression hex(QStringLiteral("^[0-9a-fA-F]{64}$"));
    // A model whose checksum the build does not name is never fetched nor run.
    if (!sha || !hex.match(*sha).hasMatch())
        return std::nullopt;
    ModelDescriptor model;
    model.remoteURL = url;
    // Lower case here matches isInstalled(), which lowers the record before it compares.
    model.sha256 = sha->toLower();
    model.id = environment.infoPlistString(prefix + QStringLiteral("_ID")).value_or(defaultId);
    model.fileName = environment.infoPlistString(prefix + QStringLiteral("_FILENAME")).value_or(defaultFileName);
    // Both name files inside the models folder: one path component each.
    const auto isComponent = [](const QString& name) {
        // "a/b", ".." and ".incoming" are all refused; the leading-dot rule also keeps a model
        // file from taking the staging folder's name. value_or() fills in only absent settings, so
        // a name that comes back empty ends here too.
        return !name.isEmpty() && !name.contains(QLatin1Char('/')) && name != QLatin1String(".") && name != QLatin1String("..")
            && !name.startsWith(QLatin1Char('.'));
    };
    if (!isComponent(model.id) || !isComponent(model.fileName))
        return std::nullopt;
    return model;
}

QString recordPath(const QString& modelFile) { return modelFile + QStringLiteral(".sha256"); }

} // namespace

std::optional<ModelDescriptor> ModelDescriptor::configured(const BuildEnvironment& environment)
{
    return descriptorFrom(environment, QStringLiteral("INTELLIGENCE_MODEL"), QStringLiteral("gemma-4-e4b-it-q6_k"),
        QStringLiteral("google_gemma-4-E4B-it-Q6_K.gguf"));
}

std::optional<ModelDescriptor> ModelDescriptor::configuredEmbedding(const BuildEnvironment& environment)
{
    // The defaults cover only the id and the file name, so the build still has to give a URL and a
    // checksum before there is an embedding model.
    return descriptorFrom(environment, QStringLiteral("INTELLIGENCE_EMBEDDING_MODEL"), QStringLiteral("embedding"),
        QStringLiteral("embedding.gguf"));
}

ModelStore::ModelStore()
    : ModelStore(QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
                     .filePath(QStringLiteral("vorn-trevani/Models")))
{
}

// Nothing is created on disk here; ensureDirectories() makes the folders when they are needed.
ModelStore::ModelStore(QString modelsDirectory)
    : m_directory(std::move(modelsDirectory))
{
}

// Lies inside the models folder so that moving a finished file into place is normally a rename
// within one file system, not a copy of the whole model.
QString ModelStore::stagingDirectory() const { return QDir(m_directory).filePath(QStringLiteral(".incoming")); }

QString ModelStore::modelFilePath(const ModelDescriptor& model) const { return QDir(m_directory).filePath(model.fileName); }

QString ModelStore::partFilePath(const ModelDescriptor& model) const
{
    // Staged files are named by id, installed ones by fileName, so changing a model's id leaves
    // its earlier partial download unused.
    return QDir(stagingDirectory()).filePath(model.id + QStringLiteral(".part"));
}

QString ModelStore::resumeFilePath(const ModelDescriptor& model) const
{
    return QDir(stagingDirectory()).filePath(model.id + QStringLiteral(".resume"));
}

bool ModelStore::isInstalled(const ModelDescriptor& model) const
{
    const QString path = modelFilePath(model);
    if (!QFileInfo(path).isFile())
        return false;
    QFile record(recordPath(path));
    if (!record.open(QIODevice::ReadOnly))
        return false;
    // The 64 digits and their newline fit well within the 128 bytes read; trimming drops the
    // newline. An empty or foreign record simply fails to match.
    return QString::fromLatin1(record.read(128)).trimmed().toLower() == model.sha256;
}

std::optional<QString> ModelStore::installedPath(const ModelDescriptor& model) const
{
    if (!isInstalled(model))
        return std::nullopt;
    return modelFilePath(model);
}

bool ModelStore::install(const ModelDescriptor& model, const QString& verifiedFile, QString* error)
{
    if (!ensureDirectories(error))
        return false;
    const QString target = modelFilePath(model);
    // Both are replaced by renames, which would put regular files in the
    // place of a FIFO or a device: such a target is refused, and kept.
    for (const QString& replaced : {target, recordPath(target)}) {
        // Both paths are tested before anything is deleted, so a refusal leaves the previous
        // installation whole.
        if (const std::optional<QString> refused = saveTargetRefusal(replaced)) {
            if (error)
                *error = QStringLiteral("The model could not be installed at %1: %2.").arg(replaced, *refused);
            return false;
        }
    }
    // The old record goes first: a crash between the steps leaves no
    // installation rather than a file with another file's checksum.
    QFile::remove(recordPath(target));
    // QFile::rename() does not overwrite, so the old file has to go first. On a first install
    // there is nothing to remove, and the result is not looked at.
    QFile::remove(target);
    if (!QFile::rename(verifiedFile, target)) {
        if (error)
            *error = QStringLiteral("The model could not be moved to %1.").arg(target);
        return false;
    }
    // QSaveFile puts the record in place only on commit(), so it appears whole or not at all. If
    // this step fails, the moved model stays on disk but isInstalled() remains false.
    QSaveFile record(recordPath(target));
    if (!record.open(QIODevice::WriteOnly) || record.write(model.sha256.toLatin1() + '\n') < 0 || !record.commit()) {
        if (error)
            *error = QStringLiteral("The model's checksum record could not be written.");
        return false;
    }
    return true;
}

void ModelStore::forget(const ModelDescriptor& model)
{
    const QString target = modelFilePath(model);
    QFile::remove(recordPath(target));
    QFile::remove(target);
}

bool ModelStore::ensureDirectories(QString* error) const
{
    for (const QString& folder : {m_directory, stagingDirectory()}) {
        if (!QDir().mkpath(folder)) {
            if (error)
                *error = QStringLiteral("The folder %1 could not be made.").arg(folder);
            return false;
        }
    }
    return true;
}

std::optional<qint64> ModelStore::availableCapacity() const
{
    QString existing = m_directory;
    // Before the first install the models folder may not exist, and QStorageInfo needs an existing
    // path. The loop climbs to the nearest existing folder: with only /home/u/.local/share
    // present, ".../share/vorn-trevani/Models" ends there.
    while (!existing.isEmpty() && !QFileInfo(existing).isDir()) {
        const QString parent = QFileInfo(existing).absolutePath();
        // The root is its own parent; without this test the climb could go on for ever.
        if (parent == existing)
            break;
        existing = parent;
    }
    const QStorageInfo storage(existing);
    // No value means the free space is unknown, which callers must keep apart from zero bytes
    // free.
    if (!storage.isValid() || !storage.isReady())
        return std::nullopt;
    return storage.bytesAvailable();
}

} // namespace vorn
