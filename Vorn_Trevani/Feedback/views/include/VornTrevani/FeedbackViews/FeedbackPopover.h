#pragma once
// The feedback form: a frameless tool window 356 px wide beside the toolbar
// item that opened it, closed only when told (its close button, Escape,
// Discard, or a click on the item), so that choosing files in a dialog does
// not end it. Under
// "Send Feedback" the user picks a category in a three-segment control
// (Bug, Feature Request, Comment), writes a message in a field 80 px high
// (its placeholder invites a comment until a category is picked, then says
// what that category asks for; Return is a new line) and attaches files (the
// paperclip, "Attach a file", or dropping them anywhere on the form); "Join
// our Slack Community" opens the community's invitation when the build
// names one. Discard closes the form and keeps what was written; Submit
// (also Ctrl+Return, once a message is written) sends it through the
// submission controller and closes: the toolbar item shows the progress,
// and opened meanwhile the popover (320 px wide) shows "Submitting
// feedback…" with a spinner, then "Uploading…" with the attachments' share
// sent. Sent, the form is emptied. A failure opens the popover by itself,
// titled "Couldn't send feedback" over why, with Retry (the same entry
// again, also Return), Cancel (the form emptied and closed) and Edit
// Feedback (back to the form, which keeps everything typed).
//
// Main thread only. The controller outlives the popover.

#include "VornTrevani/Feedback/FeedbackEntry.h"
#include "VornTrevani/Feedback/FeedbackSubmissionController.h"

#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace vorn {

class AlertPresenter;
class FeedbackAttachmentList;
class ScopeSegmentedControl;
class StatusSpinner;

class FeedbackPopover final : public QWidget {
    Q_OBJECT

public:
    static constexpr int formWidth = 356;
    static constexpr int progressWidth = 320;
    static constexpr int messageHeight = 80;

    // `chooseFiles`: the files the user picks (a dialog over `parent`);
    // `alerts` says when attachments would be too large.
    FeedbackPopover(FeedbackSubmissionController& controller,
                    std::function<QStringList(QWidget* parent)> chooseFiles, AlertPresenter* alerts = nullptr,
                    QWidget* parent = nullptr);

    // Shows the popover below `anchor` (a toolbar item), in front.
    void showBelow(QWidget* anchor);
    // A form filled in by another part of the application (a failure
    // report): what the form held is replaced.
    void prefill(FeedbackCategory category, const QString& message, const QStringList& files);
    // Empties the form: no attachments, no message, the first category.
    void reset();

    // The message field's placeholder for a category.
    [[nodiscard]] static QString placeholder(FeedbackCategory category);
    // The community's invitation ("Join our Slack Community"): shown only
    // with a link; `open` opens it (the desktop's browser).
    void setCommunityLink(std::optional<QUrl> link, std::function<void(const QUrl&)> open);
    [[nodiscard]] QPushButton* communityLinkButton() const noexcept { return m_community; }

    // Shows the record button (when this desktop lets us record the screen).
    void setRecordingAvailable(bool available);
    // Attaches a finished screen recording, unless the attachments would
    // then be too large (the user is told); whether it was attached.
    bool addScreenRecording(const QString& path);
    // What the attachments leave of their limit, in bytes.
    [[nodiscard]] qint64 roomForAttachments() const;

    [[nodiscard]] bool isSending() const;
    [[nodiscard]] FeedbackEntry entry() const;

    // What a person uses (tests drive them).
    [[nodiscard]] ScopeSegmentedControl* categoryPicker() const noexcept { return m_category; }
    [[nodiscard]] QPlainTextEdit* messageEdit() const noexcept { return m_message; }
    [[nodiscard]] FeedbackAttachmentList* attachmentList() const noexcept { return m_attachments; }
    [[nodiscard]] QToolButton* attachButton() const noexcept { return m_attach; }
    [[nodiscard]] QPushButton* discardButton() const noexcept { return m_discard; }
    [[nodiscard]] QToolButton* recordButton() const noexcept { return m_record; }
    [[nodiscard]] QPushButton* submitButton() const noexcept { return m_submit; }
    [[nodiscard]] QPushButton* retryButton() const noexcept { return m_retry; }
    [[nodiscard]] QPushButton* cancelSendingButton() const noexcept { return m_cancelSending; }
    [[nodiscard]] QLabel* statusLabel() const noexcept { return m_status; }
    [[nodiscard]] QLabel* messageLabel() const noexcept { return m_failure; }
    [[nodiscard]] QProgressBar* progressBar() const noexcept { return m_progress; }
    [[nodiscard]] StatusSpinner* spinner() const noexcept { return m_spinner; }

    // Closes the popover; a submission goes on (its toolbar item shows it).
    void dismiss();
    // Stops a submission still running and closes the popover (signing
    // out, quitting, closing the project it was sent from).
    void stopSending();

signals:
    void dismissed();
    // A submission failed while the popover was closed: its owner shows it
    // again, on the failure.
    void attentionNeeded();
    // The record button: the application hides the form and lets the user
    // choose what to record.
    void recordRequested();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The constructor's sections: the two pages, the frame around them, the buttons' work.
    QWidget* buildForm();
    void buildFormTools(QVBoxLayout& formLayout);
    QWidget* buildProgressPage();
    void buildLayout(QWidget* form, QWidget* progress);
    void wireButtons();
    // Ctrl+Return on the form: Submit while it is enabled. Whether the key
    // was the form's.
    bool submitsByKey(const QKeyEvent& event);
    // The category of the chosen segment.
    [[nodiscard]] FeedbackCategory category() const;
    // The listed files' sizes, as they are on disk now.
    [[nodiscard]] qint64 attachmentsTotal() const;
    void submit();
    void showPhase(FeedbackSubmissionController::Phase phase);
    // The form (0) or the submission's progress (1), at its width.
    void showPage(int page);
    static constexpr int outerMargin = 12;
    static constexpr int progressPadding = 20;
    void refreshSubmit();
    // Adds files (their kinds by extension), or `additions`, unless the
    // attachments would then exceed their limit (the user is told).
    bool attachFiles(const QStringList& paths);
    bool attach(const QList<FeedbackAttachment>& additions);

    FeedbackSubmissionController& m_controller;
    std::function<QStringList(QWidget*)> m_chooseFiles;
    AlertPresenter* m_alerts;
    QStackedWidget* m_pages;
    ScopeSegmentedControl* m_category;
    QPlainTextEdit* m_message;
    FeedbackAttachmentList* m_attachments;
    QToolButton* m_attach;
    QToolButton* m_record;
    QPushButton* m_discard;
    QPushButton* m_submit;
    QPushButton* m_community;
    QLabel* m_status;
    QLabel* m_failure;
    QProgressBar* m_progress;
    QPushButton* m_cancelSending;
    QPushButton* m_retry;
    QPushButton* m_edit;
    StatusSpinner* m_spinner;
    QLabel* m_formTitle = nullptr;
    FeedbackEntry m_sent;
    std::optional<QUrl> m_communityLink;
    std::function<void(const QUrl&)> m_openLink;
};

} // namespace vorn
