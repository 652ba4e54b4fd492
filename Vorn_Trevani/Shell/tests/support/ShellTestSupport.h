#pragma once
// The shell's collaborators as recorders: document windows that only note
// what was asked of them, a save dialog that answers from a script, windows
// of the registry, a file manager; and a controller over real documents
// (with tabs and engines) and a private recent list. The tests of the
// shell's views build their windows on the same controller.

#include "DocumentTestSupport.h"
#include "VornTrevani/Document/DocumentItemsManager.h"
#include "VornTrevani/Document/DocumentSheetsManager.h"
#include "VornTrevani/Platform/BackgroundPool.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Pipeline/DataFrameController.h"
#include "VornTrevani/Pipeline/DocumentActivityCenterManager.h"
#include "VornTrevani/Pipeline/DocumentAutoRefreshCoordinator.h"
#include "VornTrevani/Pipeline/DocumentCoreEngineManager.h"
#include "VornTrevani/Pipeline/DocumentLocalSourceMonitor.h"
#include "VornTrevani/Shell/AppController.h"
#include "VornTrevani/Shell/DocumentWindows.h"
#include "VornTrevani/Shell/FileRevealer.h"
#include "VornTrevani/Shell/RecentDocuments.h"
#include "VornTrevani/Shell/SaveLocationChooser.h"
#include "VornTrevani/Shell/WindowManager.h"
#include "VornTrevani/Tabs/DocumentTabBarAdapter.h"
#include "VornTrevani/TestSupport/TestSupport.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <set>
#include <typeindex>

namespace vorn::test {

class RecordingWindows final : public DocumentWindows {
public:
    void makeWindowControllers(Document& document) override
    {
        made.insert(&document);
        // What a real window's sheet presenter tells the document it shows.
        document.sheetsManager()->setPresentableTypes(sheets);
    }
    void showWindows(Document& document) override { shown.push_back(&document); }
    void closeWindows(Document& document) override
    {
        closed.push_back(&document);
        made.erase(&document);
    }
    bool hasWindow(const Document& document) const override { return made.count(const_cast<Document*>(&document)); }

    std::set<Document*> made;
    std::vector<Document*> shown;
    std::vector<Document*> closed;
    // The sheet requests the windows present.
    std::set<std::type_index> sheets;
};

class ScriptedSaveLocations final : public SaveLocationChooser {
public:
    std::optional<QString> chooseLocation(const Document&, Purpose purpose) override
    {
        asked.push_back(purpose);
        if (answers.empty()) {
            ADD_FAILURE() << "a save location was asked for that the test did not expect";
            return std::nullopt;
        }
        const QString answer = answers.front();
        answers.pop_front();
        if (answer.isEmpty())
            return std::nullopt;
        return answer;
    }
    // The paths to answer, in order; an empty one cancels the dialog.
    std::deque<QString> answers;
    std::vector<Purpose> asked;
};

// A registry window that records its state.
class RecordingWindow final : public ManagedWindow {
public:
    explicit RecordingWindow(std::vector<QString>& log, QString name)
        : m_log(log)
        , m_name(std::move(name))
    {
    }
    void showWindow(bool activate) override
    {
        visible = true;
        m_log.push_back(m_name + (activate ? " shown active" : " shown"));
    }
    void close() override
    {
        visible = false;
        m_log.push_back(m_name + " closed");
    }
    bool isVisible() const override { return visible; }
    bool visible = false;

private:
    std::vector<QString>& m_log;
    QString m_name;
};

class RecordingRevealer final : public FileRevealer {
public:
    void showFolder(const QString& path, NotShown notShown) override { record("folder " + path, notShown); }
    void selectFile(const QString& path, NotShown notShown) override { record("file " + path, notShown); }
    std::vector<QString> shown;
    // Whether a file manager shows what it is asked to (false: none answers).
    bool fileManagerAnswers = true;

private:
    void record(const QString& line, const NotShown& notShown)
    {
        shown.push_back(line);
        if (!fileManagerAnswers && notShown)
            notShown();
    }
};

// An app controller over real documents, recorded windows and dialogs.
// With `computesFrames` the documents' frames get the application's
// controllers and engines (and are computed).
class ShellTest : public ::testing::Test {
protected:
    explicit ShellTest(bool computesFrames = false)
        : recentSettings(folder.filePath("recent.ini"), QSettings::IniFormat)
        , recent(&recentSettings)
    {
        AppControllerServices services;
        services.documentServices = environment.services();
        services.documentFeatures = [] {
            return DocumentFeatures{{}, {DocumentTabBarAdapter::managerType(), DocumentCoreEngineManager::managerType()}};
        };
        if (computesFrames) {
            services.documentServices.makeFrameController = DataFrameController::maker();
            services.documentFeatures = [] {
                return DocumentFeatures{{},
                    {DocumentTabBarAdapter::managerType(), DocumentCoreEngineManager::managerType(),
                        DocumentActivityCenterManager::managerType(), DocumentAutoRefreshCoordinator::managerType(),
                        DocumentLocalSourceMonitor::managerType()}};
            };
        }
        services.recentDocuments = &recent;
        services.saveLocationChooser = &saveLocations;
        controller = std::make_unique<AppController>(std::move(services));
        controller->setWindows(&windows);
    }

    QString file(const QString& name, const QByteArray& content = "id,amount\n1,2.5\n")
    {
        return writeTestFile(folder, name, content);
    }
    // A saved project holding one frame over a CSV file of the folder.
    QString project(const QString& name)
    {
        Document document(environment.services());
        auto frame = DataFrame::make(&document, flowFrame("Orders", file("orders.csv").toStdString()), QRectF(0, 0, 100, 100));
        document.itemsManager()->insertItem({frame}, false);
        const QString path = folder.filePath(name);
        EXPECT_TRUE(document.writeToFile(path));
        return path;
    }

    struct Opened {
        Document* document = nullptr;
        bool alreadyOpen = false;
        std::optional<OpenFailure> failure;
    };
    // Opens `path` and, for a data file, lets its frame (or a workbook's
    // import sheet) join the new project: the file is read on a pool
    // thread, which is waited for, and what it posted runs.
    Opened open(const QString& path)
    {
        Opened opened;
        bool completed = false;
        controller->openDocument(path, true, [&](Document* document, bool alreadyOpen, std::optional<OpenFailure> failure) {
            opened = {document, alreadyOpen, std::move(failure)};
            completed = true;
        });
        EXPECT_TRUE(completed) << "the completion runs before openDocument returns";
        if (opened.document) {
            EXPECT_TRUE(backgroundPool().waitForDone(30000));
            drainEvents();
        }
        return opened;
    }

    QTemporaryDir folder;
    RecordingEnvironment environment;
    QSettings recentSettings;
    RecentDocuments recent;
    RecordingWindows windows;
    ScriptedSaveLocations saveLocations;
    std::unique_ptr<AppController> controller;
};

} // namespace vorn::test
