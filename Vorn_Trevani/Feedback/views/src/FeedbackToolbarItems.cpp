#include "VornTrevani/FeedbackViews/FeedbackToolbarItems.h"

#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Feedback/FeedbackAPIClient.h"
#include "VornTrevani/Feedback/FeedbackRecordingFolder.h"
#include "VornTrevani/Feedback/FeedbackSubmissionController.h"
#include "VornTrevani/FeedbackViews/FeedbackPopover.h"
#include "VornTrevani/FeedbackViews/FeedbackScreenRecording.h"
#include "VornTrevani/Platform/AlertPresenter.h"
#include "VornTrevani/WindowViews/Toolbar.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDir>
#include <QFileDialog>
#include <QMimeDatabase>

namespace vorn {

namespace {

// What the Attach dialog offers: images, movies, PDF, plain text and CSV
// (a drop on the form takes any file).
QString attachableFilesFilter()
{
    QStringList globs;
    const QMimeDatabase mimes;
    for (const QMimeType& type : mimes.allMimeTypes()) {
        const QString name = type.name();
        if (name.startsWith(QLatin1String("image/")) || name.startsWith(QLatin1String("video/"))
            || name == QLatin1String("application/pdf") || name == QLatin1String("text/plain")
            || name == QLatin1String("text/csv"))
            globs += type.globPatterns();
    }
    globs.removeDuplicates();
    globs.sort();
    return QCoreApplication::translate("vorn::FeedbackToolbarItems", "Images, Movies, PDF and Text (%1)").arg(globs.join(QLatin1Char(' ')));
}

} // namespace

FeedbackToolbarItems::FeedbackToolbarItems(std::optional<Service> service, AlertPresenter& alerts)
    : m_service(std::move(service))
    , m_alerts(&alerts)
{
}

FeedbackToolbarItems::~FeedbackToolbarItems() = default;

void FeedbackToolbarItems::connectItem(Toolbar* toolbar, Document& document)
{
    if (!toolbar)
        return;
    if (!m_service) {
        toolbar->setFeedbackAction({}, tr("Feedback needs the maker's service, which this build is not set up for."));
        return;
    }
    if (!m_submission)
        makeForm();
    toolbar->setFeedbackAction([this, document = QPointer<Document>(&document), toolbar = QPointer<Toolbar>(toolbar)](QWidget*) {
        // A click while recording ends the recording; while the user still
        // chooses what to record, it does nothing.
        if (m_recording->state() == FeedbackScreenRecording::State::recording)
            return m_recording->stop();
        if (m_recording->state() != FeedbackScreenRecording::State::idle || !toolbar)
            return;
        // One form at a time: an upload keeps it where it was opened.
        if (!m_popover->isSending())
            m_document = document;
        showBelow(*toolbar);
    }, {});
    // A project that closes while its upload runs has asked first (CloseState): the upload ends with it.
    Document* closing = &document;
    QObject::connect(closing, &QObject::destroyed, m_popover.get(), [this, closing] {
        if (m_document == nullptr || m_document.data() == closing) {
            if (m_popover->isSending())
                m_popover->dismiss();
        }
    });
}

void FeedbackToolbarItems::makeForm()
{
    m_client = std::make_unique<FeedbackAPIClient>(m_service->backend, *m_service->network);
    m_submission = std::make_unique<FeedbackSubmissionController>(*m_client, m_service->idToken);
    m_popover = std::make_unique<FeedbackPopover>(*m_submission, [](QWidget* parent) {
        // Files only, several at once; no new folders from here.
        return QFileDialog::getOpenFileNames(parent, tr("Attach Files"), QDir::homePath(), attachableFilesFilter(),
            nullptr, QFileDialog::DontUseNativeDialog | QFileDialog::ReadOnly | QFileDialog::HideNameFilterDetails);
    }, m_alerts);
    m_popover->setCommunityLink(m_service->communityLink, m_service->openURL);
    // The item of the window the form was opened from shows the upload's progress.
    QObject::connect(m_submission.get(), &FeedbackSubmissionController::phaseChanged, m_popover.get(),
        [this](FeedbackSubmissionController::Phase phase) {
            if (!m_toolbar)
                return;
            using Phase = FeedbackSubmissionController::Phase;
            if (phase == Phase::sending || phase == Phase::uploading)
                m_toolbar->setFeedbackProgress(phase == Phase::sending ? 0.0 : m_submission->fractionCompleted());
            else
                m_toolbar->setFeedbackProgress(std::nullopt);
        });
    m_recording = std::make_unique<FeedbackScreenRecording>(QDBusConnection::sessionBus(), chooseCaptureSource);
    QObject::connect(m_recording.get(), &FeedbackScreenRecording::availabilityChanged, m_popover.get(),
        &FeedbackPopover::setRecordingAvailable);
    QObject::connect(m_popover.get(), &FeedbackPopover::recordRequested, m_recording.get(), [this] {
        if (!m_toolbar)
            return;
        m_popover->hide();
        m_recording->begin(m_toolbar->window(), m_popover->roomForAttachments());
    });
    // The item is the red record symbol from the choice until the file is done.
    QObject::connect(m_recording.get(), &FeedbackScreenRecording::stateChanged, m_popover.get(),
        [this](FeedbackScreenRecording::State state) {
            if (m_toolbar)
                m_toolbar->setFeedbackRecording(state != FeedbackScreenRecording::State::idle);
        });
    QObject::connect(m_recording.get(), &FeedbackScreenRecording::recorded, m_popover.get(), [this](const QString& path) {
        // Too large for the form: the form said so, and the file goes.
        if (!m_popover->addScreenRecording(path))
            removeFeedbackRecording(path);
        if (m_toolbar)
            showBelow(*m_toolbar);
    });
    QObject::connect(m_recording.get(), &FeedbackScreenRecording::ended, m_popover.get(), [this](const QString& reason) {
        if (!reason.isEmpty()) {
            Alert alert;
            alert.style = Alert::Style::warning;
            alert.message = tr("The screen recording failed.");
            alert.informativeText = reason;
            alert.buttons = {Alert::okTitle()};
            m_alerts->runModal(alert);
        }
        if (m_toolbar)
            showBelow(*m_toolbar);
    });
    m_recording->probe();
}

void FeedbackToolbarItems::showBelow(Toolbar& toolbar)
{
    m_toolbar = &toolbar;
    m_popover->showBelow(toolbar.feedbackButton());
}

bool FeedbackToolbarItems::showForm(Toolbar* toolbar, Document& document, const QString& message,
    const QStringList& attachments)
{
    QWidget* anchor = toolbar ? toolbar->feedbackButton() : nullptr;
    if (!m_popover || !anchor || m_popover->isSending())
        return false;
    // A draft of the user's own stays as it is: the report is saved instead.
    const FeedbackEntry draft = m_popover->entry();
    if (!draft.message.trimmed().isEmpty() || !draft.attachments.isEmpty())
        return false;
    if (m_recording->state() != FeedbackScreenRecording::State::idle)
        return false;
    m_document = &document;
    m_popover->prefill(FeedbackCategory::bug, message, attachments);
    showBelow(*toolbar);
    return true;
}

bool FeedbackToolbarItems::isUploading() const
{
    return m_popover && m_popover->isSending();
}

bool FeedbackToolbarItems::isUploadingFrom(const Document& document) const
{
    return isUploading() && m_document.data() == &document;
}

bool FeedbackToolbarItems::confirmQuitDuringUpload()
{
    if (!isUploading())
        return true;
    Alert alert;
    alert.style = Alert::Style::warning;
    alert.message = tr("Feedback is being uploaded.");
    alert.informativeText = tr("Quitting now will cancel the feedback upload.");
    alert.buttons = {tr("Quit Anyway"), tr("Keep Open")};
    if (m_alerts->runModal(alert) != 0)
        return false;
    m_popover->dismiss();
    return true;
}

void FeedbackToolbarItems::dismiss()
{
    if (m_popover)
        m_popover->dismiss();
}

} // namespace vorn
