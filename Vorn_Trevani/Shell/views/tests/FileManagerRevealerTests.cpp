// Showing a file in the file manager where none answers: the folder goes to
// the desktop's default handler, and when that fails too the caller hears
// that nothing showed it (the desktop's xdg-open, played here by stand-ins
// that take the folder or fail as xdg-open does without a handler).

#include "VornTrevani/ShellViews/FileManagerRevealer.h"
#include "VornTrevani/TestSupport/WidgetTest.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vorn;

namespace {

// No session bus: the file-manager service cannot answer.
class NoFileManager : public ::testing::Test {
protected:
    NoFileManager()
        : m_bus(qgetenv("DBUS_SESSION_BUS_ADDRESS"))
        , m_path(qgetenv("PATH"))
    {
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + QFile::encodeName(m_programs.filePath("no-bus")));
    }
    ~NoFileManager() override
    {
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_bus);
        qputenv("PATH", m_path);
    }

    // An xdg-open that records what it was given and ends with `exitCode`.
    void xdgOpenEnding(int exitCode)
    {
        QFile script(m_programs.filePath("xdg-open"));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
        script.write(QStringLiteral("#!/bin/sh\necho \"$1\" >> '%1'\nexit %2\n")
                         .arg(m_programs.filePath("opened"))
                         .arg(exitCode)
                         .toUtf8());
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("PATH", QFile::encodeName(m_programs.path()) + ":/usr/bin:/bin");
    }
    [[nodiscard]] QString opened() const
    {
        QFile record(m_programs.filePath("opened"));
        return record.open(QIODevice::ReadOnly) ? QString::fromUtf8(record.readAll()).trimmed() : QString();
    }

    QTemporaryDir m_programs;
    QTemporaryDir m_files;

private:
    QByteArray m_bus;
    QByteArray m_path;
};

TEST_F(NoFileManager, TheFolderGoesToTheDesktopsHandlerAndAFailureIsHeard)
{
    const QString file = m_files.filePath("data.csv");
    QFile(file).open(QIODevice::WriteOnly);
    for (const int exitCode : {0, 3, 4}) {
        SCOPED_TRACE(exitCode);
        QFile::remove(m_programs.filePath("opened"));
        xdgOpenEnding(exitCode);
        FileManagerRevealer revealer;
        int notShown = 0;
        revealer.selectFile(file, [&notShown] { ++notShown; });
        ASSERT_TRUE(vorn::test::processEventsUntil([&] { return !opened().isEmpty(); }, 5000));
        EXPECT_EQ(opened(), QUrl::fromLocalFile(m_files.path()).toString()) << "the file's folder is opened";
        if (exitCode != 0) {
            EXPECT_TRUE(vorn::test::processEventsUntil([&] { return notShown > 0; }, 5000));
        }
        vorn::test::processEventsFor(200);
        EXPECT_EQ(notShown, exitCode == 0 ? 0 : 1) << "heard once, and only when nothing took the folder";
    }
}

TEST_F(NoFileManager, WithoutAnyOpenerNothingShowsAndThatIsHeard)
{
    qputenv("PATH", QFile::encodeName(m_programs.path()));
    FileManagerRevealer revealer;
    int notShown = 0;
    revealer.showFolder(m_files.path(), [&notShown] { ++notShown; });
    EXPECT_TRUE(vorn::test::processEventsUntil([&] { return notShown == 1; }, 5000)) << "xdg-open is not there";

    // An opener of one's own is asked instead.
    QStringList asked;
    FileManagerRevealer own(nullptr, [&asked](const QUrl& folder, std::function<void(bool)> done) {
        asked.append(folder.toLocalFile());
        done(true);
    });
    own.showFolder(m_files.path(), [&notShown] { ++notShown; });
    EXPECT_TRUE(vorn::test::processEventsUntil([&] { return !asked.isEmpty(); }, 5000));
    EXPECT_EQ(asked, QStringList{m_files.path()});
    EXPECT_EQ(notShown, 1);
}

} // namespace
