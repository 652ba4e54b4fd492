#pragma once
// A document with tabs and engines, real files in a private folder, and a
// canvas that reports where new items go.

#include "ItemsManagerTestSupport.h"

#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Pipeline/DocumentCoreEngineManager.h"
#include "VornTrevani/Tabs/DocumentTabBarAdapter.h"
#include "VornTrevani/Tabs/DocumentTabBarManager.h"
#include "VornTrevani/TestSupport/TestSupport.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace vorn::test {

class DocumentActionsTest : public ::testing::Test {
protected:
    DocumentActionsTest()
    {
        QSettings().remove(QStringLiteral("Settings.FileOpenBehavior"));
        resetDocument();
    }
    // A new, empty document in place of the current one.
    void resetDocument()
    {
        document.reset();
        DocumentFeatures features{{}, {DocumentTabBarAdapter::managerType(), DocumentCoreEngineManager::managerType()}};
        document = std::make_unique<Document>(environment.services(), std::move(features));
    }
    ~DocumentActionsTest() override { QSettings().remove(QStringLiteral("Settings.FileOpenBehavior")); }

    // A file of the folder with `content`; its path.
    QString file(const QString& name, const QByteArray& content = "id,amount\n1,2.5\n")
    {
        return writeTestFile(folder, name, content);
    }
    DocumentTabBarManager& tabs() { return *tabBarManager(*document); }
    QStringList tabNames()
    {
        QStringList names;
        for (const auto& tab : tabs().tabs())
            names.append(tab->name());
        return names;
    }

    RecordingEnvironment environment;
    QTemporaryDir folder;
    std::unique_ptr<Document> document;
};

} // namespace vorn::test
