#pragma once
// Helpers shared by the tests of every feature: waiting on the main
// thread's event loop, recording a signal's emissions, expecting a Qt
// warning (which the harness otherwise turns into a failure), and settings
// read back from their file.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <QtGlobal>

#include <QList>
#include <QObject>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <tuple>
#include <type_traits>

namespace vorn::test {

// Runs the main event loop until `done` holds or `timeoutMs` passes; answers `done()`.
inline bool processEventsUntil(const std::function<bool()>& done, int timeoutMs = 5000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::yieldCurrentThread();
    }
    return true;
}

// Runs the main event loop for `milliseconds` (to see that nothing more happens).
inline void processEventsFor(int milliseconds)
{
    QDeadlineTimer deadline(milliseconds);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Runs the events already queued (one pass is not always enough: handlers post).
inline void drainEvents()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// Writes `content` to the file `name` of `folder` (made or replaced) and
// answers its path.
inline QString writeTestFile(const QTemporaryDir& folder, const QString& name, const QByteArray& content)
{
    const QString path = folder.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    EXPECT_EQ(file.write(content), content.size());
    return path;
}

// Records every emission of one signal, with its arguments, while it lives.
template <class... Args>
class SignalRecorder {
public:
    using Emission = std::tuple<std::remove_cvref_t<Args>...>;

    template <class Sender, class Signal>
    SignalRecorder(Sender* sender, Signal signal)
    {
        QObject::connect(sender, signal, &m_context,
                         [this](const std::remove_cvref_t<Args>&... args) { m_emissions.append(Emission(args...)); });
    }

    [[nodiscard]] qsizetype count() const { return m_emissions.size(); }
    [[nodiscard]] const Emission& last() const { return m_emissions.last(); }
    [[nodiscard]] const QList<Emission>& emissions() const { return m_emissions; }
    void clear() { m_emissions.clear(); }

private:
    QObject m_context;
    QList<Emission> m_emissions;
};

// Captures every Qt warning and critical message while it lives, instead of
// failing the test; debug and info messages are dropped. Given a category
// prefix it captures instead every message of those categories that their
// rules let through, at any level, and hands all others on as before.
class CapturedMessages {
public:
    CapturedMessages()
        : CapturedMessages(QByteArray())
    {
    }
    explicit CapturedMessages(QByteArray categoryPrefix)
        : m_categoryPrefix(std::move(categoryPrefix))
    {
        s_current = this;
        m_previous = qInstallMessageHandler(&CapturedMessages::handle);
    }
    ~CapturedMessages()
    {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }
    CapturedMessages(const CapturedMessages&) = delete;
    CapturedMessages& operator=(const CapturedMessages&) = delete;

    [[nodiscard]] QStringList messages() const
    {
        QMutexLocker lock(&m_mutex);
        return m_messages;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        CapturedMessages* current = s_current;
        if (!current)
            return;
        if (!current->m_categoryPrefix.isEmpty()) {
            if (!context.category || !QByteArray(context.category).startsWith(current->m_categoryPrefix)) {
                if (current->m_previous)
                    current->m_previous(type, context, message);
                return;
            }
        } else if (type == QtDebugMsg || type == QtInfoMsg) {
            return;
        }
        QMutexLocker lock(&current->m_mutex);
        current->m_messages.append(message);
    }

    static inline CapturedMessages* s_current = nullptr;
    QByteArray m_categoryPrefix;
    QtMessageHandler m_previous = nullptr;
    mutable QMutex m_mutex;
    QStringList m_messages;
};

// An INI settings file written through QSettings and read back as the next
// run of the program reads it: values come back as the file keeps them (the
// number 42 as the text "42", a list of two texts as a QStringList). A
// QSettings on the written file itself would not show that: QSettings shares
// a parsed file, typed values included, between the objects of a process. So
// each read() opens a copy of the file as it is on disk at that moment.
class StoredSettings {
public:
    StoredSettings()
        : m_writer(m_folder.filePath(QStringLiteral("written.ini")), QSettings::IniFormat)
    {
    }

    [[nodiscard]] bool isValid() const { return m_folder.isValid(); }
    // Where to write; what it holds is on disk from the next read() on.
    [[nodiscard]] QSettings& writer() { return m_writer; }

    // A reader of everything written so far that has never seen the file.
    [[nodiscard]] std::unique_ptr<QSettings> read()
    {
        m_writer.sync();
        EXPECT_EQ(m_writer.status(), QSettings::NoError);
        const QString copy = m_folder.filePath(QStringLiteral("read-%1.ini").arg(++m_reads));
        if (QFile::exists(m_writer.fileName())) {
            EXPECT_TRUE(QFile::copy(m_writer.fileName(), copy));
        }
        return std::make_unique<QSettings>(copy, QSettings::IniFormat);
    }

private:
    QTemporaryDir m_folder;
    QSettings m_writer;
    int m_reads = 0;
};

} // namespace vorn::test
