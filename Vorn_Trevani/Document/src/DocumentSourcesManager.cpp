/*
 * Keeps the list of data sources a document has used, for reuse and for saving with the project.
 * Sources are unique by description when added but are removed by id. Changes build a new vector
 * and pass it to setUsedSources, which notifies, while fromJson fills the list directly and stays
 * silent. Additions are applied on the main thread.
 */
#include "VornTrevani/Document/DocumentSourcesManager.h"

#include "VornCore/Foundation/Json.h"
#include "VornTrevani/Platform/MainThread.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Platform/PropertyAssignment.h"

#include <algorithm>

namespace vorn {

DocumentSourcesManager::DocumentSourcesManager(QObject* parent)
    : QObject(parent)
{
}

Document* DocumentSourcesManager::document() const
{
    return static_cast<Document*>(m_document.data());
}

void DocumentSourcesManager::setDocument(Document* document)
{
    m_document = document;
}

void DocumentSourcesManager::setUsedSources(std::vector<UsedSourcePtr> sources)
{
    assignAndNotifyAlways(this, m_usedSources, std::move(sources), &DocumentSourcesManager::usedSourcesChanged);
}

bool DocumentSourcesManager::hasDescription(const std::string& description) const
{
    return std::any_of(m_usedSources.begin(), m_usedSources.end(),
        [&](const UsedSourcePtr& entry) { return entry->anyFlowSource().description() == description; });
}

// Local, Athena and BigQuery sources are recorded and other types are ignored. The entry is built
// here and shared with the posted lambda, so the caller's source need not live that long.
void DocumentSourcesManager::addUsedSource(const AnyFlowSource& source)
{
    const FlowSourceType type = source.flowSourceType();
    if (type != FlowSourceType::local && type != FlowSourceType::athena && type != FlowSourceType::bigQuery)
        return;
    auto entry = std::make_shared<const UsedSource>(source.id(), source);
    if (hasDescription(source.description()))
        return;
    postToMain(this, [this, entry] {
        // Checked again because two adds of the same source can both pass the first test before
        // either lambda runs. The second one then finds the first's entry and stops.
        if (hasDescription(entry->anyFlowSource().description()))
            return;
        auto next = m_usedSources;
        next.push_back(entry);
        setUsedSources(std::move(next));
    });
}

// The remaining entries keep their order and unknown ids are ignored. The setter runs even when
// nothing was removed.
void DocumentSourcesManager::removeUsedSources(const std::set<Uuid>& ids)
{
    std::vector<UsedSourcePtr> kept;
    for (const UsedSourcePtr& entry : m_usedSources)
        if (!ids.count(entry->id()))
            kept.push_back(entry);
    setUsedSources(std::move(kept));
}

// Entries are matched by id, so the pointers passed in need not be the ones held in the list.
void DocumentSourcesManager::removeUsedSources(const std::vector<UsedSourcePtr>& entries)
{
    std::set<Uuid> ids;
    for (const UsedSourcePtr& entry : entries)
        ids.insert(entry->id());
    removeUsedSources(ids);
}

Json DocumentSourcesManager::toJson() const
{
    Json entries = Json::array();
    for (const UsedSourcePtr& entry : m_usedSources)
        entries.push_back(entry->toJson());
    Json out = Json::object();
    out["usedSources"] = std::move(entries);
    return out;
}

std::unique_ptr<DocumentSourcesManager> DocumentSourcesManager::fromJson(const Json& value)
{
    json::requireObject(value, "the sources manager");
    auto manager = std::make_unique<DocumentSourcesManager>();
    // A project without this key reads as having no used sources. Once the key is there, nothing
    // here catches an entry that fails to decode, so the error reaches the caller.
    if (value.contains("usedSources")) {
        const Json& entries = value["usedSources"];
        json::requireArray(entries, "\"usedSources\"");
        for (const Json& entry : entries)
            manager->m_usedSources.push_back(UsedSource::fromJson(entry));
    }
    return manager;
}

Json DocumentSourcesManager::write(SaveFindings&) const
{
    return toJson();
}

DocumentManagerType DocumentSourcesManager::managerType()
{
    return storedManagerType<DocumentSourcesManager>();
}

DocumentSourcesManager* Document::sourcesManager() const
{
    return manager<DocumentSourcesManager>();
}

} // namespace vorn
