// The inspector's "Frame composition" tab over a frame of 10,000 columns,
// painted offscreen, against a plain QListView of the same names: showing
// the tab (from the Settings tab: the section is made, laid out and painted)
// and then adding a name token (the list is filtered, reset and painted).
// The plain side does the same work a bare list needs: the names made into a
// model and shown, then filtered with the same test (the lower-cased name
// contains the token) and shown again. Paired (Paired.h); goals: at most 2 ×
// the plain list, and under 100 ms each.

#include "Paired.h"

#include "VornTrevani/ControlsViews/CustomPicker.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentItemsManager.h"
#include "VornTrevani/Document/FrameController.h"
#include "VornTrevani/Inspector/InspectorBodyState.h"
#include "VornTrevani/InspectorViews/ColumnInfoSection.h"
#include "VornTrevani/InspectorViews/ColumnInfoSectionList.h"
#include "VornTrevani/InspectorViews/Inspector.h"
#include "VornTrevani/Tabs/DocumentTabBarAdapter.h"
#include "VornTrevani/Tabs/DocumentTabBarManager.h"

#include <VornCore/Frame/FlowDataFrame.h>
#include <VornCore/Sources/LocalFlowSource.h>

#include <QApplication>
#include <QListView>
#include <QStringListModel>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdio>
#include <memory>

namespace {

using namespace vorn;
using namespace vornbench;

// Also the number of rows the unfiltered list must show for the run to pass.
constexpr int columnCount = 10'000;
// Of the numbers 0 to 9,999, 9 × 9 × 9 × 9 = 6,561 have no 7, so this token keeps 3,439 of the
// 10,000 names.
const QString token = QStringLiteral("7");

// The types take turns, five in a cycle: column_7 gets the third, Double, as 7 % 5 is 2. Both
// sides build from this function, so their names are the same.
std::vector<SchemaItem> generatedColumns()
{
    const CastableType types[] = {CastableType::Integer(), CastableType::String(), CastableType::Double(),
        CastableType::Bool(), CastableType::Timestamp()};
    std::vector<SchemaItem> columns;
    for (int i = 0; i < columnCount; ++i)
        columns.emplace_back("column_" + std::to_string(i), types[i % 5], "INTEGER");
    return columns;
}

struct Scene {
    // The order of the members matters: they are destroyed from the last up, so the windows, and
    // the inspector inside the first, go before the document the inspector refers to.
    std::unique_ptr<Document> document;
    DataFramePtr frame;
    std::unique_ptr<QWidget> window;
    Inspector* inspector = nullptr;
    std::unique_ptr<QWidget> plainWindow;

    Scene()
    {
        DocumentFeatures features;
        features.managers = {DocumentTabBarAdapter::managerType()};
        document = std::make_unique<Document>(DocumentServices{}, features);
        frame = DataFrame::make(document.get(),
            FlowDataFrame::make(Uuid::random(), "wide", AnyFlowSource(LocalFlowSource(FileUrl("/data/wide.csv")))));
        document->itemsManager()->insertItem({frame}, false);
        // The schema is put into the frame's state by hand, so the inspector has its columns
        // without any CSV being read.
        document->frameController(*frame)->update(FrameChange::schema,
            [](FrameState& state) { state.schema = std::make_shared<const Schema>(generatedColumns()); });
        window = std::make_unique<QWidget>();
        window->resize(320, 900);
        auto* layout = new QVBoxLayout(window.get());
        // Without margins the inspector fills the whole 320 × 900, the size the plain window has
        // too.
        layout->setContentsMargins(0, 0, 0, 0);
        inspector = new Inspector(*document, window.get());
        layout->addWidget(inspector);
        window->show();
        tabBarManager(*document)->openTab(DocumentTabBarItem::frame(*frame), false);
        // Lets the queued work of opening the tab finish now, so that it does not fall into the
        // first timed round.
        QApplication::processEvents();
        plainWindow = std::make_unique<QWidget>();
        plainWindow->resize(320, 900);
        // The window owns this layout. PlainList::show fetches it from the window and needs it to
        // exist.
        new QVBoxLayout(plainWindow.get());
        plainWindow->show();
        QApplication::processEvents();
    }

    // The untimed way back to the start of a round: the Settings tab is shown, the filter is empty
    // and the sections of the last round are gone, so that showComposition has to make its section
    // again.
    void showSettings()
    {
        inspector->picker()->button(2)->click();
        // Takes out the token left by the last addToken; otherwise the next list would open
        // already filtered.
        inspector->body()->state().setFilterState(frame->id(), FilterState());
        QApplication::processEvents();
        // The replaced sections, as the event loop would delete them (a
        // loop that never runs keeps them, and each would still refresh).
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void showComposition()
    {
        inspector->picker()->button(0)->click();
        // Paints before returning, so the painting is inside the measured time. An update() would
        // only queue it for later.
        window->repaint();
    }
    void addToken()
    {
        inspector->body()->state().setFilterState(frame->id(), FilterState{{Filter::typed(token)}, QString()});
        window->repaint();
    }
    // Gives -1 when no composition section exists, which no real list can give, so the check at
    // the end of main fails instead of taking it for an empty list.
    [[nodiscard]] int listedRows() const
    {
        ColumnInfoSection* section = inspector->body()->columnInfoSection();
        return section ? section->list()->columnModel().rowCount() : -1;
    }
};

// The plain list: the same names, made into a model and shown.
struct PlainList {
    // The view belongs to the window and the model to the view, so deleting the view takes the
    // model along and neither pointer is freed anywhere else.
    QListView* view = nullptr;
    QStringListModel* model = nullptr;

    void show(QWidget& window, const std::vector<SchemaItem>& columns)
    {
        // Null in the first round, where this does nothing. Later it removes the old list, so each
        // round starts from a new view; the deletion is part of the measured time.
        delete view;
        view = new QListView(&window);
        // Lets the view take one row's size for all of them instead of measuring 10,000.
        view->setUniformItemSizes(true);
        model = new QStringListModel(view);
        QStringList names;
        names.reserve(qsizetype(columns.size()));
        for (const SchemaItem& column : columns)
            names.append(QString::fromStdString(column.name));
        model->setStringList(names);
        view->setModel(model);
        window.layout()->addWidget(view);
        // A child added to a window already on screen is not visible at once; without this the
        // repaint would come before the list could be painted.
        view->show();
        window.repaint();
    }
    // Works on the names now in the model, so show must come first in each round: without it the
    // model is null, or holds a list already filtered.
    void filter(QWidget& window)
    {
        QStringList kept;
        const QString lowered = token.toLower();
        // Keeps "column_17" and drops "column_18". The names are lower-cased one by one, as the
        // test being compared does, and the model is replaced once at the end, so the view resets
        // a single time.
        for (const QString& name : model->stringList())
            if (name.toLower().contains(lowered))
                kept.append(name);
        model->setStringList(kept);
        window.repaint();
    }
};

// Emptied by main itself: left to static destruction, its widgets would outlive the QApplication,
// which Qt does not allow.
std::unique_ptr<Scene> g_scene;

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    g_scene = std::make_unique<Scene>();
    Scene& scene = *g_scene;
    const std::vector<SchemaItem> columns = generatedColumns();
    // Its view is a child of the scene's plain window and is deleted with it, so this object must
    // not be used after the scene is reset.
    PlainList plain;
    int shownRows = 0;
    int filteredRows = 0;
    int plainFiltered = 0;

    registerComparison({"Inspector/ShowComposition-10k",
        "showing Frame composition for 10,000 columns, vs a plain QListView of the names",
        [&] {
            // Outside the timer, so only the change to the composition tab is measured and not the
            // way back from the last round.
            scene.showSettings();
            const Sample sample = timed([&] { scene.showComposition(); });
            shownRows = scene.listedRows();
            return sample;
        },
        [&] { return timed([&] { plain.show(*scene.plainWindow, columns); }); }, {}, 15, 2.0});
    registerComparison({"Inspector/AddNameToken-10k",
        "then adding a name token (\"7\"), vs filtering the plain list the same way",
        [&] {
            // Every round builds the full list again untimed, so the token is always added to
            // 10,000 rows and not to a list it has already narrowed.
            scene.showSettings();
            scene.showComposition();
            const Sample sample = timed([&] { scene.addToken(); });
            filteredRows = scene.listedRows();
            return sample;
        },
        [&] {
            // Brings all names back before the timed filter, to match the other side.
            plain.show(*scene.plainWindow, columns);
            const Sample sample = timed([&] { plain.filter(*scene.plainWindow); });
            plainFiltered = plain.model->rowCount();
            return sample;
        },
        {}, 15, 2.0});
    const std::string before = loadAverage();
    benchmark::RunSpecifiedBenchmarks();
    printComparisons("The inspector's column list against a plain QListView",
        "load before: " + before + ", after: " + loadAverage() + "; goal also: each under 100 ms");
    std::printf("Rows shown: %d of %d columns; after the token: %d (the plain list: %d).\n", shownRows, columnCount,
        filteredRows, plainFiltered);
    // Guards the comparison's meaning: 10,000 rows shown, and the same count kept by both filters.
    // The last test rejects two empty results that merely agree. The counts start at 0, so both
    // comparisons must have run for this to hold.
    const bool counted = shownRows == columnCount && filteredRows == plainFiltered && filteredRows > 0;
    // The widgets have to go while the application object still exists. The counts checked below
    // were copied out before, so the result does not need the scene.
    g_scene.reset();
    benchmark::Shutdown();
    if (!counted) {
        std::fprintf(stderr, "vorn-inspector-bench: the two lists did not show the same rows\n");
        return 1;
    }
    return 0;
}
