#pragma once
// Which model a build uses and where its file lives.
//
// The configured model (ModelDescriptor::configured) comes from the build
// environment: "INTELLIGENCE_MODEL_URL" (without it, or not a URL: no
// local model), "INTELLIGENCE_MODEL_ID", "INTELLIGENCE_MODEL_FILENAME" and
// "INTELLIGENCE_MODEL_SHA256" — required: a model whose checksum the build
// does not name is never downloaded nor run.
//
// On disk ($XDG_DATA_HOME/vorn-trevani/Models):
//   <fileName>              the installed model
//   <fileName>.sha256       the checksum it was verified with
//   .incoming/<id>.part     a download under way or interrupted
//   .incoming/<id>.resume   what resuming it needs (its URL, validator, length)
//
// A model counts as installed only when its file is there with the
// recorded checksum the build names: a file copied in, left half-written or
// installed for another checksum is not. Nothing here reads a model's bytes.
//
// Any thread; no state beyond the folder.

#include <QString>
#include <QUrl>

#include <optional>

namespace vorn {

class BuildEnvironment;

struct ModelDescriptor {
    QString id;
    QString fileName;
    QUrl remoteURL;
    // Lower-case hexadecimal SHA-256 of the model file.
    QString sha256;

    friend bool operator==(const ModelDescriptor&, const ModelDescriptor&) = default;

    [[nodiscard]] static std::optional<ModelDescriptor> configured(const BuildEnvironment& environment);
    // The same for the optional embedding model ("INTELLIGENCE_EMBEDDING_MODEL_URL", …_ID, …_FILENAME, …_SHA256).
    [[nodiscard]] static std::optional<ModelDescriptor> configuredEmbedding(const BuildEnvironment& environment);
};

class ModelStore {
public:
    // $XDG_DATA_HOME/vorn-trevani/Models.
    ModelStore();
    explicit ModelStore(QString modelsDirectory);

    [[nodiscard]] const QString& modelsDirectory() const noexcept { return m_directory; }
    [[nodiscard]] QString stagingDirectory() const;
    [[nodiscard]] QString modelFilePath(const ModelDescriptor& model) const;
    [[nodiscard]] QString partFilePath(const ModelDescriptor& model) const;
    [[nodiscard]] QString resumeFilePath(const ModelDescriptor& model) const;

    [[nodiscard]] bool isInstalled(const ModelDescriptor& model) const;
    // The installed file's path, none when it is not installed.
    [[nodiscard]] std::optional<QString> installedPath(const ModelDescriptor& model) const;
    // Moves a verified file into place with its checksum record; false (the
    // reason in `error`) when the file system refuses.
    bool install(const ModelDescriptor& model, const QString& verifiedFile, QString* error);
    // Forgets the installation (a file that failed to load is downloaded again).
    void forget(const ModelDescriptor& model);

    bool ensureDirectories(QString* error) const;
    // Free bytes on the models' volume; none when it cannot be read.
    [[nodiscard]] std::optional<qint64> availableCapacity() const;

private:
    QString m_directory;
};

} // namespace vorn
