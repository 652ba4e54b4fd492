#pragma once
// The shell's windows over real documents and document windows, with
// recorded dialogs, and a place for the pictures the tests take.

#include "DocumentTestSupport.h"

#include "VornTrevani/Charts/DataChart.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Shell/AppController.h"
#include "VornTrevani/Shell/FileMenuCommands.h"
#include "VornTrevani/Shell/RecentDocuments.h"
#include "VornTrevani/Shell/WindowManager.h"
#include "VornTrevani/ShellViews/MenuManager.h"
#include "VornTrevani/ShellViews/ShellWindows.h"
#include "VornTrevani/ShellViews/WelcomeWindow.h"
#include "VornTrevani/Pipeline/DocumentCoreEngineManager.h"
#include "VornTrevani/Tabs/DocumentTabBarAdapter.h"
#include "VornTrevani/TestSupport/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

// The icons of the shared controls, registered as the application does.
inline void registerSymbols()
{
    Q_INIT_RESOURCE(symbols);
}

namespace vorn::test {

// Saves a picture of `widget` under screenshots/ of the build folder, for a
// person to look at.
inline void savePicture(QWidget& widget, const QString& name)
{
    const QString folder = QStringLiteral(VORN_SCREENSHOTS);
    QDir().mkpath(folder);
    EXPECT_TRUE(widget.grab().save(QDir(folder).filePath(name + QStringLiteral(".png"))));
}

// What the application's documents are made with, as far as these windows use it.
inline DocumentFeatures windowDocumentFeatures()
{
    return {{DataChart::itemKind()}, {DocumentTabBarAdapter::managerType(), DocumentCoreEngineManager::managerType()}};
}

class ShellViewsTest : public ::testing::Test {
protected:
    ShellViewsTest()
        : recentSettings(folder.filePath("recent.ini"), QSettings::IniFormat)
        , recent(&recentSettings)
    {
        registerSymbols();
        AppControllerServices services;
        services.documentServices = environment.services();
        services.documentFeatures = [] { return windowDocumentFeatures(); };
        services.recentDocuments = &recent;
        controller = std::make_unique<AppController>(std::move(services));

        WindowManager::Windows registered;
        auto welcome = std::make_unique<WelcomeWindowController>(WelcomeWindowController::Services{
            controller.get(), nullptr, [this](QWidget*) { return filesToOpen; },
            [this](const QUrl& url) { openedURLs.append(url); }});
        welcomeController = welcome.get();
        registered.welcome = std::move(welcome);
        windowManager = std::make_unique<WindowManager>(std::move(registered));
        fileCommands = std::make_unique<FileMenuCommands>(*controller, *windowManager);
        shellWindows = std::make_unique<ShellWindows>(ShellWindows::Services{controller.get(), windowManager.get(), nullptr, {}});
        menus = std::make_unique<MenuManager>(MenuServices{controller.get(), windowManager.get(), fileCommands.get(),
            [this](QWidget* window) { return shellWindows->documentOfWindow(window); },
            [this](QWidget* window) { return shellWindows->undoManagerOfWindow(window); }, [this] { ++quits; },
            [this](QWidget*) { return filesToOpen; }, [this](const QUrl& url) { openedURLs.append(url); },
            [this] { ++beeps; }});
        shellWindows->setMenuManager(menus.get());
        controller->setWindows(shellWindows.get());
        welcomeController->window()->installMenuBar(menus->makeStandardMenuBar(welcomeController->window()));
    }
    ~ShellViewsTest() override
    {
        controller->closeAllDocuments();
        drainEvents();
    }

    QString file(const QString& name, const QByteArray& content)
    {
        const QString path = folder.filePath(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(content);
        return path;
    }
    QString project(const QString& name)
    {
        Document document(environment.services(), windowDocumentFeatures());
        const AnyFlowSource source(LocalFlowSource(FileUrl(file("orders.csv", "id,amount\n1,2\n").toStdString())));
        document.itemsManager()->insertItem({document.itemsManager()->createFrame(source, QRectF(0, 0, 100, 100))}, false);
        const QString path = folder.filePath(name);
        EXPECT_TRUE(document.writeToFile(path));
        return path;
    }

    QTemporaryDir folder;
    RecordingEnvironment environment;
    QSettings recentSettings;
    RecentDocuments recent;
    std::unique_ptr<AppController> controller;
    WelcomeWindowController* welcomeController = nullptr;
    std::unique_ptr<WindowManager> windowManager;
    std::unique_ptr<FileMenuCommands> fileCommands;
    std::unique_ptr<ShellWindows> shellWindows;
    std::unique_ptr<MenuManager> menus;
    QStringList filesToOpen;
    QList<QUrl> openedURLs;
    int quits = 0;
    int beeps = 0;
};

} // namespace vorn::test
