// The sidebar over a large project, offscreen:
//
// - Outline/Open: a project of 5,000 items (4,800 frames in 200 folders of 24)
//   shown as the project outline (the outline built from the document, its
//   view made, laid out and painted), against a plain QTreeView over a
//   QStandardItemModel of the same names in the same folders. Goal: ≤ 2 ×,
//   under 100 ms.
// - Outline/Rename: one frame renamed through the outline (one undo step, the
//   document's change followed by the model) and the view repainted, against
//   a QStandardItem's text set and the plain view repainted. Goal: ≤ 2 ×,
//   under 100 ms.
// - AdvisoryCentre/FilterKeystroke: the advisory centre with 20,000
//   advisories; a word typed into its "Filter" field one key at a time, the
//   tree rebuilt and repainted after each key. Goal: < 16 ms per keystroke.
//
// Each comparison is paired: every repetition runs both sides once, the side
// that goes first alternating; the report gives the median ratio and each
// side's median time.

#include "AdvisoryTestSupport.h"
#include "DocumentTestSupport.h"

#include "VornTrevani/Dictionary/AdvisoryListModel.h"
#include "VornTrevani/Dictionary/AdvisoryTree.h"
#include "VornTrevani/Dictionary/DocumentAdvisoryCenterManager.h"
#include "VornTrevani/DictionaryViews/AdvisoryCenterView.h"
#include "VornTrevani/Document/DataFolder.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentItemsManager.h"
#include "VornTrevani/Pipeline/DocumentCoreEngineManager.h"
#include "VornTrevani/Sidebar/ProjectOutline.h"
#include "VornTrevani/SidebarViews/ProjectOutlineView.h"
#include "VornTrevani/Tabs/DocumentTabBarAdapter.h"

#include <QApplication>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QKeyEvent>
#include <QTreeView>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

using namespace vorn;
using namespace vorn::test;

namespace {

constexpr int folderCount = 200;
constexpr int framesPerFolder = 24;
constexpr int advisoryCount = 20000;
constexpr int repetitions = 15;

using Clock = std::chrono::steady_clock;

double millisecondsOf(const std::function<void()>& work)
{
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Everything the views asked for is laid out and painted now: what the
// change left for the event loop first (a view's delayed layout, which asks
// for its own repaint), then the whole widget.
void paintNow(QWidget& widget)
{
    QApplication::processEvents();
    widget.repaint();
    QApplication::processEvents();
}

std::unique_ptr<Document> makeDocument(RecordingEnvironment& environment, const std::vector<DocumentManagerType>& managers)
{
    DocumentServices services = environment.services();
    services.makeFrameController = stubFrameControllers();
    return std::make_unique<Document>(services, DocumentFeatures{{}, managers});
}

// 200 folders of 24 frames each: 5,000 items.
void fillProject(Document& document)
{
    std::vector<AnyDocumentItem> items;
    std::vector<DocumentItemPtr> all;
    for (int folder = 0; folder < folderCount; ++folder) {
        std::vector<Uuid> children;
        for (int frame = 0; frame < framesPerFolder; ++frame) {
            auto made = DataFrame::make(&document,
                flowFrame("frame " + std::to_string(folder) + "." + std::to_string(frame)), QRectF(0, 0, 100, 100));
            children.push_back(made->id());
            all.push_back(made);
        }
        all.push_back(DataFolder::make(&document, "folder " + std::to_string(folder), children));
    }
    document.itemsManager()->insertItem(all, false);
}

struct PlainTree {
    QStandardItemModel model;
    QTreeView view;
    QStandardItem* renamed = nullptr;

    PlainTree()
    {
        for (int folder = 0; folder < folderCount; ++folder) {
            auto* row = new QStandardItem(QStringLiteral("folder %1").arg(folder));
            for (int frame = 0; frame < framesPerFolder; ++frame)
                row->appendRow(new QStandardItem(QStringLiteral("frame %1.%2").arg(folder).arg(frame)));
            model.appendRow(row);
        }
        view.setHeaderHidden(true);
        view.setModel(&model);
        view.resize(280, 900);
        view.expandAll();
        view.show();
        paintNow(view);
        renamed = model.item(0)->child(0);
    }
};

struct OutlineScene {
    RecordingEnvironment environment;
    std::unique_ptr<Document> document = makeDocument(environment, {DocumentTabBarAdapter::managerType()});
    std::unique_ptr<ProjectOutline> outline;
    std::unique_ptr<ProjectOutlineView> view;

    OutlineScene() { fillProject(*document); }

    void open()
    {
        view.reset();
        outline = std::make_unique<ProjectOutline>(*document);
        for (const ProjectNavigationNodePtr& folder : outline->rootNodes())
            outline->expand(folder->id());
        view = std::make_unique<ProjectOutlineView>(*outline);
        view->resize(280, 900);
        view->show();
        paintNow(*view);
    }
};

struct Figures {
    std::vector<double> ours, plain, ratios;
    void add(double oursMs, double plainMs)
    {
        ours.push_back(oursMs);
        plain.push_back(plainMs);
        ratios.push_back(oursMs / plainMs);
    }
    void report(const char* name, const char* goal) const
    {
        std::printf("%-32s ours %8.2f ms  plain %8.2f ms  ratio %5.2f × (lowest %.2f, highest %.2f)  goal: %s\n", name,
            median(ours), median(plain), median(ratios), *std::min_element(ratios.begin(), ratios.end()),
            *std::max_element(ratios.begin(), ratios.end()), goal);
        std::fflush(stdout);
    }
};

void outlineOpen()
{
    OutlineScene scene;
    Figures figures;
    for (int each = 0; each < repetitions; ++each) {
        double ours = 0;
        double plain = 0;
        auto runOurs = [&] { ours = millisecondsOf([&] { scene.open(); }); };
        auto runPlain = [&] { plain = millisecondsOf([] { PlainTree tree; }); };
        if (each % 2) {
            runOurs();
            runPlain();
        } else {
            runPlain();
            runOurs();
        }
        figures.add(ours, plain);
    }
    figures.report("Outline/Open (5,000 items)", "<= 2x, under 100 ms");
}

void outlineRename()
{
    OutlineScene scene;
    scene.open();
    PlainTree plainTree;
    const auto folder = std::find_if(scene.outline->rootNodes().begin(), scene.outline->rootNodes().end(),
        [](const ProjectNavigationNodePtr& node) { return node->isFolder() && !node->children().empty(); });
    if (folder == scene.outline->rootNodes().end()) {
        std::printf("Outline/Rename: the outline shows no folder with frames (%zu rows at the top)\n",
            scene.outline->rootNodes().size());
        return;
    }
    const Uuid renamed = (*folder)->children().front()->id();
    Figures figures;
    for (int each = 0; each < repetitions * 4; ++each) {
        const QString name = QStringLiteral("renamed %1").arg(each);
        double ours = 0;
        double plain = 0;
        auto runOurs = [&] {
            ours = millisecondsOf([&] {
                scene.outline->commitRename(renamed, name);
                paintNow(*scene.view);
            });
        };
        auto runPlain = [&] {
            plain = millisecondsOf([&] {
                plainTree.renamed->setText(name);
                paintNow(plainTree.view);
            });
        };
        if (each % 2) {
            runOurs();
            runPlain();
        } else {
            runPlain();
            runOurs();
        }
        figures.add(ours, plain);
    }
    figures.report("Outline/Rename (5,000 items)", "<= 2x, under 100 ms");
}

// With VORN_BENCH_PARTS set: each key's steps timed one by one over the
// centre's own model and view (the filter, narrowed as the centre narrows
// it; the tree; the model's change; what it left for the event loop, the
// view's delayed layout; the paint).
void advisoryFilterParts(AdvisoryCenterView& centre, const QString& word)
{
    const AdvisoryFilterIndex index(centre.model()->advisories());
    AdvisoryListModel& model = *centre.model();
    std::vector<std::array<std::vector<double>, 5>> parts(size_t(word.size()));
    for (int round = 0; round < repetitions; ++round) {
        AdvisoryFilter previous;
        std::vector<const Advisory*> shown = index.filtered(previous);
        model.setTree(buildAdvisoryTree(shown, index));
        paintNow(centre);
        for (qsizetype key = 0; key < word.size(); ++key) {
            const AdvisoryFilter filter{word.left(key + 1)};
            AdvisoryDataItem tree;
            auto& times = parts[size_t(key)];
            times[0].push_back(millisecondsOf([&] {
                shown = filter.narrows(previous) ? index.filtered(filter, shown) : index.filtered(filter);
            }));
            previous = filter;
            times[1].push_back(millisecondsOf([&] { tree = buildAdvisoryTree(shown, index); }));
            times[2].push_back(millisecondsOf([&] { model.setTree(std::move(tree)); }));
            times[3].push_back(millisecondsOf([&] { QApplication::processEvents(); }));
            times[4].push_back(millisecondsOf([&] { paintNow(centre); }));
        }
    }
    for (qsizetype key = 0; key < word.size(); ++key) {
        const auto& times = parts[size_t(key)];
        std::printf("  after \"%s\": filter %5.2f ms  tree %5.2f ms  model %5.2f ms  layout %5.2f ms  paint %5.2f ms"
                    " (medians)\n",
            word.left(key + 1).toUtf8().constData(), median(times[0]), median(times[1]), median(times[2]),
            median(times[3]), median(times[4]));
    }
}

void advisoryFilter()
{
    RecordingEnvironment environment;
    std::unique_ptr<Document> document = makeDocument(environment,
        {DocumentCoreEngineManager::managerType(), DocumentAdvisoryCenterManager::managerType()});
    // 100 frames of 20 columns, ten advisories per column of four kinds.
    std::vector<DocumentItemPtr> frames;
    std::vector<Advisory> advisories;
    const AdvisoryType kinds[] = {AdvisoryType::warningTrailingCharacters, AdvisoryType::warningPotentialNulls,
        AdvisoryType::suggestionPotentialNumber, AdvisoryType::suggestionFloatToIntCastPotential};
    for (int frame = 0; advisories.size() < size_t(advisoryCount); ++frame) {
        const std::string name = "frame " + std::to_string(frame);
        auto made = DataFrame::make(document.get(), flowFrame(name), QRectF(0, 0, 100, 100));
        frames.push_back(made);
        for (int column = 0; column < 20; ++column)
            for (int each = 0; each < 10; ++each)
                advisories.push_back(columnAdvisory(made->id(), name, "column " + std::to_string(column),
                    kinds[each % 4], {"value " + std::to_string(each)}, {each + 1}));
    }
    document->setItems(frames);
    document->manager<DocumentAdvisoryCenterManager>()->setAdvisories(std::move(advisories));

    AdvisoryCenterView centre(*document);
    centre.resize(280, 900);
    centre.show();
    centre.refresh();
    paintNow(centre);

    // Each key: the field's change (the tree is rebuilt at once) and the
    // view painted.
    std::vector<double> keystrokes;
    const QString word = QStringLiteral("column 17");
    for (int round = 0; round < repetitions; ++round) {
        centre.filterField()->clear();
        centre.refresh();
        paintNow(centre);
        for (const QChar character : word) {
            keystrokes.push_back(millisecondsOf([&] {
                QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(character));
                QApplication::sendEvent(centre.filterField(), &key);
                paintNow(centre);
            }));
        }
    }
    // Where the time goes: each key of the word, its median and longest.
    for (qsizetype key = 0; key < word.size(); ++key) {
        std::vector<double> times;
        for (size_t at = size_t(key); at < keystrokes.size(); at += size_t(word.size()))
            times.push_back(keystrokes[at]);
        std::printf("  after \"%s\": median %6.2f ms  longest %6.2f ms\n", word.left(key + 1).toUtf8().constData(),
            median(times), *std::max_element(times.begin(), times.end()));
    }
    const auto over = std::count_if(keystrokes.begin(), keystrokes.end(), [](double ms) { return ms >= 16.0; });
    std::printf("%-32s median %6.2f ms  longest %6.2f ms  %td of %zu keystrokes at 16 ms or more  goal: < 16 ms per keystroke\n",
        "AdvisoryCentre/FilterKeystroke", median(keystrokes), *std::max_element(keystrokes.begin(), keystrokes.end()),
        over, keystrokes.size());
    if (qEnvironmentVariableIsSet("VORN_BENCH_PARTS"))
        advisoryFilterParts(centre, word);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // VORN_BENCH_ONLY=outline or =advisory runs one part (for a profiler).
    const QByteArray only = qgetenv("VORN_BENCH_ONLY");
    if (only.isEmpty() || only == "outline") {
        outlineOpen();
        outlineRename();
    }
    if (only.isEmpty() || only == "advisory")
        advisoryFilter();
    return 0;
}
