#pragma once
// The set-up every road through the whole application shares: a folder of
// the test's own for the application's caches, data and settings (and, with
// `ownHome`, its home folder), the application composed exactly as main()
// composes it, a watcher that answers the alerts the road expects and fails
// the test on any other, and the screen saved at each stage to
// VORN_SCREENSHOTS as "<road>-<stage>.png".
//
// Run under xvfb-run with QT_QPA_PLATFORM=xcb. Main thread only; one fixture
// object per test.

#include "RoadScreenshots.h"
#include "WindowSystemInput.h"

#include "VornTrevani/App/ComposedApplication.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentWindow.h"
#include "VornTrevani/Shell/AppController.h"
#include "VornTrevani/TestSupport/TestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QHash>
#include <QMainWindow>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace vorn::test {

// The frame of that name (none without one): the document's order of items
// is no promise of the order the files were opened in.
inline std::shared_ptr<DataFrame> frameNamed(const Document& document, const std::string& name)
{
    for (const auto& frame : document.frames())
        if (frame->name() == name)
            return frame;
    return nullptr;
}

class RoadFixture : public ::testing::Test {
protected:
    // `road` names the screenshots ("accounts-road" → accounts-road-1-general.png);
    // `ownHome` makes the test's folder HOME as well.
    explicit RoadFixture(QString road, bool ownHome = false)
        : m_road(std::move(road))
        , m_ownHome(ownHome)
    {
    }

    // The folders, then whatever the road sets before the application is
    // made (setUpBeforeApplication), then the application and the watcher.
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        for (const char* variable : {"XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"})
            setVariable(variable, QDir(home.path()).filePath(QString::fromLatin1(variable)));
        if (m_ownHome)
            setVariable("HOME", home.path());
        ASSERT_NO_FATAL_FAILURE(setUpBeforeApplication());
        setApplicationIdentity(QStringLiteral("test"));
        application = std::make_unique<ComposedApplication>(*qApp);

        QObject::connect(&alertWatch, &QTimer::timeout, [this] {
            auto* alert = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!alert || !alert->isVisible() || alertsLeftOpen.contains(alert->objectName()))
                return;
            seenAlerts.append(alert->text());
            for (QAbstractButton* button : alert->buttons())
                if (!alertAnswers.isEmpty() && button->text() == alertAnswers.first()) {
                    alertAnswers.removeFirst();
                    screenshot(alert, "alert");
                    button->click();
                    return;
                }
            ADD_FAILURE() << "unexpected alert: " << alert->text().toStdString() << " " << alert->informativeText().toStdString();
            alert->reject();
        });
        alertWatch.start(150);
    }

    void TearDown() override
    {
        alertWatch.stop();
        if (application)
            application->appController().closeAllDocuments();
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (qobject_cast<QDialog*>(widget) && widget->isVisible())
                widget->close();
        drainEvents();
        application.reset();
        tearDownAfterApplication();
        for (const QByteArray& variable : std::as_const(setVariables)) {
            if (previousValues.contains(variable))
                qputenv(variable.constData(), previousValues.value(variable));
            else
                qunsetenv(variable.constData());
        }
    }

    // The road's own environment, before the application reads it.
    virtual void setUpBeforeApplication() {}
    // The road's own checks and clean-up once the application has ended.
    virtual void tearDownAfterApplication() {}

    // Sets `name` for this test; TearDown puts back what was there.
    void setVariable(const char* name, const QString& value)
    {
        if (!setVariables.contains(name) && qEnvironmentVariableIsSet(name))
            previousValues.insert(name, qgetenv(name));
        qputenv(name, value.toUtf8());
        setVariables.append(name);
    }

    // The application launched and `path` (a data file or a project) open
    // in its window, `size` large: `opened` and `window` (the test has
    // failed when they are not set). `opened` is a `Document*` or a guard.
    template <class DocumentHandle>
    void launchAndOpen(const QString& path, DocumentHandle& opened, QPointer<QMainWindow>& window, QSize size = {1400, 860})
    {
        application->launch({});
        bool done = false;
        application->appController().openDocument(path, true,
            [&](Document* made, bool, std::optional<OpenFailure> failure) { done = made && !failure; });
        ASSERT_TRUE(processEventsUntil([&] { return done; }, openTimeoutMs)) << path.toStdString();
        opened = application->appController().documents().front();
        window = qobject_cast<QMainWindow*>(opened->window()->windowWidget());
        ASSERT_TRUE(window);
        window->resize(size);
    }

    // Until `document` holds the frame named `name`: a data file opened at
    // launch adds its frame once its first read is over, so files added
    // before then would come before it on the canvas and in the tabs.
    static void waitForFrame(const Document& document, const std::string& name)
    {
        ASSERT_TRUE(processEventsUntil([&] { return frameNamed(document, name) != nullptr; }, openTimeoutMs)) << name;
    }

    // `window` made the active window, as a click on it makes it.
    static void activate(QWidget* window)
    {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window, openTimeoutMs));
    }

    // The picture of the screen under `area`'s window (by default `shown`'s).
    void screenshot(QWidget* shown, const char* stage, QWidget* area = nullptr)
    {
        if (!screenshotsWanted() || !shown)
            return;
        drainEvents();
        saveScreenshot(*shown->window(), (area ? area : shown)->window()->frameGeometry(), m_road, stage);
    }

    QTemporaryDir home;
    QList<QByteArray> setVariables;
    QHash<QByteArray, QByteArray> previousValues;
    std::unique_ptr<ComposedApplication> application;
    QTimer alertWatch;
    QStringList alertAnswers;
    // Alerts (by object name) the test reads itself: the watch lets them be,
    // however early they come.
    QStringList alertsLeftOpen;
    QStringList seenAlerts;

private:
    static constexpr int openTimeoutMs = 60000;
    QString m_road;
    bool m_ownHome;
};

} // namespace vorn::test
