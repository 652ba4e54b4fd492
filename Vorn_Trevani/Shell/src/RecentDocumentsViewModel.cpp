#include "VornTrevani/Shell/RecentDocumentsViewModel.h"

#include "VornTrevani/Platform/NotificationCenter.h"
#include "VornTrevani/Platform/NotificationNames.h"
#include "VornTrevani/Shell/AppController.h"

namespace vorn {

RecentDocumentsViewModel::RecentDocumentsViewModel(AppController& appController, QObject* parent)
    : QObject(parent)
    , m_appController(&appController)
    , m_recentDocumentURLs(appController.recentDocumentURLs())
{
    NotificationCenter::shared().addObserver(NotificationNames::recentDocumentsChanged(), this,
        [this](const Notification&) {
            if (!m_appController)
                return;
            m_recentDocumentURLs = m_appController->recentDocumentURLs();
            emit recentDocumentURLsChanged();
        },
        &appController);
}

RecentDocumentsViewModel::~RecentDocumentsViewModel()
{
    NotificationCenter::shared().removeObservers(this);
}

} // namespace vorn
