// The outline's tree as the document's items, folders and top-level order
// make it, and where a dragged block of ids lands.

#include "OutlineTestSupport.h"

#include "VornTrevani/Sidebar/ProjectNavigationNode.h"

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// One outline to build, with items and top-level order given by name and the expected tree in the
// notation of OutlineFixture::describe: "F(x y)" is a folder with two children, "F()" an empty
// one.
struct TreeCase {
    const char* name;
    // Items in item order: "A" a frame, "F:x,y" a folder listing x and y
    // ("?" names an item that is not visible).
    std::vector<const char*> items;
    std::vector<const char*> rootOrder;
    const char* tree;
    friend void PrintTo(const TreeCase& row, std::ostream* out) { *out << row.name; }
};

class BuildingTheTree : public ::testing::TestWithParam<TreeCase> {};

TEST_P(BuildingTheTree, FromItemsFoldersAndTheRootOrder)
{
    Document document;
    std::map<std::string, Uuid> ids;
    // Folders are kept with the names of their children until all items exist, because a folder
    // may list an item that comes later, as F does with G in "F:G,x", "G:F".
    std::vector<std::pair<std::shared_ptr<DataFolder>, std::vector<std::string>>> folders;
    std::vector<AnyDocumentItem> items;
    for (const std::string spec : GetParam().items) {
        const auto colon = spec.find(':');
        // Without a colon the position is npos, and substr then takes the whole text as the name.
        const std::string name = spec.substr(0, colon);
        DocumentItemPtr item;
        if (colon == std::string::npos) {
            item = DataFrame::make(&document, flowFrame(name), QRectF());
        } else {
            auto folder = DataFolder::make(&document, name);
            std::vector<std::string> children;
            // For "F:y,x" at starts at 2: the comma at 3 gives "y", then at is 4, no comma is
            // found, the end at 5 gives "x", and at becomes 6, which ends the loop. For "F:" the
            // only piece is empty and is skipped.
            for (size_t at = colon + 1; at <= spec.size();) {
                const size_t comma = std::min(spec.find(',', at), spec.size());
                if (comma > at)
                    children.push_back(spec.substr(at, comma - at));
                at = comma + 1;
            }
            folders.emplace_back(folder, children);
            item = folder;
        }
        ids[name] = item->id();
        items.emplace_back(item);
    }
    // An id that belongs to none of the items, so a folder can list something the tree is not
    // given.
    ids["?"] = Uuid::random();
    for (auto& [folder, children] : folders) {
        std::vector<Uuid> childIds;
        for (const std::string& child : children)
            childIds.push_back(ids.at(child));
        // The folder is changed through its shared pointer, so the entry already placed in items
        // sees the new children.
        folder->setChildrenIds(childIds);
    }
    std::vector<Uuid> order;
    for (const char* name : GetParam().rootOrder)
        order.push_back(ids.at(name));
    EXPECT_EQ(OutlineFixture::describe(ProjectNavigationNode::buildTree(items, order)), GetParam().tree);
}

// An item appears once even if several folders list it: the later folder wins, so x leaves F for
// G. When F and G list each other, one of the two links has to give way, or neither would be
// reachable from the top; here F stays at the top and holds G.
INSTANTIATE_TEST_SUITE_P(Cases, BuildingTheTree,
    ::testing::Values(TreeCase{"NoItems", {}, {}, ""},
        TreeCase{"ItemOrderWithoutARootOrder", {"B", "C", "A"}, {}, "B C A"},
        TreeCase{"TheRootOrderFirstThenTheRestInItemOrder", {"B", "C", "A"}, {"A", "C"}, "A C B"},
        TreeCase{"AnEmptyFolderIsEmpty", {"A", "F:"}, {}, "A F()"},
        TreeCase{"FolderContentsInTheirOwnOrder", {"x", "y", "F:y,x"}, {}, "F(y x)"},
        TreeCase{"AChildThatIsNotVisibleIsSkipped", {"x", "F:?,x"}, {}, "F(x)"},
        TreeCase{"NestedFoldersShowOnlyInsideTheirParent", {"a", "G:a", "F:G"}, {}, "F(G(a))"},
        TreeCase{"AnItemTwoFoldersListSitsInTheLaterOne", {"x", "F:x", "G:x"}, {}, "F() G(x)"},
        TreeCase{"FoldersListingEachOtherStayVisible", {"x", "F:G,x", "G:F"}, {}, "F(G() x)"},
        TreeCase{"ARepeatedRootOrderIdKeepsItsFirstPlace", {"A", "B", "C"}, {"C", "A", "C"}, "C A B"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(ProjectNavigationNode, FindsItselfFirstAndRemovesOnlyItsOwnChildren)
{
    Document document;
    auto folder = DataFolder::make(&document, "F");
    auto inner = DataFrame::make(&document, flowFrame("x"), QRectF());
    auto stranger = std::make_shared<ProjectNavigationNode>(AnyDocumentItem(DataFrame::make(&document, flowFrame("s"), QRectF())));
    auto node = std::make_shared<ProjectNavigationNode>(AnyDocumentItem(folder));
    auto child = std::make_shared<ProjectNavigationNode>(AnyDocumentItem(inner));
    node->appendChild(child);
    EXPECT_EQ(node->node(folder->id()), node.get());
    EXPECT_EQ(node->node(inner->id()), child.get());
    EXPECT_TRUE(child->hasAncestor(folder->id()));

    // This gives the stranger a child for the same folder that node shows, so the two are related
    // by item but not as parent and child.
    stranger->insertChild(0, std::make_shared<ProjectNavigationNode>(AnyDocumentItem(folder)));
    node->removeChild(*stranger);
    EXPECT_EQ(node->children().size(), 1u) << "a node that is no child changes nothing";
    node->removeChild(*child);
    EXPECT_TRUE(node->children().empty());
    // The local shared pointer keeps the child alive after its removal, and its link to the parent
    // must be cleared, not left pointing at the old one.
    EXPECT_EQ(child->parent(), nullptr);
}

// Each letter stands for one id: order is the list before the move, moving the block in the order
// it was picked up, and index the gap it is dropped into.
struct ReorderCase {
    const char* name;
    const char* order;
    const char* moving;
    long index;
    const char* result;
    friend void PrintTo(const ReorderCase& row, std::ostream* out) { *out << row.name; }
};

class Reordering : public ::testing::TestWithParam<ReorderCase> {};

TEST_P(Reordering, PutsTheMovedBlockWhereTheIndexPointed)
{
    std::map<char, Uuid> ids;
    // Letters get their id on first use and keep it, so the B in the moving block is the same id
    // as the B in the order.
    const auto list = [&](const char* letters) {
        std::vector<Uuid> out;
        for (const char* c = letters; *c; ++c) {
            if (!ids.count(*c))
                ids[*c] = Uuid::random();
            out.push_back(ids[*c]);
        }
        return out;
    };
    const std::vector<Uuid> result = reorderedIds(list(GetParam().order), list(GetParam().moving), GetParam().index);
    std::string letters;
    // Turns the ids back into letters so a failure shows readable text. A lost or doubled id would
    // show as a missing or repeated letter.
    for (const Uuid& id : result)
        for (const auto& [letter, each] : ids)
            if (each == id)
                letters += letter;
    EXPECT_EQ(letters, GetParam().result);
}

// The index counts gaps in the list before anything is taken out. Moving B to 3 in ABCD points
// between C and D; with B removed that gap is at 2, which gives ACBD. Indices outside the list are
// brought to its nearest end, so -4 acts as 0 and 99 as 4.
INSTANTIATE_TEST_SUITE_P(Cases, Reordering,
    ::testing::Values(ReorderCase{"BetweenCAndD", "ABCD", "B", 3, "ACBD"},
        ReorderCase{"ANegativeIndexIsTheFront", "ABCD", "D", -4, "DABC"},
        ReorderCase{"PastTheEndAppends", "ABCD", "A", 99, "BCDA"},
        ReorderCase{"ABlockKeepsItsOrder", "ABCDE", "DB", 1, "ADBCE"},
        ReorderCase{"IdsNotInTheListAreInserted", "ABC", "X", 1, "AXBC"}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
