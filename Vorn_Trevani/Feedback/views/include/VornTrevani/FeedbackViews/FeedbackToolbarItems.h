#pragma once
// The feedback item of every document window's toolbar: the application's
// one form (FeedbackPopover) with its submission and its screen recording,
// made for the first window that has the item, shown below the item it was
// opened from. Without the feedback service (a build without sign-in) every
// item is disabled and its tooltip says why. Main thread only.

#include <QCoreApplication>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace vorn {

class AlertPresenter;
class Document;
class FeedbackAPIClient;
class FeedbackPopover;
class FeedbackScreenRecording;
class FeedbackSubmissionController;
class Toolbar;

class FeedbackToolbarItems {
    Q_DECLARE_TR_FUNCTIONS(vorn::FeedbackToolbarItems)

public:
    // What the form sends with; none in a build without the service.
    struct Service {
        QUrl backend;
        QNetworkAccessManager* network = nullptr;
        // The signed-in user's token, asked for at each submission.
        std::function<QString()> idToken;
        // The community's invitation under the message (none: not shown).
        std::optional<QUrl> communityLink;
        std::function<void(const QUrl&)> openURL;
    };

    FeedbackToolbarItems(std::optional<Service> service, AlertPresenter& alerts);
    ~FeedbackToolbarItems();
    FeedbackToolbarItems(const FeedbackToolbarItems&) = delete;
    FeedbackToolbarItems& operator=(const FeedbackToolbarItems&) = delete;

    // The item of a new window of `document`'s.
    void connectItem(Toolbar* toolbar, Document& document);
    // The form below `toolbar`'s item, filled in as a bug report; false
    // without the service, while the form sends, holds the user's own draft
    // or records the screen.
    bool showForm(Toolbar* toolbar, Document& document, const QString& message, const QStringList& attachments);

    [[nodiscard]] bool isUploading() const;
    // Whether the upload that runs was started from `document`'s window.
    [[nodiscard]] bool isUploadingFrom(const Document& document) const;
    // The quit's question about a running upload; false: stay.
    [[nodiscard]] bool confirmQuitDuringUpload();
    // The form closes, and a submission it runs stops (signing out).
    void dismiss();

private:
    void makeForm();
    void showBelow(Toolbar& toolbar);

    std::optional<Service> m_service;
    AlertPresenter* m_alerts;
    std::unique_ptr<FeedbackAPIClient> m_client;
    std::unique_ptr<FeedbackSubmissionController> m_submission;
    std::unique_ptr<FeedbackPopover> m_popover;
    QPointer<Document> m_document; // whose window opened the form
    QPointer<Toolbar> m_toolbar;   // the item the form was last opened from
    // A screen recording for the form; its item shows it while it runs.
    std::unique_ptr<FeedbackScreenRecording> m_recording;
};

} // namespace vorn
