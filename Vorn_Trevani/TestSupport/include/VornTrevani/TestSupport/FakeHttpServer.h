#pragma once
// A scripted HTTP server on loopback for the tests of network clients: a
// Node process running TestSupport/fakes/fake-http-server.mjs, answering the
// n-th request with the n-th scripted status and recording every request.
// It ends when this object goes (its standard input closes, then it is
// killed by its own process id).
//
// Main thread; requests() runs the event loop while it waits.

#include "VornTrevani/TestSupport/TestSupport.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QUrl>

namespace vorn::test {

class FakeHttpServer {
public:
    struct Request {
        QString method;
        QString path;
        QJsonObject headers;
        QByteArray body;
    };

    // `answers`: "200", "503", "302", "200:<body text>" (see the script).
    explicit FakeHttpServer(const QStringList& answers = {QStringLiteral("200")})
    {
        m_process.setProgram(QStringLiteral("node"));
        m_process.setArguments(QStringList{scriptPath()} + answers);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QObject::connect(&m_process, &QProcess::readyReadStandardOutput, [this] { readLines(); });
        m_process.start();
        processEventsUntil([this] { return m_port != 0 || m_process.state() == QProcess::NotRunning; }, 10000);
    }

    ~FakeHttpServer()
    {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(2000)) {
            m_process.kill();
            m_process.waitForFinished(2000);
        }
    }

    FakeHttpServer(const FakeHttpServer&) = delete;
    FakeHttpServer& operator=(const FakeHttpServer&) = delete;

    [[nodiscard]] bool isListening() const { return m_port != 0; }
    [[nodiscard]] QUrl url(const QString& path = QStringLiteral("/")) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path));
    }

    // The requests heard so far, after waiting up to `timeoutMs` for at least `count`.
    const QList<Request>& requests(qsizetype count = 0, int timeoutMs = 5000)
    {
        processEventsUntil([&] { return m_requests.size() >= count; }, timeoutMs);
        return m_requests;
    }

private:
    static QString scriptPath() { return QStringLiteral(VORN_FAKE_HTTP_SERVER_SCRIPT); }

    void readLines()
    {
        while (m_process.canReadLine()) {
            const QJsonObject line = QJsonDocument::fromJson(m_process.readLine()).object();
            if (line.contains(QStringLiteral("port")))
                m_port = line.value(QStringLiteral("port")).toInt();
            else
                m_requests.append({line.value("method").toString(), line.value("path").toString(),
                                   line.value("headers").toObject(), line.value("body").toString().toUtf8()});
        }
    }

    QProcess m_process;
    int m_port = 0;
    QList<Request> m_requests;
};

} // namespace vorn::test
