// The project window's file dialogs walked by keys through the composed
// application on a virtual display (xvfb-run, QT_QPA_PLATFORM=xcb): File ›
// Open and File › Save As, each by its key and by its entry, show Qt's own
// dialog with the keyboard in it; its Tab chain is walked as a person reads
// the focus from the screen (KeyboardSweep.h), the stops the base style
// leaves blank (the places list, the view-mode buttons) show a ring in the
// selection colour, and Escape closes the dialog with nothing opened or
// saved.

#include "KeyboardSweep.h"
#include "RoadFixture.h"
#include "WindowSystemInput.h"

#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Shell/AppController.h"

#include <QDir>
#include <QFileDialog>
#include <QMainWindow>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace vorn {
namespace {

using namespace vorn::test;
using namespace vorn::test::sweep;

// How many pixels of `now` are of about `colour` (each channel within 48)
// where `before`'s were not.
int pixelsTurnedTo(const QColor& colour, const QImage& now, const QImage& before)
{
    const auto near = [&colour](QRgb pixel) {
        return std::max({std::abs(qRed(pixel) - colour.red()), std::abs(qGreen(pixel) - colour.green()),
                   std::abs(qBlue(pixel) - colour.blue())})
            <= 48;
    };
    int found = 0;
    for (int y = 0; y < std::min(now.height(), before.height()); ++y)
        for (int x = 0; x < std::min(now.width(), before.width()); ++x)
            if (near(now.pixel(x, y)) && !near(before.pixel(x, y)))
                ++found;
    return found;
}

class FileDialogTabChains : public RoadFixture {
protected:
    FileDialogTabChains()
        : RoadFixture(QStringLiteral("file-dialogs"), true)
    {
    }

    void setUpBeforeApplication() override
    {
        ordersPath = writeTestFile(home, QStringLiteral("orders.csv"), QByteArray("id,city\n1,Paris\n2,Oslo\n"));
        (void)writeTestFile(home, QStringLiteral("customers.csv"), QByteArray("id,name\n1,Ann\n"));
    }

    // Tab from where the keyboard is until `stop` has it: empty when the
    // screen around it then shows a ring in the selection colour that was
    // not there before, else what the person sees.
    QString ringWhenTabReaches(QWidget* stop, const char* stage)
    {
        QImage before;
        for (int step = 0; step < 40 && keyboard() != stop; ++step) {
            before = shownAround(stop);
            QTest::keyClick(keyboard(), Qt::Key_Tab);
            settle(3);
        }
        if (keyboard() != stop)
            return QStringLiteral("Tab never reaches %1").arg(named(stop));
        settle(3);
        screenshot(stop, stage);
        const QColor ring = stop->palette().color(QPalette::Active, QPalette::Highlight);
        const int lit = pixelsTurnedTo(ring, shownAround(stop), before);
        return lit >= stop->width() + stop->height()
            ? QString()
            : QStringLiteral("%1 shows no ring in the selection colour (%2 pixels)").arg(named(stop)).arg(lit);
    }

    // The dialog walked (see the top of this file), then Escape on it.
    QStringList walk(QFileDialog& dialog, const QString& stage)
    {
        QStringList faults;
        settle(6);
        if (!keyboard() || !dialog.isAncestorOf(keyboard()))
            faults << QStringLiteral("the dialog shows, but %1 has the keyboard").arg(named(keyboard()));
        screenshot(&dialog, qPrintable(stage + QStringLiteral("-shown")));
        faults << sweep::tabChainFaults(&dialog);
        // The places list, then each tool button Tab reaches (the view-mode
        // buttons among them).
        auto* places = dialog.findChild<QWidget*>(QStringLiteral("sidebar"));
        if (!places || !places->isVisible())
            faults << QStringLiteral("no places list shows");
        QList<QWidget*> stops{places};
        for (QToolButton* button : dialog.findChildren<QToolButton*>())
            if (vorn::test::detail::takesTab(button, &dialog))
                stops << button;
        if (!stops.contains(dialog.findChild<QWidget*>(QStringLiteral("listModeButton"))))
            faults << QStringLiteral("Tab does not stop on List View");
        for (QWidget* stop : std::as_const(stops))
            if (stop)
                faults << ringWhenTabReaches(stop, qPrintable(stage + u'-' + stop->objectName()));
        pressKeys(QKeySequence(Qt::Key_Escape));
        if (!processEventsUntil([&] { return !dialog.isVisible(); }, 5000)) {
            faults << QStringLiteral("Escape leaves the dialog open (%1 has the keyboard)").arg(named(keyboard()));
            dialog.reject();
        }
        faults.removeAll(QString());
        return faults;
    }

    // Until a file dialog shows: walked, its faults kept in `walked`.
    void watchForTheDialog(const QString& stage)
    {
        walked.reset();
        shownInstead.clear();
        watch.disconnect();
        watch.setInterval(50);
        QObject::connect(&watch, &QTimer::timeout, [this, stage] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible())
                return;
            watch.stop();
            if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
                walked = walk(*dialog, stage);
                return;
            }
            shownInstead = QString::fromLatin1(modal->metaObject()->className());
            modal->close();
        });
        watch.start();
    }

    // Empty when the dialog was walked without a fault and nothing was
    // opened or saved.
    QString walkedAndNothingDone() const
    {
        if (!shownInstead.isEmpty())
            return QStringLiteral("%1 showed instead of a file dialog").arg(shownInstead);
        if (!walked)
            return QStringLiteral("no file dialog showed");
        if (!walked->isEmpty())
            return walked->join(QStringLiteral("; "));
        const auto& documents = application->appController().documents();
        if (documents.size() != 1 || documents.front() != document || document->frames().size() != 1)
            return QStringLiteral("something was opened: %1 projects").arg(documents.size());
        if (!QDir(home.path()).entryList({QStringLiteral("*.vornproj")}, QDir::Files).isEmpty())
            return QStringLiteral("a project was saved");
        return {};
    }

    // The project window active with the keyboard, no menu or dialog open.
    void inTheWindow()
    {
        watch.stop();
        closeMenus();
        if (!window->isActiveWindow()) {
            window->activateWindow();
            (void)QTest::qWaitForWindowActive(window, 10000);
        }
        processEventsUntil([&] { return keyboard() && keyboard()->window() == window; }, 10000);
    }

    QString ordersPath;
    QPointer<Document> document;
    QPointer<QMainWindow> window;
    QTimer watch;
    std::optional<QStringList> walked;
    QString shownInstead;
};

TEST_F(FileDialogTabChains, TheOpenAndSaveAsDialogsShowEveryStopAndEscapeLeavesThem)
{
    ASSERT_NO_FATAL_FAILURE(launchAndOpen(ordersPath, document, window));
    ASSERT_NO_FATAL_FAILURE(waitForFrame(*document, "Orders"));
    ASSERT_NO_FATAL_FAILURE(activate(window));
    drainEvents();
    const QString inWindow = QStringLiteral("the project window with the keyboard");
    const std::vector<KeyRow> rows{
        {QStringLiteral("File › Open...: the dialog's stops, Escape"), inWindow, [&] {
             inTheWindow();
             watchForTheDialog(QStringLiteral("open"));
         },
            QKeySequence(Qt::CTRL | Qt::Key_O), {QStringLiteral("File"), QStringLiteral("Open...")}, {},
            [&] { return walkedAndNothingDone(); }, [&] { inTheWindow(); }},
        {QStringLiteral("File › Save As...: the dialog's stops, Escape"), inWindow, [&] {
             inTheWindow();
             watchForTheDialog(QStringLiteral("save-as"));
         },
            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), {QStringLiteral("File"), QStringLiteral("Save As...")}, {},
            [&] { return walkedAndNothingDone(); }, [&] { inTheWindow(); }},
    };
    EXPECT_EQ(lines(runKeyTable(rows, window->menuBar())), "");
}

} // namespace
} // namespace vorn
