// No work is lost: a change made to a project that has a file, however the
// project was opened, reaches its file when the application quits, when the
// project closes and when the session ends; untitled projects are numbered
// so that their windows and questions can be told apart.

#include "ShellTestSupport.h"

#include "VornTrevani/ColumnOps/ColumnOperations.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/DocumentItemsManager.h"
#include "VornTrevani/Platform/ObservableUndoManager.h"
#include "VornTrevani/Shell/AppDelegate.h"
#include "VornTrevani/Shell/IncomingLinks.h"

#include <QDir>

#include <functional>

using namespace vorn;
using namespace vorn::test;

namespace {

// How the project reached the application.
enum class Opening { openCommand, commandLine, laterLaunch };
// How the user ends the work.
enum class Ending { quit, closeProject, sessionEnds };

// One row of the table: a way in, a change, a way out, and the test that recognises the change
// after reopening. The change and its check are functions, so a new kind of edit needs only a new
// row.
struct LostWorkCase {
    // Becomes part of the test's name, so it has to be unique and may hold only letters, digits
    // and underscores.
    const char* name;
    Opening opening;
    // A change of the project's only frame, through the operation the user's
    // command runs (with the document's undo manager).
    std::function<void(DataFrame& frame)> change;
    Ending ending;
    // What the reopened frame shows of the change.
    std::function<bool(const DataFrame& frame)> changed;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in failures.
// Without it, the row would be printed as raw bytes.
void PrintTo(const LostWorkCase& c, std::ostream* out)
{
    *out << c.name;
}

void renameAmount(DataFrame& frame)
{
    // The frame is given a schema with an "amount" column first, so that the rename has a column
    // to work on.
    editState(frame, [&](FrameState& s) { s.schema = std::make_shared<const Schema>(Schema({SchemaItem("id", CastableType::Integer(), "BIGINT"), SchemaItem("amount", CastableType::Double(), "DOUBLE")})); });
    ASSERT_TRUE(renameColumn(frame, "amount", "total", &frame.document()->undoManager()));
}

void sortByAmount(DataFrame& frame)
{
    addSort(frame, {FrameSortDescriptor("amount", SortOrder::reverse)}, &frame.document()->undoManager());
}

// Asks only whether there is at least one transform, not which kind, so rows that rename and rows
// that sort can share it.
bool hasSteps(const DataFrame& frame)
{
    return !frame.flowDataFrame()->transforms().empty();
}

class UnsavedWork : public ShellTest, public testing::WithParamInterface<LostWorkCase> {
protected:
    // Brings the project in by the chosen route and returns its document. The two link routes have
    // no result to hand back, so the document is looked up by its file afterwards, and a project
    // that did not open comes back as null.
    Document* openProject(const QString& path, Opening opening)
    {
        switch (opening) {
        case Opening::openCommand: return open(path).document;
        case Opening::commandLine:
        case Opening::laterLaunch: {
            // Only the controller is filled in. Opening a project file needs neither sign-in nor a
            // revealer nor the S3 folder.
            IncomingLinks links({controller.get(), nullptr, nullptr, {}, {}});
            // A later launch hands its arguments over as link texts.
            const QList<QUrl> urls = IncomingLinks::urlsOfArguments({QFileInfo(path).fileName()}, folder.path());
            QList<QUrl> received;
            // For a later launch the link goes through fully encoded text and strict parsing, as
            // it would between two processes. A path damaged by encoding would then fail to open
            // here.
            for (const QUrl& url : urls)
                received.append(opening == Opening::laterLaunch ? QUrl(url.toString(QUrl::FullyEncoded), QUrl::StrictMode) : url);
            links.openURLs(received);
            return controller->documentForFile(path);
        }
        }
        return nullptr;
    }
};

} // namespace

// The project is opened, changed and ended as the row says, and then read again from its file. No
// alert answer is scripted, since a project that has a file must be saved without a question.
TEST_P(UnsavedWork, AChangeReachesTheProjectsFileWithoutAskingAndWithoutLosingIt)
{
    const LostWorkCase& c = GetParam();
    const QString path = project(QStringLiteral("Sales.vornproj"));
    Document* document = openProject(path, c.opening);
    ASSERT_NE(document, nullptr);
    ASSERT_FALSE(document->isEdited());
    ASSERT_EQ(document->frames().size(), 1u);
    document->setAutosaveDelay(60'000); // the ending must save, not the timer

    c.change(*document->frames().front());
    EXPECT_TRUE(document->isEdited()) << "the change counts as unsaved work";

    const auto registry = std::make_unique<WindowManager>(WindowManager::Windows{});
    AppDelegate delegate({controller.get(), registry.get(), {}});
    switch (c.ending) {
    // Quitting takes two steps in this order: the delegate first agrees to terminate, and only
    // then is told that termination is happening.
    case Ending::quit:
        ASSERT_TRUE(delegate.applicationShouldTerminate());
        delegate.applicationWillTerminate();
        break;
    case Ending::closeProject: ASSERT_TRUE(controller->closeDocument(*document)); break;
    case Ending::sessionEnds:
        // False means that nobody can be asked, so the work has to be saved without any dialog.
        ASSERT_TRUE(delegate.applicationShouldEndSession(false));
        delegate.applicationWillTerminate();
        break;
    }
    EXPECT_TRUE(environment.alerts.presented().isEmpty()) << "a project with a file is saved, not asked about";
    drainEvents();
    // No project may still be open here. Otherwise the reopening below could return the document
    // in memory and would prove nothing about the file.
    ASSERT_TRUE(controller->documents().empty());

    const Opened reopened = open(path);
    ASSERT_NE(reopened.document, nullptr);
    ASSERT_EQ(reopened.document->frames().size(), 1u);
    EXPECT_TRUE(c.changed(*reopened.document->frames().front())) << "the change is in the file";
}

// The rows do not combine every opening with every ending, but each opening and each ending occurs
// in at least one of them. The lambda at the end names each test after its row.
INSTANTIATE_TEST_SUITE_P(Cases, UnsavedWork,
    testing::Values(LostWorkCase{"renameThenQuit", Opening::openCommand, renameAmount, Ending::quit, hasSteps},
        LostWorkCase{"sortThenQuit", Opening::openCommand, sortByAmount, Ending::quit, hasSteps},
        LostWorkCase{"sortThenCloseProject", Opening::openCommand, sortByAmount, Ending::closeProject, hasSteps},
        LostWorkCase{"handedOverByALaterLaunch", Opening::laterLaunch, sortByAmount, Ending::quit, hasSteps},
        LostWorkCase{"openedFromTheCommandLine", Opening::commandLine, renameAmount, Ending::closeProject, hasSteps},
        LostWorkCase{"sessionEndsWithoutAsking", Opening::openCommand, renameAmount, Ending::sessionEnds, hasSteps}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(ShellTest, UndoingEveryChangeLeavesTheProjectUnchangedAndAutosaveWritesInPlace)
{
    const QString path = project(QStringLiteral("Sales.vornproj"));
    Document* document = open(path).document;
    ASSERT_NE(document, nullptr);
    DataFrame& frame = *document->frames().front();
    sortByAmount(frame);
    ASSERT_TRUE(document->isEdited());
    // One change and one undo bring the document back to the state in its file, so it no longer
    // counts as edited. The redo makes it differ again.
    document->observableUndoManager()->undo();
    EXPECT_FALSE(document->isEdited()) << "back where the file is";
    document->observableUndoManager()->redo();
    EXPECT_TRUE(document->isEdited());

    // The short delay is set only after the undo checks. Set earlier, autosave could clear the
    // edited state between two of them.
    document->setAutosaveDelay(10);
    sortByAmount(frame); // the same sort again replaces the step: still a change
    ASSERT_TRUE(processEventsUntil([&] { return !document->isEdited(); })) << "autosave wrote the project";
    // A second document reads the file directly, without the controller, so the step it finds
    // comes from disk and not from the project that is still open.
    Document reread(environment.services());
    reread.readURL(path, QString::fromLatin1(Document::projectTypeName));
    EXPECT_TRUE(hasSteps(*reread.frames().front()));
}

TEST_F(ShellTest, TheSessionEndAsksAsQuittingDoesWhenItMayAndACancelKeepsTheSession)
{
    const auto registry = std::make_unique<WindowManager>(WindowManager::Windows{});
    AppDelegate delegate({controller.get(), registry.get(), {}});
    Document* untitled = controller->newDocument();
    // The added frame gives the untitled project something to lose. With no file to save to, it
    // can only be kept by asking the user.
    untitled->itemsManager()->addItem({DataFrame::make(untitled, flowFrame("Orders"), QRectF())}, false);

    environment.alerts.answer("Cancel");
    EXPECT_FALSE(delegate.applicationShouldEndSession(true)) << "the user stays: the logout is cancelled";
    EXPECT_EQ(environment.alerts.presented().size(), 1);
    EXPECT_EQ(controller->documents().size(), 1u);

    // The same unsaved project no longer holds up the session, because the argument forbids
    // asking. The number of alerts stays at one.
    EXPECT_TRUE(delegate.applicationShouldEndSession(false)) << "nobody can be asked: the session ends";
    EXPECT_EQ(environment.alerts.presented().size(), 1);
}

TEST_F(ShellTest, UntitledProjectsAreNumberedSoTheirWindowsCanBeToldApart)
{
    Document* first = controller->newDocument();
    Document* second = controller->newDocument();
    Document* third = open(file("orders.csv")).document; // a data file becomes an untitled project too
    EXPECT_EQ(AppController::displayName(*first), QStringLiteral("Untitled"));
    EXPECT_EQ(AppController::displayName(*second), QStringLiteral("Untitled 2"));
    EXPECT_EQ(AppController::displayName(*third), QStringLiteral("Untitled 3"));

    ASSERT_TRUE(controller->closeDocument(*second));
    // Numbers 1 and 3 are still in use, so the new project takes the gap at 2 and not 4. The
    // projects already open keep their numbers, as the question about "Untitled 3" below confirms.
    EXPECT_EQ(AppController::displayName(*controller->newDocument()), QStringLiteral("Untitled 2")) << "the free number";

    const QString path = project(QStringLiteral("Quarterly Sales.vornproj"));
    EXPECT_EQ(AppController::displayName(*open(path).document), QStringLiteral("Quarterly Sales"));
    // The third project holds the data of orders.csv and has no file of its own, so closing it
    // asks first. The answer has to be ready before the call.
    environment.alerts.answer("Don't Save");
    ASSERT_TRUE(controller->closeDocument(*third));
    EXPECT_EQ(environment.alerts.presented().back().message,
        QStringLiteral("Do you want to save the changes made to the project \u201CUntitled 3\u201D?"));
}
