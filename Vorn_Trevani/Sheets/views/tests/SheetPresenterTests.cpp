// The sheets of a document window as requests: each request reaches the
// dialog registered for its type with its payload, one sheet at a time,
// oldest first; a request nobody registered a dialog for fails softly and
// shows nothing.

#include "TabsTestSupport.h"

#include "VornTrevani/ColumnOps/TransformSheetRequests.h"
#include "VornTrevani/Document/DocumentSheetsManager.h"
#include "VornTrevani/Export/ExportSheetRequests.h"
#include "VornTrevani/Import/ImportSheetRequests.h"
#include "VornTrevani/TestSupport/WidgetTest.h"
#include "VornTrevani/TestSupport/WindowWalks.h"
#include "VornTrevani/SheetsViews/SheetPresenter.h"

#include <QDialog>
#include <QPointer>

#include <gtest/gtest.h>

namespace vorn {
namespace {

using test::processEventsUntil;

// A feature's request that no window registers a dialog for.
struct UnbuiltSheetItem final : SheetRequest {};

// The comma is put in front of a value only once `out` holds text, so {"amount", "id"} gives
// "amount,id" and an empty list gives an empty string.
std::string joined(const std::vector<std::string>& values)
{
    std::string out;
    for (const std::string& value : values)
        out += (out.empty() ? "" : ",") + value;
    return out;
}

class SheetPresenterTest : public testing::Test {
protected:
    SheetPresenterTest() { window.show(); }

    // The window's presenter with a dialog for each of the requests below;
    // each factory notes what it was given.
    void makePresenter()
    {
        // The constructor and each registration below ask for a presentation, but that runs on a
        // later turn of the event loop and only once for all of them. A request posted before the
        // presenter existed therefore finds its dialog registered; were it looked at right away,
        // it would be ended as one nobody can show.
        presenter = std::make_unique<SheetPresenter>(*document, &window);
        presenter->registerSheet<SortByItem>([this](const SortByItem& item, Document& of, QWidget* parent) {
            return made("sort by " + item.frameId.toString() + " " + joined(item.columns), of, parent);
        });
        presenter->registerSheet<SplitColumnItem>([this](const SplitColumnItem& item, Document& of, QWidget* parent) {
            return made("split " + item.column, of, parent);
        });
        presenter->registerSheet<ExportItem>([this](const ExportItem& item, Document& of, QWidget* parent) {
            // An ExportItem without a frame is noted as "selection", so the note tells the two
            // forms of the request apart.
            return made("export " + (item.frameId ? item.frameId->toString() : std::string("selection")), of, parent);
        });
        presenter->registerSheet<SourceImportItem>([this](const SourceImportItem&, Document& of, QWidget* parent) {
            return made("source picker", of, parent);
        });
        presenter->registerSheet<SheetAlertItem>([this](const SheetAlertItem& item, Document& of, QWidget* parent) {
            return made("alert " + item.title + " / " + item.message.value_or("-"), of, parent);
        });
    }

    // Runs only when a request's turn comes, so `calls` lists the sheets in the order they were
    // made, not the order they were requested. The checks are EXPECT because GoogleTest's ASSERT
    // macros need a function returning void. The presenter releases the dialog, not the test.
    QDialog* made(const std::string& what, Document& of, QWidget* parent)
    {
        EXPECT_EQ(&of, document.get());
        EXPECT_EQ(parent, &window);
        calls.push_back(what);
        return new QDialog(parent);
    }

    DocumentSheetsManager& sheets() { return *document->sheetsManager(); }
    // Requests are shown on a later turn, so the event loop has to run before the answer is known.
    // The sheet is tested first because presentedRequest() is null while nothing is shown. Ids are
    // compared, so it serves requests posted by value and by shared pointer alike.
    bool presents(const SheetRequest& request)
    {
        return processEventsUntil([&] {
            return presenter->presentedSheet() && presenter->presentedRequest()->id == request.id;
        });
    }
    // A closed sheet stays a child of the window until its deleteLater() is carried out, so only
    // visible dialogs count.
    int openDialogs() const
    {
        int count = 0;
        for (QDialog* dialog : window.findChildren<QDialog*>())
            count += dialog->isVisible() ? 1 : 0;
        return count;
    }

    // Members are destroyed in reverse order, and the order matters: the presenter is a child of
    // `window` but owned by the unique_ptr, so it has to go first, or the window would delete it
    // as well. Its destructor also still speaks to the document's manager, so `document` has to
    // outlive it.
    test::RecordingEnvironment environment;
    std::unique_ptr<Document> document = test::tabbedDocument(environment);
    QWidget window;
    std::unique_ptr<SheetPresenter> presenter;
    std::vector<std::string> calls;
};

TEST_F(SheetPresenterTest, EachRequestReachesTheDialogRegisteredForItsTypeWithItsPayload)
{
    makePresenter();
    const Uuid frame = Uuid::random();
    SortByItem sortBy;
    sortBy.frameId = frame;
    sortBy.columns = {"amount", "id"};
    SplitColumnItem split;
    split.column = "name";
    const struct {
        const char* what;
        SheetRequestPtr request;
        std::string made;
    } cases[] = {
        {"an item", std::make_shared<const SortByItem>(sortBy), "sort by " + frame.toString() + " amount,id"},
        {"another item", std::make_shared<const SplitColumnItem>(split), "split name"},
        {"an optional frame", std::make_shared<const ExportItem>(frame), "export " + frame.toString()},
        {"no frame", std::make_shared<const ExportItem>(), "export selection"},
        {"no payload", std::make_shared<const SourceImportItem>(), "source picker"},
        {"the document's alert", std::make_shared<const SheetAlertItem>("T", "M"), "alert T / M"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied for each case, so that the comparison below also shows the factory ran exactly
        // once for this request.
        calls.clear();
        sheets().request(c.request);
        ASSERT_TRUE(presents(*c.request));
        EXPECT_EQ(calls, std::vector<std::string>{c.made});
        QDialog* sheet = presenter->presentedSheet();
        EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
        EXPECT_TRUE(sheet->isVisible());

        // reject() emits finished() before it returns, and the presenter's handler ends the
        // request there and then, so the two checks below need no turn of the event loop.
        sheet->reject();
        EXPECT_FALSE(sheets().isOpen(c.request->id)) << "closing the sheet ends its request";
        EXPECT_EQ(presenter->presentedSheet(), nullptr);
    }
}

// Escape on a presented sheet, from where the keyboard is, closes it and
// ends its request, as its Cancel does; the next waiting request shows.
TEST_F(SheetPresenterTest, EscapeClosesThePresentedSheetAndEndsItsRequest)
{
    makePresenter();
    const auto first = std::make_shared<const SplitColumnItem>();
    const auto second = std::make_shared<const SourceImportItem>();
    // Both are posted before the event loop runs, so a single look at the queue finds them
    // together and takes the front one.
    sheets().request(first);
    sheets().request(second);
    ASSERT_TRUE(presents(*first));
    EXPECT_EQ(test::escapeLeavesOpen(presenter->presentedSheet()), QString());
    EXPECT_FALSE(sheets().isOpen(first->id));
    EXPECT_TRUE(presents(*second)) << "the next request shows once the first is gone";
}

TEST_F(SheetPresenterTest, ARequestWithoutARegisteredDialogFailsSoftlyAndShowsNothing)
{
    makePresenter();
    EXPECT_FALSE(sheets().canPresent<UnbuiltSheetItem>());
    // Has to exist before the event loop runs: the failed check is reported when the request's
    // turn comes, not when it is posted.
    test::CapturedMessages messages;
    const UnbuiltSheetItem unbuilt;
    const SheetAlertItem next("after");
    sheets().request(unbuilt);
    sheets().request(next);
    // One pass of present() handles both: the first request fails and is dismissed, and the loop
    // goes straight on to the alert.
    ASSERT_TRUE(presents(next)) << "the next request gets its turn";
    EXPECT_EQ(calls, std::vector<std::string>{"alert after / -"});
    EXPECT_EQ(openDialogs(), 1);
    EXPECT_FALSE(sheets().isOpen(unbuilt.id)) << "it ended rather than block the queue";
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_TRUE(messages.messages().front().startsWith(QStringLiteral("Check failed"))) << messages.messages().front().toStdString();
}

TEST_F(SheetPresenterTest, OneSheetAtATimeOldestFirstAndANewerRequestOfTheShownTypeReplacesIt)
{
    makePresenter();
    SortByItem first;
    first.columns = {"a"};
    const SourceImportItem second;
    sheets().request(first);
    sheets().request(second);
    ASSERT_TRUE(presents(first));
    // presents() returns as soon as the first sheet is up, so a second one opening wrongly could
    // still be on its way; these turns give it the chance to appear.
    test::processEventsFor(30);
    EXPECT_EQ(presenter->presentedRequest()->id, first.id) << "the second waits";
    EXPECT_EQ(openDialogs(), 1);

    SortByItem newer;
    newer.columns = {"b"};
    // The presenter deletes the replaced dialog later, perhaps before the check below, so a plain
    // pointer could dangle.
    const QPointer<QDialog> replaced = presenter->presentedSheet();
    // The newer request has to come ahead of `second`: were `second` at the front, its sheet would
    // open and stay while its request is open, and presents(newer) would fail.
    sheets().request(newer);
    ASSERT_TRUE(presents(newer));
    EXPECT_TRUE(!replaced || !replaced->isVisible()) << "the older sheet closed";
    EXPECT_EQ(calls.back(), "sort by " + newer.frameId.toString() + " b");
    EXPECT_EQ(openDialogs(), 1);

    presenter->presentedSheet()->reject();
    ASSERT_TRUE(presents(second)) << "then the one that waited";
    sheets().dismiss(second.id);
    // A dismissal from code only schedules a look at the queue, so unlike reject() the sheet
    // closes on a later turn.
    ASSERT_TRUE(processEventsUntil([&] { return presenter->presentedSheet() == nullptr; }))
        << "withdrawn from code, it closes";
    EXPECT_EQ(openDialogs(), 0);
    EXPECT_TRUE(sheets().openRequests().empty());
}

TEST_F(SheetPresenterTest, TheDocumentKnowsWhatItsWindowCanShowAndEarlierRequestsShowWhenItIsBuilt)
{
    const SourceImportItem early;
    sheets().request(early);
    EXPECT_FALSE(sheets().canPresent<SourceImportItem>()) << "no window yet";

    makePresenter();
    EXPECT_TRUE(sheets().canPresent<SourceImportItem>());
    EXPECT_TRUE(sheets().canPresent<SortByItem>());
    EXPECT_FALSE(sheets().canPresent<GroupByItem>());
    ASSERT_TRUE(presents(early));

    // The sheet is still on screen here. The destructor disconnects from it before releasing it,
    // so its going does not end the request.
    presenter.reset();
    EXPECT_FALSE(sheets().canPresent<SourceImportItem>()) << "the window is gone";
    EXPECT_TRUE(sheets().isOpen(early.id)) << "the request waits for a window made later";
}

// A sheet whose size the window decides opens at its ideal size and is
// resized only within its frame; without a frame it keeps its own size.
TEST_F(SheetPresenterTest, ASheetRegisteredWithAFrameOpensAtItsIdealSizeAndStaysWithinIt)
{
    // Built by hand rather than with makePresenter(), which registers no GroupByItem and gives no
    // sheet a frame or a size of its own.
    presenter = std::make_unique<SheetPresenter>(*document, &window);
    presenter->registerSheet<GroupByItem>(
        [this](const GroupByItem&, Document& of, QWidget* parent) { return made("group by", of, parent); },
        SheetFrame {{400, 300}, {520, 350}, {700, 450}});
    presenter->registerSheet<SortByItem>([this](const SortByItem&, Document& of, QWidget* parent) {
        QDialog* dialog = made("sort by", of, parent);
        dialog->resize(300, 200);
        return dialog;
    });
    GroupByItem groupBy;
    sheets().request(groupBy);
    ASSERT_TRUE(presents(groupBy));
    QDialog* sheet = presenter->presentedSheet();
    // Holds on a screen with room for 520 × 350 beside the window's decorations; on a smaller one
    // the ideal size would be cut down.
    EXPECT_EQ(sheet->size(), QSize(520, 350));
    sheet->resize(2000, 2000);
    EXPECT_EQ(sheet->size(), QSize(700, 450)) << "no larger than its frame";
    sheet->resize(10, 10);
    EXPECT_EQ(sheet->size(), QSize(400, 300)) << "no smaller than its frame";
    sheet->reject();

    SortByItem sortBy;
    sheets().request(sortBy);
    ASSERT_TRUE(presents(sortBy));
    EXPECT_EQ(presenter->presentedSheet()->size(), QSize(300, 200)) << "its own size";
}

struct FittedFrameCase {
    const char* name;
    SheetFrame frame;
    QSize room;
    SheetFrame fitted;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FittedFrameCase; without it a failing case would be printed as raw bytes.
void PrintTo(const FittedFrameCase& c, std::ostream* out)
{
    *out << c.name;
}

class FittedSheetFrame : public testing::TestWithParam<FittedFrameCase> {};

TEST_P(FittedSheetFrame, YieldsToTheScreen)
{
    const FittedFrameCase& c = GetParam();
    const SheetFrame fitted = SheetPresenter::fittedSheetFrame(c.frame, c.room);
    EXPECT_EQ(fitted.minimum, c.fitted.minimum);
    EXPECT_EQ(fitted.ideal, c.fitted.ideal);
    EXPECT_EQ(fitted.maximum, c.fitted.maximum);
}

// Minimum and ideal are equal, so with room enough the sheet can grow from 800 × 800 but not
// shrink.
const SheetFrame groupByFrame {{800, 800}, {800, 800}, {1500, 1200}};

// The room bounds the minimum and the ideal, while the maximum is only raised to the minimum if it
// falls below it. In LaptopScreen a height of 800 becomes 713 and the maximum stays 1500 × 1200;
// in NarrowScreen the width of 800 becomes 640 and the height of 320, which fits into 480, is
// kept. The case names become part of the test names, so they must be unique and without spaces.
INSTANTIATE_TEST_SUITE_P(Screens, FittedSheetFrame,
    testing::Values(
        FittedFrameCase {"RoomForAll", groupByFrame, {1920, 1170}, groupByFrame},
        // 1366 × 768 less a panel and a title bar: the sheet is as tall as
        // the screen, and may still grow where a larger screen lets it.
        FittedFrameCase {"LaptopScreen", groupByFrame, {1366, 713}, {{800, 713}, {800, 713}, {1500, 1200}}},
        FittedFrameCase {"NarrowScreen", SheetFrame {{800, 320}, {800, 320}, {1500, 320}}, {640, 480},
            {{640, 320}, {640, 320}, {1500, 320}}}),
    [](const testing::TestParamInfo<FittedFrameCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace vorn
