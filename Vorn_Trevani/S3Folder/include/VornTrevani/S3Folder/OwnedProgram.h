#pragma once
// A program the application runs for as long as it lives (the S3 folder's
// file system and its tray agent): its output goes to a log file of its
// own (never to the application's terminal or a test's pipes), the kernel
// sends it SIGTERM should the application die, and end() asks it to end
// (SIGTERM), waits, and kills it only when it does not.
//
// Main thread (the thread that started it: the kernel's signal follows
// that thread's end).

#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace vorn::s3folder {

class OwnedProgram : public QObject {
    Q_OBJECT

public:
    explicit OwnedProgram(QObject* parent = nullptr);
    // Ends the program (end(defaultWaitMs)).
    ~OwnedProgram() override;

    static constexpr int defaultWaitMs = 15000;

    // Starts `program` without a shell, its output (both streams) replacing
    // `logFile` (made 0600; the null device when empty); whether it started.
    // A running one is left running (false).
    bool start(const QString& program, const QStringList& arguments, const QString& logFile);
    [[nodiscard]] bool isRunning() const;
    [[nodiscard]] qint64 processId() const;
    // Asks it to end (SIGTERM); no wait.
    void requestEnd();
    // Asks it to end and waits up to `waitMs`, then kills it; returns once it ended.
    void end(int waitMs = defaultWaitMs);

signals:
    // It ended, by itself or when asked.
    void ended(int exitCode, QProcess::ExitStatus status);

private:
    QProcess m_process;
};

} // namespace vorn::s3folder
