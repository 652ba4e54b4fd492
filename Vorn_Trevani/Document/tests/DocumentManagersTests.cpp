// How a document hosts the managers its owner registers: made with the
// document, read from their member of the project file as a whole or not at
// all, written in the file's order, bound to the document; and the members of
// features a document was made without, kept in their place.

#include "DocumentTestSupport.h"
#include "VornCore/Foundation/Json.h"
#include "VornCore/Preview/MaterializedFrame.h"
#include "JsonKeys.h"

#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentLayoutManager.h"
#include "VornTrevani/Document/SaveFindings.h"

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

const char* const projectId = "0F0F0F0F-0F0F-4F0F-8F0F-0F0F0F0F0F0F";

// A manager that stores one number and remembers the document it was bound to.
class CountingManager final : public DocumentManager {
public:
    explicit CountingManager(int64_t count = 0)
        : count(count)
    {
    }
    // A type consists of the key, a maker for a fresh manager and a reader that builds one from
    // the stored member. The document calls the maker when it is created and the reader when a
    // project holds the key.
    static DocumentManagerType type()
    {
        return {"counter", [] { return std::make_unique<CountingManager>(); },
            [](const Json& stored) {
                // Checked before the value is taken, so that a wrong kind of value raises a
                // DecodingError, the error the read is expected to pass on with the key in front.
                // The text "seven" ends here.
                if (!stored.is_number_integer())
                    throw DecodingError(DecodingError::Kind::typeMismatch, "Expected an integer.");
                return std::make_unique<CountingManager>(stored.get<int64_t>());
            }};
    }
    const char* key() const override { return "counter"; }
    Json write(SaveFindings&) const override { return count; }
    void bind(Document& document) override { boundTo = &document; }

    int64_t count;
    // Borrowed, not owned: it serves to compare addresses with the document that did the binding.
    Document* boundTo = nullptr;
};

// A manager that lives only while the project is open: it counts how many
// were made, and is never written.
class SessionManager final : public DocumentManager {
public:
    // The counter is captured by reference and must outlive the documents that use this type. The
    // empty last part means there is no reader, which marks the manager as one that is not stored.
    static DocumentManagerType type(int& made)
    {
        return {"session", [&made] {
                    ++made;
                    return std::make_unique<SessionManager>();
                },
            {}};
    }
    const char* key() const override { return "session"; }
    Json write(SaveFindings&) const override
    {
        // Records a failure without leaving the function, so a value still has to be returned.
        ADD_FAILURE() << "a manager without a reader is never written";
        return {};
    }
    void bind(Document& document) override { boundTo = &document; }

    Document* boundTo = nullptr;
};

// The members are pasted straight after the id, so the text must begin with a comma unless it is
// empty. Passing ,"counter":7 gives an object with the two members id and counter.
QByteArray project(const std::string& members)
{
    return QByteArray::fromStdString(std::string(R"({"id":")") + projectId + "\"" + members + "}");
}

} // namespace

// Reading does not update the managers in place: it builds a new set, binds it to the document and
// announces the exchange once. Pointers from before the read must therefore be fetched again.
TEST(DocumentManagers, ARegisteredManagerIsMadeReadWrittenAndBound)
{
    RecordingEnvironment environment;
    Document document(environment.services(), {{}, {CountingManager::type()}});
    CountingManager* made = document.manager<CountingManager>();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->boundTo, &document);

    SignalRecorder<> replaced(&document, &Document::managersReplaced);
    // The unknown member later stands before counter in the input, so the output order checked
    // below cannot come from simply copying the file.
    document.readProject(project(R"(,"later":1,"counter":7)"));
    CountingManager* read = document.manager<CountingManager>();
    ASSERT_NE(read, nullptr);
    EXPECT_NE(read, made) << "a read makes a new set";
    EXPECT_EQ(read->count, 7);
    // The reader only builds the manager. Binding is a step of its own, and without it the new
    // manager would have no document.
    EXPECT_EQ(read->boundTo, &document);
    EXPECT_EQ(replaced.count(), 1);

    const Json saved = Json::parse(document.projectData().toStdString());
    EXPECT_EQ(keysOf(saved), (std::vector<std::string>{"formatVersion", "id", "frames", "folders", "dynamicFrames",
                                 "layoutManager", "selectionManager", "sourcesManager", "counter", "later"}))
        << "a member the format does not name comes after the format's, before the unknown ones";
    EXPECT_EQ(saved["counter"], 7);
}

// A type without a reader goes through its maker on every read, and the value stored under its key
// is treated like any unknown member: not interpreted, but written back.
TEST(DocumentManagers, AManagerWithoutReaderIsMadeAnewAtEveryReadAndNeverStored)
{
    RecordingEnvironment environment;
    int made = 0;
    Document document(environment.services(), {{}, {SessionManager::type(made)}});
    ASSERT_NE(document.manager<SessionManager>(), nullptr);
    // Creating the document already makes one; the read below makes the second.
    EXPECT_EQ(made, 1);

    document.readProject(project(R"(,"session":{"kept":true})"));
    EXPECT_EQ(made, 2) << "a read makes a new one, whatever the file holds under its key";
    ASSERT_NE(document.manager<SessionManager>(), nullptr);
    EXPECT_EQ(document.manager<SessionManager>()->boundTo, &document);

    const Json saved = Json::parse(document.projectData().toStdString());
    EXPECT_EQ(saved["session"], Json::parse(R"({"kept":true})")) << "a member under its key is kept as an unknown one";
    // This document has read no file, so there is no foreign member to hand back, and the manager
    // itself adds nothing to the output.
    Document fresh(environment.services(), {{}, {SessionManager::type(made)}});
    EXPECT_FALSE(Json::parse(fresh.projectData().toStdString()).contains("session"));
}

// All members are read before any manager is exchanged. One bad member throws, and the document
// goes on with the managers it had.
TEST(DocumentManagers, AMemberThatDoesNotReadLeavesEveryManagerAsItWas)
{
    RecordingEnvironment environment;
    Document document(environment.services(), {{}, {CountingManager::type()}});
    CountingManager* before = document.manager<CountingManager>();
    DocumentLayoutManager* layout = document.layoutManager();
    try {
        // The layout member is valid and asks for another sidebar section, while counter is text.
        // If managers were exchanged one at a time, the layout could have changed before counter
        // failed.
        document.readProject(project(R"(,"layoutManager":{"sidebarPanelSection":"advisory","inspectorPanelSection":"preview"},"counter":"seven")"));
        FAIL() << "read";
    } catch (const DecodingError& error) {
        // The reader's message arrives with the key in front, which tells which member was at
        // fault.
        EXPECT_EQ(std::string(error.what()), "counter: Expected an integer.");
    }
    // The addresses are compared, not just the contents: the same objects must still be in place.
    EXPECT_EQ(document.manager<CountingManager>(), before);
    EXPECT_EQ(document.layoutManager(), layout);
    EXPECT_EQ(document.layoutManager()->sidebarSection(), SidebarSectionType::document);
}

// A document made without a feature (here all of them) still writes back the
// feature's members, in the place the format gives them.
TEST(DocumentManagers, MembersOfFeaturesNotRegisteredAreWrittenBackInTheirPlace)
{
    RecordingEnvironment environment;
    // The features' members stand in a different order from the one the format uses, with assets
    // and canvasCharts even before the id.
    const Json input = Json::parse(std::string(R"({"assets":{"assets":{}},"canvasCharts":[{"id":"x"}],"id":")") + projectId
        + R"(","explorations":[{"keep":true}],"tabBarManager":{"tabs":[1]},"connections":[],"canvasManager":{"zoomLevel":3}})");
    Document document(environment.services());
    document.readProject(QByteArray::fromStdString(input.dump()));

    const Json saved = Json::parse(document.projectData().toStdString());
    // Members the format names return to their fixed places even though no manager reads them.
    // Those that the input lacked, such as frames and folders, are written as well.
    EXPECT_EQ(keysOf(saved), (std::vector<std::string>{"formatVersion", "id", "frames", "folders", "explorations",
                                 "connections", "dynamicFrames", "layoutManager", "tabBarManager", "canvasManager",
                                 "selectionManager", "sourcesManager", "assets", "canvasCharts"}));
    // The contents are compared one key at a time, because a right order alone would not show that
    // the values survived.
    for (const char* key : {"explorations", "connections", "tabBarManager", "canvasManager", "assets", "canvasCharts"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(saved[key], input[key]);
    }
}

// A key can have one manager. A later registration under a key in use is reported and dropped, and
// the document is still created with the rest.
TEST(DocumentManagers, ARegistrationWhoseKeyIsTakenIsRefused)
{
    CapturedMessages messages;
    // Two of the three are refused: the second counter clashes with the first, and the layout type
    // clashes with the layout manager the document brings itself.
    Document document({}, {{}, {CountingManager::type(), CountingManager::type(), DocumentLayoutManager::managerType()}});
    EXPECT_EQ(document.managers().size(), 3u) << "layout, sources and one counter";
    ASSERT_EQ(messages.messages().size(), 2);
    EXPECT_TRUE(messages.messages()[0].startsWith(QStringLiteral("Check failed: ")));
}
