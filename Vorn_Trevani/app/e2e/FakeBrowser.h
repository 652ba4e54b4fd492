#pragma once
// A fake browser for the roads that sign in to Google: it follows Google's
// authorization page, whose answer sends it back to the application's
// loopback address, as the user's browser does once the user allowed
// access. Local documents (setup guides) it only records.
//
// Installed as the desktop's handler of http and file links; main thread.

#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QUrl>

namespace vorn::test {

class FakeBrowser : public QObject {
    Q_OBJECT

public:
    QList<QUrl> pages;
    QList<QUrl> documents;

public slots:
    void openUrl(const QUrl& url)
    {
        if (url.isLocalFile()) {
            documents.append(url);
            return;
        }
        pages.append(url);
        QNetworkReply* reply = m_network.get(QNetworkRequest(url));
        QObject::connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
    }

private:
    QNetworkAccessManager m_network;
};

} // namespace vorn::test
