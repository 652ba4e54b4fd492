/*
 * Sets up a Document over a recording environment and stub frame controllers, fills it with named
 * items and lets tests address them by those names. The makers frame(), folder() and chart()
 * insert an item into the document and register it in a shared name map, which id() and the
 * helpers built on it read. makeOutline() has to run before rows, selection or tree are asked for,
 * since those go through the outline pointer. Items that the outline itself creates are not in the
 * map and are found by their displayed name instead.
 */
#pragma once
// A project for the outline's tests: frames and folders by name, a frame's
// chart (an item built on it), a frame's columns, the outline over it, and
// the outline written as one line of names ("A F(x y) B": folders with
// their contents).

#include "DocumentTestSupport.h"

#include "VornTrevani/Document/DataFolder.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentItemsManager.h"
#include "VornTrevani/Document/FrameController.h"
#include "VornTrevani/Sidebar/ProjectOutline.h"
#include "VornTrevani/Tabs/DocumentTabBarAdapter.h"

#include <VornCore/Foundation/Json.h>
#include <VornCore/Preview/Schema.h>

#include <QAbstractItemModelTester>

#include <map>
#include <memory>
#include <string>

namespace vorn::test {

// An item shown on a frame's data (a chart): deleting the frame takes it along.
class BuiltOnFrame final : public DocumentItem {
public:
    // The frame is held by id, not by pointer, so the chart does not keep it alive.
    BuiltOnFrame(std::string name, const Uuid& frame)
        : m_name(std::move(name))
        , m_frame(frame)
    {
    }
    [[nodiscard]] Uuid id() const override { return m_id; }
    void renewId(const Uuid& id) override { m_id = id; }
    [[nodiscard]] DocumentItemType type() const override { return DocumentItemType::Exploration; }
    [[nodiscard]] std::string name() const override { return m_name; }
    void setName(std::string name) override { m_name = std::move(name); }
    [[nodiscard]] QRectF rect() const override { return {}; }
    void setRect(const QRectF&) override {}
    [[nodiscard]] double zOrder() const override { return 0; }
    void setZOrder(double) override {}
    // Yields no record, so the item has nothing to write when a project is saved.
    [[nodiscard]] std::optional<Json> writeRecord(SaveFindings&) override { return std::nullopt; }
    // The link that ties this item to its frame.
    [[nodiscard]] std::optional<Uuid> datasetFrameId() const override { return m_frame; }

private:
    Uuid m_id = Uuid::random();
    std::string m_name;
    Uuid m_frame;
};

// Gives a frame these text columns, as its read would.
inline void giveSchema(DataFrame& frame, const std::vector<std::string>& names)
{
    std::vector<SchemaItem> columns;
    for (const std::string& name : names)
        columns.emplace_back(name, CastableType::String(), "VARCHAR");
    // The columns are captured by reference and moved into the schema, so the local vector is
    // spent once the change has run.
    frame.controller()->update(FrameChange::schema,
        [&](FrameState& state) { state.schema = std::make_shared<const Schema>(std::move(columns)); });
}

// Member order matters. The environment comes before the document, whose initializer calls
// makeDocument() and reads it. Destruction runs in reverse, so the outline goes before the
// document it was built on.
struct OutlineFixture {
    RecordingEnvironment environment;
    // One entry per call of the outline's drop callback, holding the paths of that drop.
    std::vector<QStringList> droppedFiles;
    std::unique_ptr<Document> document = makeDocument();
    // A second item registered under the same name replaces the first here, though both stay in
    // the document.
    std::map<std::string, DocumentItemPtr> byName;
    std::unique_ptr<ProjectOutline> outline;

    std::unique_ptr<Document> makeDocument()
    {
        DocumentServices services = environment.services();
        // Swaps in stub controllers before the document is built from these services.
        services.makeFrameController = stubFrameControllers();
        return std::make_unique<Document>(services, DocumentFeatures{{}, {DocumentTabBarAdapter::managerType()}});
    }

    void makeOutline()
    {
        // The callback captures this, so the fixture must stay where it is while the outline
        // lives.
        outline = std::make_unique<ProjectOutline>(*document,
            [this](Document&, const QStringList& paths) { droppedFiles.push_back(paths); });
        // Checks the outline's model on its changes from now on and aborts the run on a violation.
        tester = std::make_unique<QAbstractItemModelTester>(outline->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    }

    // Frames made without a path share the default one, so "orders" and "sales" differ in name and
    // id but not in file.
    std::shared_ptr<DataFrame> frame(const std::string& name, const std::string& path = "/data/orders.csv")
    {
        auto made = DataFrame::make(document.get(), flowFrame(name, path), QRectF(0, 0, 100, 100));
        document->itemsManager()->insertItem({made}, false);
        byName[name] = made;
        return made;
    }
    std::shared_ptr<DataFolder> folder(const std::string& name, std::initializer_list<const char*> children = {})
    {
        // Children must have been made earlier, as id() throws for an unknown name. Nested folders
        // are therefore built from the inside out.
        std::vector<Uuid> ids;
        for (const char* child : children)
            ids.push_back(id(child));
        auto made = DataFolder::make(document.get(), name, ids);
        document->itemsManager()->insertItem({made}, false);
        byName[name] = made;
        return made;
    }
    std::shared_ptr<BuiltOnFrame> chart(const std::string& name, const std::string& onFrame)
    {
        auto made = std::make_shared<BuiltOnFrame>(name, id(onFrame));
        document->itemsManager()->insertItem({made}, false);
        byName[name] = made;
        return made;
    }
    // Reads the id from the item at the time of the call, so an id renewed later is picked up.
    [[nodiscard]] Uuid id(const std::string& name) const { return byName.at(name)->id(); }
    [[nodiscard]] ProjectNavigationNode* node(const std::string& name) const { return outline->node(id(name)); }
    // A row by its name (items the outline made itself, such as copies).
    [[nodiscard]] ProjectNavigationNode* named(const std::string& name) const
    {
        // Returns the first displayed row with that name, or null if there is none.
        for (ProjectNavigationNode* each : outline->displayedNodes())
            if (each->item.base->name() == name)
                return each;
        return nullptr;
    }
    [[nodiscard]] std::set<Uuid> ids(std::initializer_list<const char*> names) const
    {
        // A set, so order and repeats in the names are lost; it suits comparisons where order does
        // not matter.
        std::set<Uuid> out;
        for (const char* name : names)
            out.insert(id(name));
        return out;
    }
    void select(std::initializer_list<const char*> names)
    {
        // Keeps the order in which the names were given.
        std::vector<Uuid> chosen;
        for (const char* name : names)
            chosen.push_back(id(name));
        outline->selectNodes(chosen);
    }
    [[nodiscard]] std::string selectedNames() const
    {
        std::string out;
        for (const ProjectNavigationNode* each : outline->selectedNodes())
            out += (out.empty() ? "" : " ") + each->item.base->name();
        return out;
    }
    [[nodiscard]] std::string tree() const { return describe(outline->rootNodes()); }
    // Works depth first, one call per folder level. A root of A, F holding x and y, and B gives
    // "A", then "A F" plus the inner "x y" in parentheses, then " B". An empty folder still shows
    // its parentheses, as in "F()", which tells it from a frame.
    static std::string describe(const std::vector<ProjectNavigationNodePtr>& level)
    {
        std::string out;
        for (const ProjectNavigationNodePtr& each : level) {
            out += (out.empty() ? "" : " ") + each->item.base->name();
            if (each->isFolder())
                out += "(" + describe(each->children()) + ")";
        }
        return out;
    }

    // Declared last so that it is destroyed first, before the outline whose model it watches.
    std::unique_ptr<QAbstractItemModelTester> tester;
};

} // namespace vorn::test
