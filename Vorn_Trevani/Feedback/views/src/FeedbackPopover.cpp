#include "VornTrevani/FeedbackViews/FeedbackPopover.h"

#include "VornTrevani/ControlsViews/ScopeSegmentedControl.h"
#include "VornTrevani/ControlsViews/StatusSpinner.h"
#include "VornTrevani/ControlsViews/SymbolIcons.h"
#include "VornTrevani/FeedbackViews/FeedbackAttachmentList.h"
#include "VornTrevani/Platform/AlertPresenter.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLocale>
#include <QSet>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace vorn {

namespace {

using Phase = FeedbackSubmissionController::Phase;

QStringList localFiles(const QMimeData* data)
{
    QStringList files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            files.append(url.toLocalFile());
    return files;
}

} // namespace

FeedbackPopover::FeedbackPopover(FeedbackSubmissionController& controller,
                                 std::function<QStringList(QWidget*)> chooseFiles, AlertPresenter* alerts, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
    , m_controller(controller)
    , m_chooseFiles(std::move(chooseFiles))
    , m_alerts(alerts)
    , m_pages(new QStackedWidget(this))
    , m_category(new ScopeSegmentedControl({tr("Bug"), tr("Feature Request"), tr("Comment")}, this,
          ScopeSegmentedControl::Look::rounded))
    , m_message(new QPlainTextEdit(this))
    , m_attachments(new FeedbackAttachmentList(this))
    , m_attach(new QToolButton(this))
    , m_record(new QToolButton(this))
    , m_discard(new QPushButton(tr("Discard"), this))
    , m_submit(new QPushButton(tr("Submit"), this))
    , m_community(new QPushButton(tr("Join our Slack Community"), this))
    , m_status(new QLabel(this))
    , m_failure(new QLabel(this))
    , m_progress(new QProgressBar(this))
    , m_cancelSending(new QPushButton(tr("Cancel"), this))
    , m_retry(new QPushButton(tr("Retry"), this))
    , m_edit(new QPushButton(tr("Edit Feedback"), this))
    , m_spinner(new StatusSpinner(32, this))
{
    setObjectName(QStringLiteral("feedbackPopover"));
    setWindowTitle(tr("Feedback"));
    setAccessibleName(tr("Feedback"));
    setAcceptDrops(true);
    setAttribute(Qt::WA_TranslucentBackground, false);
    setFixedWidth(formWidth);

    QWidget* form = buildForm();
    QWidget* progress = buildProgressPage();
    buildLayout(form, progress);
    wireButtons();
    refreshSubmit();
}

QWidget* FeedbackPopover::buildForm()
{
    // The form: the category, the message, the link and the attach and
    // record buttons on one line, the attachments, Discard and Submit.
    auto* form = new QWidget(m_pages);
    auto* formLayout = new QVBoxLayout(form);
    formLayout->setContentsMargins(0, 0, 0, 0);
    formLayout->setSpacing(8);
    m_category->setObjectName(QStringLiteral("FeedbackCategory"));
    m_category->setAccessibleName(tr("Category"));
    formLayout->addWidget(m_category);
    // Until a category is chosen the placeholder invites a comment.
    m_message->setPlaceholderText(placeholder(FeedbackCategory::comment));
    m_message->setObjectName(QStringLiteral("FeedbackMessageField"));
    m_message->setAccessibleName(tr("Message"));
    // Return is a new line; Tab leaves the field; Ctrl+Return submits.
    m_message->setTabChangesFocus(true);
    QFont messageFont = m_message->font();
    messageFont.setPixelSize(13);
    m_message->setFont(messageFont);
    m_message->setFixedHeight(messageHeight);
    formLayout->addWidget(m_message);

    buildFormTools(*formLayout);
    formLayout->addSpacing(16);
    formLayout->addWidget(m_attachments);
    auto* formButtons = new QHBoxLayout;
    formButtons->setSpacing(8);
    formButtons->addStretch(1);
    m_discard->setObjectName(QStringLiteral("FeedbackCancelButton"));
    m_discard->setAutoDefault(false);
    formButtons->addWidget(m_discard);
    m_submit->setObjectName(QStringLiteral("FeedbackSubmitButton"));
    m_submit->setAutoDefault(false);
    // Return writes a new line in the message: Ctrl+Return sends it, from
    // the message (which would take it as a new line) or anywhere on the form.
    m_submit->setToolTip(tr("Submit (%1)").arg(QKeySequence(Qt::CTRL | Qt::Key_Return).toString(QKeySequence::NativeText)));
    m_message->installEventFilter(this);
    formButtons->addWidget(m_submit);
    formLayout->addSpacing(16);
    formLayout->addLayout(formButtons);
    return form;
}

void FeedbackPopover::buildFormTools(QVBoxLayout& formLayout)
{
    // The community's invitation, a link under the message (hidden without one).
    m_community->setObjectName(QStringLiteral("FeedbackCommunityLink"));
    m_community->setFlat(true);
    m_community->setCursor(Qt::PointingHandCursor);
    QFont linkFont = m_community->font();
    linkFont.setPixelSize(11);
    m_community->setFont(linkFont);
    m_community->setStyleSheet(QStringLiteral("QPushButton { color: palette(link); border: none; text-align: left; padding: 0; }"));
    m_community->hide();
    const QColor secondary = palette().color(QPalette::PlaceholderText);
    m_attach->setObjectName(QStringLiteral("FeedbackAttachButton"));
    m_attach->setIcon(symbolIcon(QStringLiteral("paperclip"), secondary));
    m_attach->setAccessibleName(tr("Attach File"));
    m_attach->setToolTip(tr("Attach a file"));
    m_attach->setAutoRaise(true);
    m_record->setObjectName(QStringLiteral("FeedbackRecordButton"));
    m_record->setIcon(symbolIcon(QStringLiteral("record.circle"), secondary));
    m_record->setAccessibleName(tr("Record Screen"));
    m_record->setToolTip(tr("Record your screen to include with feedback"));
    m_record->setAutoRaise(true);
    // Shown once we know this desktop lets us record.
    m_record->hide();
    auto* tools = new QHBoxLayout;
    tools->setSpacing(8);
    tools->addWidget(m_community, 0, Qt::AlignVCenter);
    tools->addStretch(1);
    tools->addWidget(m_record);
    tools->addWidget(m_attach);
    formLayout.addLayout(tools);
}

QWidget* FeedbackPopover::buildProgressPage()
{
    // Sending, and what came of it: the state's title, a spinner while the
    // entry goes, the upload's bar, the failure and its buttons; 320 wide.
    auto* progress = new QWidget(m_pages);
    auto* progressLayout = new QVBoxLayout(progress);
    progressLayout->setContentsMargins(progressPadding - outerMargin, progressPadding - outerMargin,
        progressPadding - outerMargin, progressPadding - outerMargin);
    progressLayout->setSpacing(12);
    m_status->setWordWrap(true);
    m_status->setObjectName(QStringLiteral("feedbackStatus"));
    m_status->setAlignment(Qt::AlignCenter);
    QFont statusFont = m_status->font();
    statusFont.setPixelSize(13);
    statusFont.setWeight(QFont::DemiBold);
    m_status->setFont(statusFont);
    m_failure->setObjectName(QStringLiteral("feedbackFailure"));
    m_failure->setWordWrap(true);
    m_failure->setAlignment(Qt::AlignCenter);
    QFont failureFont = m_failure->font();
    failureFont.setPixelSize(12);
    m_failure->setFont(failureFont);
    m_failure->setForegroundRole(QPalette::PlaceholderText);
    m_failure->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_spinner->setObjectName(QStringLiteral("feedbackSpinner"));
    m_spinner->setAccessibleName(tr("Submitting"));
    m_progress->setRange(0, 1000);
    m_progress->setTextVisible(false);
    m_progress->setAccessibleName(tr("Feedback progress"));
    progressLayout->addWidget(m_status);
    progressLayout->addWidget(m_spinner, 0, Qt::AlignHCenter);
    progressLayout->addWidget(m_progress);
    progressLayout->addWidget(m_failure);
    auto* resultButtons = new QHBoxLayout;
    resultButtons->setSpacing(8);
    resultButtons->addWidget(m_edit);
    resultButtons->addStretch(1);
    resultButtons->addWidget(m_cancelSending);
    resultButtons->addWidget(m_retry);
    progressLayout->addLayout(resultButtons);
    return progress;
}

void FeedbackPopover::buildLayout(QWidget* form, QWidget* progress)
{
    m_pages->addWidget(form);
    m_pages->addWidget(progress);

    auto* title = new QLabel(tr("Send Feedback"), this);
    m_formTitle = title;
    QFont bold = title->font();
    bold.setPixelSize(14);
    bold.setWeight(QFont::Bold);
    title->setFont(bold);
    auto* close = new QToolButton(this);
    close->setText(QStringLiteral("\u2715"));
    close->setAutoRaise(true);
    close->setAccessibleName(tr("Close feedback"));
    close->setToolTip(tr("Close"));
    auto* header = new QHBoxLayout;
    header->addWidget(title, 1);
    header->addWidget(close, 0, Qt::AlignRight);
    header->setContentsMargins(4, 0, 0, 0);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(outerMargin, outerMargin, outerMargin, outerMargin);
    layout->setSpacing(8);
    layout->addLayout(header);
    layout->addWidget(m_pages);
    connect(close, &QToolButton::clicked, this, &FeedbackPopover::dismiss);
}

void FeedbackPopover::wireButtons()
{
    connect(m_attach, &QToolButton::clicked, this, [this] {
        if (m_chooseFiles)
            attachFiles(m_chooseFiles(this));
    });
    connect(m_record, &QToolButton::clicked, this, &FeedbackPopover::recordRequested);
    connect(m_message, &QPlainTextEdit::textChanged, this, &FeedbackPopover::refreshSubmit);
    connect(m_submit, &QPushButton::clicked, this, &FeedbackPopover::submit);
    // Discard only closes the form: what was written stays for next time.
    connect(m_discard, &QPushButton::clicked, this, &FeedbackPopover::dismiss);
    connect(m_category, &ScopeSegmentedControl::indexSelected, this, [this] {
        m_message->setPlaceholderText(placeholder(category()));
    });
    connect(m_community, &QPushButton::clicked, this, [this] {
        if (m_communityLink && m_openLink)
            m_openLink(*m_communityLink);
    });
    // After a failure: Cancel empties the form and closes it; Retry sends
    // the same entry again; Edit Feedback goes back to the form as it was.
    connect(m_cancelSending, &QPushButton::clicked, this, [this] {
        m_controller.cancel();
        reset();
        showPage(0);
        dismiss();
    });
    connect(m_retry, &QPushButton::clicked, this, [this] { m_controller.submit(m_sent); });
    connect(m_edit, &QPushButton::clicked, this, [this] {
        showPage(0);
        m_message->setFocus(Qt::OtherFocusReason);
    });
    connect(&m_controller, &FeedbackSubmissionController::phaseChanged, this, &FeedbackPopover::showPhase);
}

void FeedbackPopover::showBelow(QWidget* anchor)
{
    adjustSize();
    if (anchor) {
        const QPoint below = anchor->mapToGlobal(QPoint(anchor->width() / 2, anchor->height()));
        QPoint topLeft(below.x() - width() / 2, below.y() + 4);
        if (const QScreen* screen = anchor->screen()) {
            const QRect area = screen->availableGeometry();
            topLeft.setX(std::clamp(topLeft.x(), area.left(), std::max(area.left(), area.right() - width())));
            topLeft.setY(std::clamp(topLeft.y(), area.top(), std::max(area.top(), area.bottom() - height())));
        }
        move(topLeft);
    }
    show();
    raise();
    activateWindow();
    if (m_pages->currentIndex() == 0)
        m_message->setFocus(Qt::PopupFocusReason);
}

void FeedbackPopover::prefill(FeedbackCategory category, const QString& message, const QStringList& files)
{
    reset();
    m_category->setSelectedIndex(int(category));
    m_message->setPlainText(message);
    attachFiles(files);
    showPage(0);
}

void FeedbackPopover::reset()
{
    // The placeholder keeps its text: it changes when the user picks a category.
    m_attachments->clear();
    m_message->clear();
    m_category->setSelectedIndex(0);
    refreshSubmit();
    adjustSize();
}

FeedbackCategory FeedbackPopover::category() const
{
    switch (m_category->selectedIndex()) {
    case 0: return FeedbackCategory::bug;
    case 1: return FeedbackCategory::featureRequest;
    default: return FeedbackCategory::comment;
    }
}

QString FeedbackPopover::placeholder(FeedbackCategory category)
{
    switch (category) {
    case FeedbackCategory::bug: return tr("Provide details on what Bug occurs, and how to reproduce it...");
    case FeedbackCategory::featureRequest: return tr("Tell us what feature you'd like to see...");
    case FeedbackCategory::comment: return tr("Drop us a comment...");
    }
    return tr("Drop us a comment...");
}

void FeedbackPopover::setCommunityLink(std::optional<QUrl> link, std::function<void(const QUrl&)> open)
{
    m_communityLink = std::move(link);
    m_openLink = std::move(open);
    // A link that leads nowhere is not offered.
    m_community->setVisible(m_communityLink && m_openLink);
    if (m_communityLink)
        m_community->setToolTip(m_communityLink->toDisplayString());
}

void FeedbackPopover::setRecordingAvailable(bool available)
{
    m_record->setVisible(available);
}

bool FeedbackPopover::addScreenRecording(const QString& path)
{
    return attach({FeedbackAttachment::ofScreenRecording(path)});
}

bool FeedbackPopover::attachFiles(const QStringList& paths)
{
    QList<FeedbackAttachment> additions;
    for (const QString& path : paths)
        if (!path.isEmpty())
            additions.append(FeedbackAttachment::ofFile(QFileInfo(path).absoluteFilePath()));
    return attach(additions);
}

namespace {

// The size of each attachment as the file is now; one that cannot be read
// (gone, or no regular file) counts 0. A file listed twice counts twice.
qint64 totalSize(const QList<FeedbackAttachment>& attachments)
{
    qint64 total = 0;
    for (const FeedbackAttachment& attachment : attachments) {
        const QFileInfo file(attachment.path);
        if (file.isFile())
            total += file.size();
    }
    return total;
}

} // namespace

qint64 FeedbackPopover::attachmentsTotal() const
{
    return totalSize(m_attachments->attachments());
}

qint64 FeedbackPopover::roomForAttachments() const
{
    return std::max<qint64>(0, FeedbackEntry::maxTotalAttachmentSize - attachmentsTotal());
}

bool FeedbackPopover::attach(const QList<FeedbackAttachment>& additions)
{
    if (additions.isEmpty())
        return true;
    const qint64 total = attachmentsTotal() + totalSize(additions);
    if (total > FeedbackEntry::maxTotalAttachmentSize) {
        // Nothing of this addition goes in: the list keeps what it had.
        if (m_alerts) {
            Alert alert;
            alert.style = Alert::Style::warning;
            alert.message = tr("Attachments too large");
            alert.informativeText = tr("Total size is %1, which exceeds the %2 limit. Remove some files and try again.")
                                        .arg(QLocale().formattedDataSize(total, 1, QLocale::DataSizeSIFormat),
                                            QLocale().formattedDataSize(FeedbackEntry::maxTotalAttachmentSize, 1,
                                                QLocale::DataSizeSIFormat));
            alert.buttons = {Alert::okTitle()};
            m_alerts->runModal(alert);
        }
        return false;
    }
    m_attachments->add(additions);
    return true;
}

bool FeedbackPopover::isSending() const
{
    const Phase phase = m_controller.phase();
    return phase == Phase::sending || phase == Phase::uploading;
}

FeedbackEntry FeedbackPopover::entry() const
{
    FeedbackEntry entry;
    entry.category = category();
    entry.message = m_message->toPlainText();
    entry.attachments = m_attachments->attachments();
    return entry;
}

void FeedbackPopover::dismiss()
{
    // A submission goes on without the popover (the toolbar item shows it);
    // opened again, the popover shows what it showed.
    hide();
    emit dismissed();
}

void FeedbackPopover::stopSending()
{
    if (isSending())
        m_controller.cancel();
    showPage(0);
    dismiss();
}

void FeedbackPopover::showPage(int page)
{
    m_pages->setCurrentIndex(page);
    // The popover takes the height of the page it shows, not of the larger one.
    for (int index = 0; index < m_pages->count(); ++index)
        m_pages->widget(index)->setSizePolicy(index == page ? QSizePolicy::Preferred : QSizePolicy::Ignored,
            index == page ? QSizePolicy::Preferred : QSizePolicy::Ignored);
    m_formTitle->setVisible(page == 0);
    setFixedWidth(page == 0 ? formWidth : progressWidth);
    adjustSize();
}

void FeedbackPopover::dragEnterEvent(QDragEnterEvent* event)
{
    if (m_pages->currentIndex() == 0 && !localFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void FeedbackPopover::dropEvent(QDropEvent* event)
{
    const QStringList files = localFiles(event->mimeData());
    if (m_pages->currentIndex() != 0 || files.isEmpty())
        return;
    attachFiles(files);
    event->acceptProposedAction();
}

bool FeedbackPopover::submitsByKey(const QKeyEvent& event)
{
    const bool submitKey = (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter)
        && (event.modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
    if (!submitKey || m_pages->currentIndex() != 0)
        return false;
    if (m_submit->isEnabled())
        m_submit->click();
    return true;
}

bool FeedbackPopover::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_message && event->type() == QEvent::KeyPress && submitsByKey(*static_cast<QKeyEvent*>(event)))
        return true;
    return QWidget::eventFilter(watched, event);
}

void FeedbackPopover::keyPressEvent(QKeyEvent* event)
{
    if (submitsByKey(*event)) {
        event->accept();
        return;
    }
    // Return on the failure presses the button the keyboard is on, else
    // Retry (the form is no dialog: its buttons do not take Return).
    const bool plainReturn = (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plainReturn && m_pages->currentIndex() == 1) {
        auto* pressed = qobject_cast<QAbstractButton*>(focusWidget());
        if (!pressed && m_retry->isVisible() && m_retry->isEnabled())
            pressed = m_retry;
        if (pressed) {
            event->accept();
            pressed->click();
            return;
        }
    }
    // An Escape no control of the form took (a list open in the category
    // closes first) dismisses the popover as its close button does; the
    // form keeps what was written.
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        dismiss();
        return;
    }
    QWidget::keyPressEvent(event);
}

void FeedbackPopover::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    // A frameless window still needs an edge against what lies behind it.
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void FeedbackPopover::submit()
{
    if (m_message->toPlainText().trimmed().isEmpty())
        return;
    m_sent = entry();
    m_controller.submit(m_sent);
}

void FeedbackPopover::showPhase(Phase phase)
{
    if (phase == Phase::idle) {
        showPage(0);
        return;
    }
    if (phase == Phase::finished) {
        // Sent: the form is empty for the next time, and out of the way.
        reset();
        showPage(0);
        dismiss();
        return;
    }
    const bool failed = phase == Phase::failed;
    m_spinner->setVisible(phase == Phase::sending);
    m_progress->setVisible(phase == Phase::uploading);
    m_failure->setVisible(failed);
    m_cancelSending->setVisible(failed);
    m_retry->setVisible(failed);
    m_retry->setDefault(failed);
    m_edit->setVisible(failed);
    switch (phase) {
    case Phase::sending:
        m_status->setText(tr("Submitting feedback\u2026"));
        break;
    case Phase::uploading:
        m_status->setText(tr("Uploading\u2026"));
        m_progress->setValue(int(std::clamp(m_controller.fractionCompleted(), 0.0, 1.0) * 1000));
        break;
    case Phase::failed:
        m_status->setText(tr("Couldn't send feedback"));
        m_failure->setText(m_controller.error() && !m_controller.error()->description().isEmpty()
                ? m_controller.error()->description()
                : tr("Something went wrong. Please try again."));
        m_retry->setEnabled(!m_controller.error() || m_controller.error()->kind != FeedbackAPIError::Kind::badResponse);
        break;
    case Phase::idle:
    case Phase::finished:
        break;
    }
    const bool wasOnForm = m_pages->currentIndex() == 0;
    showPage(1);
    // The form's message went with its page: a failure hands the keyboard
    // to what the user does next (Retry, else Edit), so that it stays in
    // the popover.
    if (failed)
        (m_retry->isEnabled() ? static_cast<QWidget*>(m_retry) : m_edit)->setFocus(Qt::OtherFocusReason);
    // The entry is on its way: the form closes, the toolbar item shows the
    // progress. A failure opens the popover again, on what went wrong.
    if (phase == Phase::sending && wasOnForm)
        dismiss();
    else if (failed && !isVisible())
        emit attentionNeeded();
}

void FeedbackPopover::refreshSubmit()
{
    m_submit->setEnabled(!m_message->toPlainText().trimmed().isEmpty());
}

} // namespace vorn
