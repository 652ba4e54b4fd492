/*
 * Keeps a copy of the controller's recent project list and announces it again whenever the
 * controller reports a change.
 */
#include "VornTrevani/Shell/RecentDocumentsViewModel.h"

#include "VornTrevani/Shell/AppController.h"

namespace vorn {

RecentDocumentsViewModel::RecentDocumentsViewModel(AppController& appController, QObject* parent)
    : QObject(parent)
    , m_appController(&appController)
    , m_recentDocumentURLs(appController.recentDocumentURLs())
{
    connect(&appController, &AppController::recentDocumentsChanged, this, [this] {
        if (!m_appController)
            return;
        // The copy is replaced before the signal, so listeners that read it at once get the new
        // list.
        m_recentDocumentURLs = m_appController->recentDocumentURLs();
        emit recentDocumentURLsChanged();
    });
}

RecentDocumentsViewModel::~RecentDocumentsViewModel() = default;

} // namespace vorn
