#pragma once
// The fixture of the items manager's tests: a document whose tab state
// records what the items manager asks of the tabs, a canvas that records its
// elements, and the item-change events the document sends. Tests of features
// that act with the items manager (charts, connections) make it with their
// registrations.

#include "DocumentTestSupport.h"

#include <VornCore/Foundation/Json.h>

#include "VornTrevani/Document/DataFolder.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentCanvas.h"
#include "VornTrevani/Document/DocumentItemsManager.h"
#include "VornTrevani/Document/DocumentTabBar.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vorn::test {

struct TabLog {
    std::vector<Uuid> closed;
    std::vector<std::pair<Uuid, std::string>> renamed;
    std::vector<std::pair<Uuid, Uuid>> replaced;
};

// A tab state stored under "tabBarManager" that only records the edits.
class RecordingTabBar final : public DocumentManager, public DocumentTabBar {
public:
    explicit RecordingTabBar(TabLog& log)
        : m_log(log)
    {
    }
    static DocumentManagerType managerType(TabLog& log)
    {
        return {"tabBarManager", [&log] { return std::make_unique<RecordingTabBar>(log); },
            [&log](const Json&) { return std::make_unique<RecordingTabBar>(log); }};
    }
    const char* key() const override { return "tabBarManager"; }
    Json write(SaveFindings&) const override { return Json::object(); }
    void bind(Document&) override {}
    void closeTabs(const std::vector<DocumentItemPtr>& items) override
    {
        for (const auto& item : items)
            m_log.closed.push_back(item->id());
    }
    void renameTabs(const Uuid& id, const std::string& name) override { m_log.renamed.emplace_back(id, name); }
    void replaceTab(const Uuid& oldId, const DocumentItem& item) override { m_log.replaced.emplace_back(oldId, item.id()); }

private:
    TabLog& m_log;
};

class RecordingCanvas final : public DocumentCanvas {
public:
    std::map<Uuid, QRectF> elements;
    QRectF visible{4300, 4550, 1400, 900};
    void reloadCanvas() override {}
    QRectF visibleContentRect() const override { return visible; }
    std::optional<QRectF> elementRect(const Uuid& id) const override
    {
        const auto it = elements.find(id);
        return it == elements.end() ? std::nullopt : std::optional<QRectF>(it->second);
    }
    void addElements(const std::vector<DocumentItemPtr>& items, bool) override
    {
        for (const auto& item : items)
            elements[item->id()] = item->rect();
    }
    void removeElements(const std::vector<Uuid>& ids) override
    {
        for (const auto& id : ids)
            elements.erase(id);
    }
    void refreshConnections() override { ++connectionRefreshes; }
    int connectionRefreshes = 0;
};

class ItemsManagerFixture : public ::testing::Test {
protected:
    // A document with the recording tab state and the features' `more`.
    explicit ItemsManagerFixture(DocumentFeatures more = {})
    {
        more.managers.push_back(RecordingTabBar::managerType(tabs));
        document = std::make_unique<Document>(environment.services(), std::move(more));
        QObject::connect(document.get(), &Document::itemChange, [this](const DocumentItemChange& change) { changes.push_back(change); });
    }

    DocumentItemsManager& manager() { return *document->itemsManager(); }
    std::shared_ptr<DataFrame> frame(const std::string& name)
    {
        return DataFrame::make(document.get(), flowFrame(name), QRectF(0, 0, 100, 100));
    }
    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (const auto& item : document->items())
            out.push_back(item->name());
        return out;
    }

    RecordingEnvironment environment;
    TabLog tabs;
    std::unique_ptr<Document> document;
    std::vector<DocumentItemChange> changes;
};

} // namespace vorn::test
