// Shows a table grid over a generated frame of 1,000,000 rows × 20 columns
// in a window and saves a picture of it: the grid as a person sees it, for
// looking at under a real display server (xvfb-run). With --diff the grid
// carries the marks of a change-history step (an added, a retyped and a
// rewritten column, and two deleted ones).
//
//   tablegrid-preview --out grid.png [--diff] [--row N]

#include "GeneratedTable.h"

#include "VornTrevani/TableGridViews/TableGrid.h"
#include "VornTrevani/TableGridViews/TableGridContentView.h"
#include "VornTrevani/TableGridViews/TableGridFindBar.h"

#include <VornCore/Transforms/TrimTransform.h>

#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCommandLineParser options;
    options.addHelpOption();
    const QCommandLineOption out("out", "Where to save the picture (PNG).", "file");
    const QCommandLineOption diff("diff", "Show the marks of a change-history step.");
    const QCommandLineOption row("row", "Scroll so that this 1-based row is in view.", "number");
    const QCommandLineOption find("find", "Open the find bar with this text.", "text");
    options.addOption(out);
    options.addOption(diff);
    options.addOption(row);
    options.addOption(find);
    options.process(app);

    vorn::test::GeneratedTable table(1'000'000, 20);
    QWidget window;
    window.setWindowTitle("Table grid");
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* grid = new vorn::TableGrid(&window, nullptr, &table);
    auto* findBar = new vorn::TableGridFindBar(*grid, &window);
    layout->addWidget(findBar);
    layout->addWidget(grid);
    grid->setAnimatesScrolling(false);
    grid->contentView()->setAllowEditCellValue(true);
    table.attach(*grid);
    window.resize(1100, 620);
    window.show();
    window.activateWindow();
    grid->setFocus();

    if (options.isSet(diff)) {
        vorn::TableDiff step;
        step.columnChanges["note_7"] = vorn::ColumnChange::added();
        step.columnChanges["amount_3"] =
            vorn::ColumnChange::typeChanged(vorn::CastableType::String(), vorn::CastableType::Double());
        step.deletedColumnMarkers = {{2, {"region", "zip"}}};
        step.transform = vorn::AnyTransform(vorn::TrimTransform("city_2", {}));
        table.mark(std::make_shared<vorn::TableDiffAnnotation>(step));
    }
    // A selected block of cells, so the selection and its header bars show.
    grid->selectColumns(vorn::gridIndexes::closedRange(1, 2));
    grid->selectRows(vorn::gridIndexes::closedRange(3, 6));
    if (options.isSet(row))
        grid->jumpToRow(options.value(row).toLongLong(), false, false);
    if (options.isSet(find)) {
        findBar->showBar();
        findBar->searchField()->setText(options.value(find));
    }

    QTimer::singleShot(600, &window, [&] {
        if (options.isSet(out) && !window.grab().save(options.value(out))) {
            std::fprintf(stderr, "tablegrid-preview: could not save %s\n", qPrintable(options.value(out)));
            app.exit(1);
            return;
        }
        if (options.isSet(out))
            app.quit();
    });
    return app.exec();
}
