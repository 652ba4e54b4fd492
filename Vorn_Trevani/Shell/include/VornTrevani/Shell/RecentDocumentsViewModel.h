#pragma once
// The recent projects as the welcome window lists them: the document
// controller's list, newest first, replaced as a whole whenever the
// controller announces a change (AppController::recentDocumentsChanged), also
// while the window is closed. It sets no maximum of its own.
//
// Main thread only. Stops listening when destroyed.

#include <QObject>
#include <QPointer>
#include <QStringList>

namespace vorn {

class AppController;

class RecentDocumentsViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QStringList recentDocumentURLs READ recentDocumentURLs NOTIFY recentDocumentURLsChanged)

public:
    explicit RecentDocumentsViewModel(AppController& appController, QObject* parent = nullptr);
    ~RecentDocumentsViewModel() override;

    [[nodiscard]] const QStringList& recentDocumentURLs() const noexcept { return m_recentDocumentURLs; }

signals:
    void recentDocumentURLsChanged();

private:
    QPointer<AppController> m_appController;
    QStringList m_recentDocumentURLs;
};

} // namespace vorn
