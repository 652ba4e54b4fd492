/*
 * Takes the user through the two steps. sendEmail() has a code mailed and, once that succeeds,
 * shows the code step; verify() hands the address and the code to AuthController, whose signals
 * then drive the spinner, the error text and, after a sign-out, the return to an empty form. Both
 * pages live in one stack, and m_step decides which of them gets the error and the focus. Loading
 * state, code length and resend timer together decide which buttons are enabled, so code that
 * changes one of them has to see that refreshButtons() runs.
 */
#include "VornTrevani/SignInViews/LoginView.h"

#include "VornTrevani/ControlsViews/DecorativeViews.h"
#include "VornTrevani/Platform/Logging.h"
#include "VornTrevani/Platform/NotificationCenter.h"
#include "VornTrevani/Platform/NotificationNames.h"
#include "VornTrevani/SignIn/AuthController.h"
#include "VornTrevani/SignIn/BackendFunctions.h"
#include "VornTrevani/SignInViews/OnboardingMainButton.h"
#include "VornTrevani/SignInViews/SignInHeader.h"

#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QParallelAnimationGroup>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QSettings>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace vorn {

namespace {

VORN_LOGGING_CATEGORY(lcLoginView, "SignIn")

// The step change as the form shows it: the address step comes in from and
// goes out to the leading edge, the code step the trailing edge. Pictures
// of both pages slide over the stack while the new page is already current
// underneath (it has the focus and takes the keys at once); the pictures go
// when the slide ends.
constexpr int stepSlideMs = 350;

void slideSteps(QStackedWidget* steps, const QPixmap& leavingPicture, int from, int to)
{
    QWidget* entering = steps->widget(to);
    // The caller has already switched the page, so leaving here only means a change without a
    // slide. A stack that was hidden has no picture of the old page.
    if (!steps->isVisible() || !entering || leavingPicture.isNull())
        return;
    const QPixmap enteringPicture = entering->grab();
    auto* cover = new QWidget(steps);
    cover->setObjectName(QStringLiteral("stepSlide"));
    // Clicks go through the pictures to the live page underneath.
    cover->setAttribute(Qt::WA_TransparentForMouseEvents);
    cover->setAutoFillBackground(true);
    cover->setGeometry(steps->rect());
    // Towards the code step the pages move to the leading edge; back, to the trailing one.
    const bool forward = to > from;
    // The sign mirrors the slide for right-to-left layouts. With a width of 300 and going forward,
    // the old page moves from 0 to -300 and the new one from 300 to 0; right to left, both signs
    // turn round.
    const int width = steps->width() * (steps->layoutDirection() == Qt::RightToLeft ? -1 : 1);
    // The animations and the labels belong to the cover, and the cover to the stack: deleting the
    // cover frees them all, and so does destroying the view in the middle of a slide.
    auto* group = new QParallelAnimationGroup(cover);
    const auto slide = [&](const QPixmap& picture, int startX, int endX) {
        auto* label = new QLabel(cover);
        label->setPixmap(picture);
        label->setGeometry(startX, 0, steps->width(), steps->height());
        auto* motion = new QPropertyAnimation(label, "pos", group);
        motion->setDuration(stepSlideMs);
        motion->setEasingCurve(QEasingCurve::InOutQuad);
        motion->setStartValue(QPoint(startX, 0));
        motion->setEndValue(QPoint(endX, 0));
        group->addAnimation(motion);
    };
    slide(leavingPicture, 0, forward ? -width : width);
    slide(enteringPicture, forward ? width : -width, 0);
    // Deleted later, not at once, because the group that sends this signal is itself a child of
    // the cover.
    QObject::connect(group, &QParallelAnimationGroup::finished, cover, &QObject::deleteLater);
    cover->show();
    cover->raise();
    group->start();
}

QLabel* caption(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont small = label->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    label->setFont(small);
    return label;
}

// Starts hidden, so that it takes no room in the layout until setError() has a message for it.
QLabel* errorLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignHCenter);
    label->setStyleSheet(QStringLiteral("color: #d70015;"));
    label->hide();
    return label;
}

QPushButton* linkButton(const QString& title, QWidget* parent)
{
    auto* button = new QPushButton(title, parent);
    button->setFlat(true);
    // Tab reaches it (nothing else would from the keyboard), Space presses
    // it; Return stays the field's, which presses the main button.
    button->setFocusPolicy(Qt::TabFocus);
    button->setAutoDefault(false);
    button->setCursor(Qt::PointingHandCursor);
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, palette.color(QPalette::Link));
    button->setPalette(palette);
    // The border is there without the focus too, only transparent, so the text does not shift when
    // the focus arrives.
    button->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid transparent; border-radius: 3px; padding: 0; color: palette(link); }"
                                         "QPushButton:focus { border-color: palette(highlight); }"
                                         "QPushButton:disabled { color: palette(mid); }"));
    return button;
}

QLineEdit* field(const QString& placeholder, const QString& accessibleName, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setPlaceholderText(placeholder);
    edit->setAccessibleName(accessibleName);
    edit->setInputMethodHints(Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
    // The window's height is fixed: the spacing gives way, never a field.
    edit->setMinimumHeight(edit->sizeHint().height());
    return edit;
}

} // namespace

LoginView::LoginView(AuthController& auth, const CallableFunctions& backend, QSettings* settings, QWidget* parent)
    : QWidget(parent)
    , m_auth(auth)
    , m_backend(backend)
    , m_settings(settings)
    , m_steps(new QStackedWidget(this))
{
    setObjectName(QStringLiteral("loginView"));
    m_resendRest.setSingleShot(true);
    m_resendRest.setInterval(resendRestMilliseconds);

    // The pages come first because they create the widgets that the connections and refreshes
    // below use. Their order counts as well: setStep() takes index 0 for the address and 1 for the
    // code.
    m_steps->addWidget(addressStep());
    m_steps->addWidget(codeStep());
    layOut();
    connectControls();
    followSignIn();

    // Goes through the setter to bring the name row in line with the default action. The action
    // does not change, so no height is announced.
    setOnboardingAction(m_action);
    refreshSentLine();
    refreshButtons();
}

// Step one: the address (and the name for a new account).
QWidget* LoginView::addressStep()
{
    auto* initial = new QWidget(m_steps);
    initial->setMaximumWidth(300);
    auto* initialLayout = new QVBoxLayout(initial);
    initialLayout->setContentsMargins(0, 0, 0, 0);
    initialLayout->setSpacing(5);
    auto* prompt = new QLabel(tr("Enter your email to sign in or create an account."), initial);
    prompt->setWordWrap(true);
    prompt->setAlignment(Qt::AlignHCenter);
    initialLayout->addWidget(prompt);
    // Caption and field share one widget, so that setOnboardingAction() can show or hide them
    // together.
    m_nameRow = new QWidget(initial);
    auto* nameLayout = new QVBoxLayout(m_nameRow);
    nameLayout->setContentsMargins(0, 4, 0, 0);
    nameLayout->setSpacing(2);
    nameLayout->addWidget(caption(tr("Name"), m_nameRow));
    m_name = field(tr("Jane Appleseed"), tr("Name"), m_nameRow);
    nameLayout->addWidget(m_name);
    initialLayout->addWidget(m_nameRow);
    initialLayout->addWidget(caption(tr("Email"), initial));
    m_email = field(tr("jane@example.com"), tr("Email"), initial);
    // Adds to the hints that field() has set; assigning the new one alone would drop them.
    m_email->setInputMethodHints(m_email->inputMethodHints() | Qt::ImhEmailCharactersOnly);
    initialLayout->addWidget(m_email);
    m_send = new OnboardingMainButton(tr("Continue"), true, initial);
    m_send->setObjectName(QStringLiteral("sendCodeButton"));
    m_send->setAccessibleName(tr("Continue with this email"));
    initialLayout->addSpacing(6);
    initialLayout->addWidget(m_send);
    m_emailError = errorLabel(initial);
    initialLayout->addWidget(m_emailError);
    initialLayout->addStretch(1);
    return initial;
}

// Step two: the code the mail brought.
QWidget* LoginView::codeStep()
{
    auto* checkEmail = new QWidget(m_steps);
    checkEmail->setMaximumWidth(300);
    auto* codeLayout = new QVBoxLayout(checkEmail);
    codeLayout->setContentsMargins(0, 0, 0, 0);
    codeLayout->setSpacing(5);
    m_sentLine = new QLabel(checkEmail);
    m_sentLine->setWordWrap(true);
    m_sentLine->setAlignment(Qt::AlignHCenter);
    // Rich text lets the address stand out in bold; it is also why refreshSentLine() must escape
    // what the user typed.
    m_sentLine->setTextFormat(Qt::RichText);
    codeLayout->addWidget(m_sentLine);
    m_code = field(tr("Enter the code"), tr("Code"), checkEmail);
    codeLayout->addWidget(m_code);
    m_progressRow = new QWidget(checkEmail);
    auto* progressLayout = new QHBoxLayout(m_progressRow);
    progressLayout->setContentsMargins(0, 4, 0, 4);
    progressLayout->setSpacing(8);
    progressLayout->addStretch(1);
    m_spinner = new SpinnerView(m_progressRow);
    m_spinner->setFixedSize(16, 16);
    progressLayout->addWidget(m_spinner);
    m_loadingLabel = new QLabel(tr("Verifying code..."), m_progressRow);
    progressLayout->addWidget(m_loadingLabel);
    progressLayout->addStretch(1);
    // Takes turns with the Continue button: setLoading() shows one and hides the other.
    m_progressRow->hide();
    codeLayout->addWidget(m_progressRow);
    m_verify = new OnboardingMainButton(tr("Continue"), true, checkEmail);
    m_verify->setObjectName(QStringLiteral("verifyCodeButton"));
    m_verify->setAccessibleName(tr("Continue with this code"));
    codeLayout->addWidget(m_verify);
    m_codeError = errorLabel(checkEmail);
    codeLayout->addWidget(m_codeError);
    auto* resendRow = new QHBoxLayout;
    resendRow->setSpacing(0);
    resendRow->setContentsMargins(0, 10, 0, 0);
    resendRow->addStretch(1);
    resendRow->addWidget(new QLabel(tr("Didn't receive an email?"), checkEmail));
    m_resend = linkButton(tr(" Resend"), checkEmail);
    m_resend->setAccessibleName(tr("Resend the email"));
    resendRow->addWidget(m_resend);
    resendRow->addStretch(1);
    codeLayout->addLayout(resendRow);
    m_anotherEmail = linkButton(tr("Use another email"), checkEmail);
    codeLayout->addWidget(m_anotherEmail, 0, Qt::AlignHCenter);
    codeLayout->addStretch(1);
    return checkEmail;
}

void LoginView::layOut()
{
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(25);
    layout->setContentsMargins(11, 30, 11, 11);
    layout->addWidget(new SignInHeader(this), 0, Qt::AlignHCenter);
    // Centred across, but given the height it needs (an aligned item would
    // be held to a size hint taken before the name field showed).
    m_steps->setFixedWidth(300);
    auto* centred = new QHBoxLayout;
    centred->addStretch(1);
    centred->addWidget(m_steps);
    centred->addStretch(1);
    layout->addLayout(centred, 1);
}

void LoginView::connectControls()
{
    // A press here counts as a first mail, so the line says "sent" again even if the previous
    // address had a resend.
    connect(m_send, &QPushButton::clicked, this, [this] {
        m_wasMailResent = false;
        sendEmail();
    });
    // Passing through click() keeps the button's own rule: a disabled button ignores it, so a
    // second Return while the mail is being sent does nothing.
    connect(m_email, &QLineEdit::returnPressed, m_send, &QPushButton::click);
    connect(m_verify, &QPushButton::clicked, this, &LoginView::verify);
    connect(m_code, &QLineEdit::returnPressed, this, [this] {
        if (m_verify->isEnabled() && m_verify->isVisible())
            verify();
    });
    // Fires for text set by the program too. A code from a link is therefore verified on this same
    // path, while the clear() in reset() leaves a text too short to start anything.
    connect(m_code, &QLineEdit::textChanged, this, [this](const QString& code) {
        refreshButtons();
        if (isCodeLongEnoughToVerify(code))
            verify();
    });
    connect(m_resend, &QPushButton::clicked, this, &LoginView::resend);
    // A single-shot timer is no longer active when it reports its timeout, so refreshButtons()
    // finds it at rest and enables Resend.
    connect(&m_resendRest, &QTimer::timeout, this, &LoginView::refreshButtons);
    connect(m_anotherEmail, &QPushButton::clicked, this, &LoginView::useAnotherEmail);
}

// The sign-in's progress and failures, a sign-out, and a code opened from
// the mail.
void LoginView::followSignIn()
{
    connect(&m_auth, &AuthController::completeLoginStarted, this, [this] {
        m_loadingLabel->setText(tr("Verifying code..."));
        setError(QString());
        setLoading(true);
    });
    // The address a code went to is needed only until that code signs in.
    connect(&m_auth, &AuthController::completeLoginSucceeded, this, [this] {
        QSettings defaults;
        (m_settings ? *m_settings : defaults).remove(QLatin1String(emailForSignInSettingsKey));
    });
    connect(&m_auth, &AuthController::completeLoginFailed, this, [this](const QString& error) {
        // Loading has to end first: on the code step setError() keeps its label hidden while
        // m_loading is set, so in the other order the message would not show. An empty error just
        // ends the spinner.
        setLoading(false);
        if (!error.isEmpty())
            setError(error);
    });
    // Signed out: the next sign-in starts afresh, not on the last one's code.
    // The stored sign-in read at start (no one, after a while) is no sign-out:
    // a code the user asked for meanwhile stays on its step.
    m_hadUser = m_auth.currentUser().has_value();
    connect(&m_auth, &AuthController::userChanged, this, [this] {
        const bool hasUser = m_auth.currentUser().has_value();
        if (m_hadUser && !hasUser)
            reset();
        m_hadUser = hasUser;
    });
    // A code link opened from the mail (routed only while a sign-in waits).
    NotificationCenter::shared().addObserver(NotificationNames::loginWithCode(), this,
        [this](const Notification& notification) {
            const QVariant code = notification.userInfo.value(NotificationKeys::code());
            // Anything but a string is ignored; toString() alone would also turn a number into a
            // code.
            if (code.typeId() == QMetaType::QString)
                codeArrivedByLink(code.toString());
        });
}

LoginView::~LoginView()
{
    // The observer added in followSignIn() captures this, so it has to be withdrawn before the
    // view is gone.
    NotificationCenter::shared().removeObservers(this);
}

void LoginView::setOnboardingAction(OnboardingAction action)
{
    // Heights are compared, not actions. From login to createAccount is 460 to 520 and is
    // announced; from login to switchAccount stays at 460 and is not. On the code step the height
    // is 540 for every action.
    const int before = preferredHeight();
    m_action = action;
    m_nameRow->setVisible(action == OnboardingAction::createAccount);
    if (preferredHeight() != before)
        emit preferredHeightChanged(preferredHeight());
}

QString LoginView::errorMessage() const
{
    // isHidden() asks about the label itself. isVisible() would also be false while the window is
    // closed or the other page is current, and an existing error would read as none.
    const QLabel* label = m_step == LoginStep::initial ? m_emailError : m_codeError;
    return label->isHidden() ? QString() : label->text();
}

QString LoginView::loadingMessage() const
{
    return m_loadingLabel->text();
}

void LoginView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The step is looked up when the timer fires, so a change within the 100 ms still puts the
    // focus in the right field. With this as the context, nothing runs if the view is destroyed
    // first.
    QTimer::singleShot(100, this, [this] {
        (m_step == LoginStep::initial ? m_email : m_code)->setFocus(Qt::OtherFocusReason);
    });
}

void LoginView::reset()
{
    // The success handler leaves the loading state on, so it is ended here. The error is cleared
    // before setStep(), while m_step still names the page that shows it.
    setLoading(false);
    setError(QString());
    m_code->clear();
    setStep(LoginStep::initial);
}

void LoginView::sendEmail()
{
    // Copied here and captured by value: the address stored on success is the one the code went
    // to, even if the field is edited in the meantime.
    const QString email = m_email->text();
    if (!isValidEmailAddress(email)) {
        setError(tr("Invalid email format"));
        return;
    }
    setError(QString());
    setLoading(true);
    QElapsedTimer elapsed;
    elapsed.start();
    BackendFunctions::sendCodeEmail(m_backend, email, this, [this, email, elapsed](std::optional<CallableError> error) {
        const double seconds = double(elapsed.elapsed()) / 1000.0;
        if (error) {
            qCInfo(lcLoginView).noquote() << "sendEmail() failed after" << seconds << "seconds";
            setError(error->message);
            setLoading(false);
            return;
        }
        qCInfo(lcLoginView).noquote() << "sendEmail() took" << seconds << "seconds";
        QSettings defaults;
        (m_settings ? *m_settings : defaults).setValue(QLatin1String(emailForSignInSettingsKey), email);
        m_auth.setLoginFlowStatus(AuthController::LoginFlowStatus::started);
        // Comes before setStep(), which takes a picture of the code page: it should show the
        // Continue button there, not the spinner row.
        setLoading(false);
        setStep(LoginStep::checkEmail);
        // Only after the step change, since a field on a page that is not current cannot take the
        // focus.
        m_code->setFocus(Qt::OtherFocusReason);
    });
}

void LoginView::verify()
{
    // No result comes back here; it arrives through the completeLogin signals that followSignIn()
    // listens to.
    m_auth.completeLogin(m_email->text(), m_code->text());
}

void LoginView::resend()
{
    // The wording and the rest change before the backend answers, so the 30 seconds also run after
    // a resend that fails.
    m_wasMailResent = true;
    m_resendRest.start();
    refreshSentLine();
    refreshButtons();
    const QString email = m_email->text();
    // Unlike sendEmail() this does not set the loading state, so a code can still be typed and
    // verified while the new mail is on its way.
    BackendFunctions::sendCodeEmail(m_backend, email, this, [this, email](std::optional<CallableError> error) {
        if (error) {
            setError(error->message);
            return;
        }
        QSettings defaults;
        (m_settings ? *m_settings : defaults).setValue(QLatin1String(emailForSignInSettingsKey), email);
        m_auth.setLoginFlowStatus(AuthController::LoginFlowStatus::started);
    });
}

void LoginView::useAnotherEmail()
{
    // Must come before the step change: setError() writes to the label of the current step and
    // would otherwise miss the one on the code page.
    setError(QString());
    setStep(LoginStep::initial);
    m_email->setFocus(Qt::OtherFocusReason);
}

void LoginView::codeArrivedByLink(const QString& code)
{
    if (m_step != LoginStep::checkEmail)
        return;
    // Changing the text is enough to start the check, through the textChanged connection.
    m_code->setText(code);
}

void LoginView::setStep(LoginStep step)
{
    // Lets reset() run on the first step without a slide or a height signal.
    if (m_step == step)
        return;
    // An error belongs to the step it was shown in.
    m_step = step;
    const int from = m_steps->currentIndex();
    // Has to be taken before the index changes, while the old page is still current. For a hidden
    // stack it stays null, which makes slideSteps() do nothing.
    const QPixmap leaving = m_steps->isVisible() ? m_steps->currentWidget()->grab() : QPixmap();
    m_steps->setCurrentIndex(step == LoginStep::initial ? 0 : 1);
    // The entering page's picture shows it as it will stand.
    refreshSentLine();
    refreshButtons();
    slideSteps(m_steps, leaving, from, m_steps->currentIndex());
    // Needs no comparison as in setOnboardingAction(): the address step is 460 or 520 high and the
    // code step 540, so a change of step is a change of height.
    emit preferredHeightChanged(preferredHeight());
}

void LoginView::setLoading(bool loading)
{
    // One flag serves both steps, and the widgets of both pages are updated whichever is showing.
    m_loading = loading;
    m_send->setLoading(loading);
    m_send->setText(loading ? tr("Sending email...") : tr("Continue"));
    m_progressRow->setVisible(loading);
    m_verify->setVisible(!loading);
    // The end of loading does not bring the error back; a caller that has one to show calls
    // setError() afterwards.
    if (loading)
        m_codeError->hide();
    refreshButtons();
}

void LoginView::setError(const QString& message)
{
    QLabel* label = m_step == LoginStep::initial ? m_emailError : m_codeError;
    label->setText(message);
    // An empty message hides the label. A message that comes during loading on the code step is
    // stored but not shown.
    label->setVisible(!message.isEmpty() && !(m_step == LoginStep::checkEmail && m_loading));
}

void LoginView::refreshSentLine()
{
    const QString verb = m_wasMailResent ? tr("We've resent an email to %1") : tr("We've sent an email to %1");
    // The escaped address goes into the span first, so that a "<" or "&" in it stays plain text;
    // the finished span then replaces the %1 of the sentence.
    m_sentLine->setText(verb.arg(QStringLiteral("<span style=\"font-weight:600\">%1</span>").arg(m_email->text().toHtmlEscaped())));
}

void LoginView::refreshButtons()
{
    m_send->setEnabled(!m_loading);
    // Exactly six, although a longer text is also verified as it is typed: with seven characters
    // the button is off.
    m_verify->setEnabled(!m_loading && m_code->text().size() == 6);
    // Depends on the timer alone, so loading does not block a resend.
    m_resend->setEnabled(!m_resendRest.isActive());
}

} // namespace vorn
