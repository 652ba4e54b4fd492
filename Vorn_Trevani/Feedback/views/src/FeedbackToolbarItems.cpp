/*
 * Gives each window's toolbar its own feedback form, submission and screen recorder, kept together
 * in one Item. connectItem() creates the Item through makeItem() and wireRecording(), and sets the
 * toolbar button's action, which stops a recording or toggles the form. Signals then carry the
 * work: submission phases drive the button's progress, a finished recording becomes an attachment,
 * and a failure brings the form back. The Items share one API client, and an Item goes when its
 * toolbar is destroyed. The upload queries and the quit confirmation look across all Items.
 */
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

#include <algorithm>

namespace vorn {

namespace {

// What the Attach dialog offers: images, movies, PDF, plain text and CSV
// (a drop on the form takes any file).
QString attachableFilesFilter()
{
    // Built from the MIME database: image/png adds *.png, for example. The text types are matched
    // by exact name, so text/html adds nothing of its own. Types can share a pattern, hence the
    // removal of duplicates.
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

// One window's form, with its submission and its screen recording.
struct FeedbackToolbarItems::Item {
    QPointer<Toolbar> toolbar;
    QPointer<Document> document;
    // The order of these members matters: they are destroyed from the last to the first, and the
    // popover holds a reference to the submission, so the submission has to outlive it.
    std::unique_ptr<FeedbackSubmissionController> submission;
    std::unique_ptr<FeedbackPopover> popover;
    std::unique_ptr<FeedbackScreenRecording> recording;

    void showBelowItem()
    {
        if (toolbar)
            popover->showBelow(toolbar->feedbackButton());
    }
};

FeedbackToolbarItems::FeedbackToolbarItems(std::optional<Service> service, AlertPresenter& alerts)
    : m_service(std::move(service))
    , m_alerts(&alerts)
{
}

// Defined here because deleting an Item needs its full type, which the header does not have.
FeedbackToolbarItems::~FeedbackToolbarItems() = default;

void FeedbackToolbarItems::connectItem(Toolbar* toolbar, Document& document)
{
    if (!toolbar)
        return;
    // Without a service the button gets an empty action and a text saying why, and no Item is
    // made.
    if (!m_service) {
        toolbar->setFeedbackAction({}, tr("Feedback needs the maker's service, which this build is not set up for."));
        return;
    }
    // A second call for the same toolbar finds its Item and keeps it, with its draft and any
    // submission under way.
    if (!itemOf(toolbar))
        makeItem(*toolbar, document);
    Item* item = itemOf(toolbar);
    // The plain pointer stays valid while m_items grows: the vector moves the unique_ptrs, not the
    // Items they own.
    toolbar->setFeedbackAction([item](QWidget*) {
        // A click while recording ends the recording; while the user still
        // chooses what to record, it does nothing.
        if (item->recording->state() == FeedbackScreenRecording::State::recording)
            return item->recording->stop();
        if (item->recording->state() != FeedbackScreenRecording::State::idle)
            return;
        // The item opens and closes its form (on the progress while it sends).
        if (item->popover->isVisible())
            item->popover->dismiss();
        else
            item->showBelowItem();
    }, {});
    // The window goes with its form; a submission it ran ends with it (the
    // project's close asked first).
    QObject::connect(toolbar, &QObject::destroyed, QCoreApplication::instance(), [this, item] {
        // Matched by the Item's address, since Qt has cleared the QPointer to the toolbar by the
        // time destroyed is emitted and itemOf() would no longer find it.
        std::erase_if(m_items, [item](const std::unique_ptr<Item>& kept) { return kept.get() == item; });
    });
}

void FeedbackToolbarItems::makeItem(Toolbar& toolbar, Document& document)
{
    // Made with the first Item and shared by the later ones. m_service must be set here;
    // connectItem() has checked it.
    if (!m_client)
        m_client = std::make_unique<FeedbackAPIClient>(m_service->backend, *m_service->network);
    auto item = std::make_unique<Item>();
    item->toolbar = &toolbar;
    item->document = &document;
    item->submission = std::make_unique<FeedbackSubmissionController>(*m_client, m_service->idToken);
    item->popover = std::make_unique<FeedbackPopover>(*item->submission, [](QWidget* parent) {
        // Files only, several at once; no new folders from here.
        return QFileDialog::getOpenFileNames(parent, tr("Attach Files"), QDir::homePath(), attachableFilesFilter(),
            nullptr, QFileDialog::DontUseNativeDialog | QFileDialog::ReadOnly | QFileDialog::HideNameFilterDetails);
    }, m_alerts);
    item->popover->setCommunityLink(m_service->communityLink, m_service->openURL);
    Item* raw = item.get();
    // The item shows the upload's progress; a failure ends the ring (the
    // popover opens on what went wrong).
    QObject::connect(raw->submission.get(), &FeedbackSubmissionController::phaseChanged, raw->popover.get(),
        [raw](FeedbackSubmissionController::Phase phase) {
            if (!raw->toolbar)
                return;
            using Phase = FeedbackSubmissionController::Phase;
            // The sending phase has no fraction yet and shows as 0.0; uploading passes the
            // controller's fraction, and any other phase clears the progress with nullopt.
            if (phase == Phase::sending || phase == Phase::uploading)
                raw->toolbar->setFeedbackProgress(phase == Phase::sending ? 0.0 : raw->submission->fractionCompleted());
            else
                raw->toolbar->setFeedbackProgress(std::nullopt);
        });
    // The popover cannot place itself, as it does not know the toolbar; it asks, and the Item
    // shows it below the button.
    QObject::connect(raw->popover.get(), &FeedbackPopover::attentionNeeded, raw->popover.get(), [raw] { raw->showBelowItem(); });
    m_items.push_back(std::move(item));
    wireRecording(*raw);
}

void FeedbackToolbarItems::wireRecording(Item& item)
{
    Item* raw = &item;
    item.recording = std::make_unique<FeedbackScreenRecording>(QDBusConnection::sessionBus(), chooseCaptureSource);
    FeedbackPopover* popover = item.popover.get();
    QObject::connect(item.recording.get(), &FeedbackScreenRecording::availabilityChanged, popover,
        &FeedbackPopover::setRecordingAvailable);
    QObject::connect(popover, &FeedbackPopover::recordRequested, item.recording.get(), [raw] {
        if (!raw->toolbar)
            return;
        // Out of the way of the recording. A plain hide() does not emit dismissed(), as the form
        // comes back when the run ends.
        raw->popover->hide();
        // The recorder gets the bytes still free under the attachment limit, 0 once it is used up,
        // measured when the recording begins.
        raw->recording->begin(raw->toolbar->window(), raw->popover->roomForAttachments());
    });
    // The item is the red record symbol from the choice until the file is done.
    QObject::connect(item.recording.get(), &FeedbackScreenRecording::stateChanged, popover,
        [raw](FeedbackScreenRecording::State state) {
            // Choosing, recording and finishing all count as recording here.
            if (raw->toolbar)
                raw->toolbar->setFeedbackRecording(state != FeedbackScreenRecording::State::idle);
        });
    QObject::connect(item.recording.get(), &FeedbackScreenRecording::recorded, popover, [raw](const QString& path) {
        // Too large for the form: the form said so, and the file goes.
        if (!raw->popover->addScreenRecording(path))
            removeFeedbackRecording(path);
        // The form returns whether or not the recording was attached.
        raw->showBelowItem();
    });
    QObject::connect(item.recording.get(), &FeedbackScreenRecording::ended, popover, [this, raw](const QString& reason) {
        // An empty reason is the user's own cancel: no alert, just the form again.
        if (!reason.isEmpty()) {
            Alert alert;
            alert.style = Alert::Style::warning;
            alert.message = tr("The screen recording failed.");
            alert.informativeText = reason;
            alert.buttons = {Alert::okTitle()};
            m_alerts->runModal(alert);
        }
        raw->showBelowItem();
    });
    // Last, because the answer can arrive within this call and the form must already be connected
    // to show its record button.
    item.recording->probe();
}

FeedbackToolbarItems::Item* FeedbackToolbarItems::itemOf(const Toolbar* toolbar) const
{
    // An Item whose toolbar is gone is passed over, so a null toolbar never matches one.
    for (const std::unique_ptr<Item>& item : m_items)
        if (item->toolbar && item->toolbar.data() == toolbar)
            return item.get();
    return nullptr;
}

// Null for a toolbar without an Item. The Item keeps ownership, so the pointer is good only as
// long as the toolbar lives.
FeedbackPopover* FeedbackToolbarItems::formOf(const Toolbar* toolbar) const
{
    const Item* item = itemOf(toolbar);
    return item ? item->popover.get() : nullptr;
}

// Opens the form filled in as a bug report. False means that nothing was changed: there is no
// Item, a submission is under way, the form holds a draft, or a recording is running.
bool FeedbackToolbarItems::showForm(Toolbar* toolbar, Document& document, const QString& message,
    const QStringList& attachments)
{
    Item* item = itemOf(toolbar);
    if (!item || item->popover->isSending())
        return false;
    // A draft of the user's own stays as it is: the report is saved instead.
    const FeedbackEntry draft = item->popover->entry();
    // A message of blanks alone is no draft, but a single attachment is one, even without text.
    if (!draft.message.trimmed().isEmpty() || !draft.attachments.isEmpty())
        return false;
    if (item->recording->state() != FeedbackScreenRecording::State::idle)
        return false;
    // From here on a submission counts as this document's in isUploadingFrom().
    item->document = &document;
    item->popover->prefill(FeedbackCategory::bug, message, attachments);
    item->showBelowItem();
    return true;
}

// True from the sending phase on, before the upload itself starts.
bool FeedbackToolbarItems::isUploading() const
{
    return std::any_of(m_items.cbegin(), m_items.cend(), [](const std::unique_ptr<Item>& item) { return item->popover->isSending(); });
}

bool FeedbackToolbarItems::isUploadingFrom(const Document& document) const
{
    return std::any_of(m_items.cbegin(), m_items.cend(), [&](const std::unique_ptr<Item>& item) {
        // A document that has been destroyed leaves a null pointer, which equals no document's
        // address.
        return item->document.data() == &document && item->popover->isSending();
    });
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
    // The result is the index in alert.buttons: 0 is Quit Anyway, and anything else keeps the
    // program open. Reordering the buttons would reverse the answer.
    if (m_alerts->runModal(alert) != 0)
        return false;
    dismiss();
    return true;
}

// Cancels what is being sent and closes every form. stopSending() does not empty them, so drafts
// stay.
void FeedbackToolbarItems::dismiss()
{
    for (const std::unique_ptr<Item>& item : m_items)
        item->popover->stopSending();
}

} // namespace vorn
