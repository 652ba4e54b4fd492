#pragma once
// The feedback item of every document window's toolbar. Each window's item
// has a form of its own (FeedbackPopover), shown below it, with its own
// submission and screen recording: a draft written in one project's window
// stays there. All share one transport. Without the feedback service (a
// build without sign-in) every item is disabled and its tooltip says why.
// Main thread only.

#include <QCoreApplication>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QNetworkAccessManager;

namespace vorn {

class AlertPresenter;
class Document;
class FeedbackAPIClient;
class FeedbackPopover;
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

    // The item of a new window of `document`'s; it goes with its toolbar.
    void connectItem(Toolbar* toolbar, Document& document);
    // The form below `toolbar`'s item, filled in as a bug report; false
    // without the service, while that form sends, holds the user's own draft
    // or records the screen.
    bool showForm(Toolbar* toolbar, Document& document, const QString& message, const QStringList& attachments);

    [[nodiscard]] bool isUploading() const;
    // Whether an upload runs from one of `document`'s windows.
    [[nodiscard]] bool isUploadingFrom(const Document& document) const;
    // The quit's question about a running upload; false: stay.
    [[nodiscard]] bool confirmQuitDuringUpload();
    // Every form closes, and the submissions they run stop (signing out).
    void dismiss();
    // `toolbar`'s form, made with its item; none without the service.
    [[nodiscard]] FeedbackPopover* formOf(const Toolbar* toolbar) const;

private:
    struct Item;
    [[nodiscard]] Item* itemOf(const Toolbar* toolbar) const;
    void makeItem(Toolbar& toolbar, Document& document);
    void wireRecording(Item& item);

    std::optional<Service> m_service;
    AlertPresenter* m_alerts;
    // One transport for every window: it keeps nothing between calls.
    std::unique_ptr<FeedbackAPIClient> m_client;
    std::vector<std::unique_ptr<Item>> m_items;
};

} // namespace vorn
