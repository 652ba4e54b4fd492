#pragma once
// The sources a project has used: local files and Athena and BigQuery tables,
// oldest first, without two entries of equal description. Shown by the
// sidebar's source list and stored under the project key "sourcesManager" as
// {"usedSources": [ … ]}.
//
// Main thread only. Owned by the document.

#include "VornTrevani/Document/DocumentManager.h"
#include "VornTrevani/Document/UsedSource.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <set>
#include <vector>

namespace vorn {

class Document;

class DocumentSourcesManager : public QObject, public DocumentManager {
    Q_OBJECT

public:
    static constexpr const char* storageKey = "sourcesManager";
    explicit DocumentSourcesManager(QObject* parent = nullptr);
    // The document's registration of it.
    static DocumentManagerType managerType();

    [[nodiscard]] Document* document() const;
    void setDocument(Document* document);

    // Published: replaced as a whole; usedSourcesChanged follows each change.
    [[nodiscard]] const std::vector<UsedSourcePtr>& usedSources() const noexcept { return m_usedSources; }
    void setUsedSources(std::vector<UsedSourcePtr> sources);

    // Records the source unless its kind is not remembered (only local,
    // athena and bigQuery are) or an entry with an equal description exists.
    // The append happens on a later turn of the main loop; the check runs now
    // and again at the append, so two quick adds of one source record it once.
    void addUsedSource(const AnyFlowSource& source);
    void removeUsedSources(const std::set<Uuid>& ids);
    void removeUsedSources(const std::vector<UsedSourcePtr>& entries);

    [[nodiscard]] Json toJson() const;
    // Absent "usedSources": empty. Throws DecodingError for a non-array or a bad entry.
    static std::unique_ptr<DocumentSourcesManager> fromJson(const Json& value);

    // DocumentManager
    [[nodiscard]] const char* key() const override { return storageKey; }
    [[nodiscard]] Json write(SaveFindings& findings) const override;
    void bind(Document& document) override { setDocument(&document); }

signals:
    void usedSourcesChanged();

private:
    [[nodiscard]] bool hasDescription(const std::string& description) const;

    QPointer<QObject> m_document;
    std::vector<UsedSourcePtr> m_usedSources;
};

} // namespace vorn
