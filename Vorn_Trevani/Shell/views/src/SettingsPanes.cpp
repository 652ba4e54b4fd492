/*
 * Builds the panes of the settings window: each reads the stored values into its controls, lays
 * them out through SettingsPane::makeGrid(), and writes a choice back as soon as it is made. The
 * general and editor panes work straight on QSettings. The intelligence pane has two forms: one
 * shows stored values in disabled controls, the other works through a provider and a model
 * coordinator. In the latter the endpoint and its token depend on each other, so storeEndpoint()
 * runs before a token is handed over, and the show functions rebuild the texts and enabled states
 * from the provider's and coordinator's current state.
 */
#include "VornTrevani/ShellViews/SettingsPanes.h"

#include "VornTrevani/Document/DocumentLayoutManager.h"
#include "VornTrevani/Intelligence/IntelligenceProvider.h"
#include "VornTrevani/Intelligence/ModelProvisioningCoordinator.h"
#include "VornTrevani/IntelligenceViews/IntelligenceConsentSheet.h"
#include "VornTrevani/Platform/BuildEnvironment.h"
#include "VornTrevani/Platform/DefaultPage.h"
#include "VornTrevani/Platform/FileOpenBehavior.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

#include <memory>

namespace vorn {

namespace {

// The application's settings, for a pane given none.
QSettings& settingsOr(QSettings* given)
{
    // Created on the first call that needs it and shared by later ones; the application object is
    // its parent, so that call belongs after the application exists.
    static QSettings* application = nullptr;
    if (given)
        return *given;
    if (!application)
        application = new QSettings(qApp);
    return *application;
}

void selectValue(QComboBox& popUp, const QVariant& value)
{
    // findData() gives -1 for a value no item carries, and then the first item is chosen. The
    // order of the items therefore decides the fallback: an empty stored route selects On-Device.
    const int found = popUp.findData(value);
    popUp.setCurrentIndex(found >= 0 ? found : 0);
}

// Each item's value is the untranslated form that is stored and compared; the title is only for
// display, so translating it leaves stored settings valid.
QComboBox* makePopUp(const QList<QPair<QString, QVariant>>& items, const QString& objectName, QWidget* parent)
{
    auto* popUp = new QComboBox(parent);
    popUp->setObjectName(objectName);
    for (const auto& [title, value] : items)
        popUp->addItem(title, value);
    return popUp;
}

// A row of controls with a quiet note under it that wraps, as one grid cell.
QWidget* withNoteBelow(QLayout* row, QLabel* note, QWidget* parent)
{
    note->setWordWrap(true);
    note->setForegroundRole(QPalette::PlaceholderText);
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    // Adding the row to the box's layout also makes the row's widgets children of the box,
    // whatever parent they were created with.
    column->addLayout(row);
    column->addWidget(note);
    return box;
}

// The endpoint as the field shows it.
QString endpointText(const std::optional<QUrl>& endpoint)
{
    // User info and query are left out, so this text can differ from the stored address. The
    // checks for an unchanged field compare against this same text for that reason.
    return endpoint ? endpoint->toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery) : QString();
}

} // namespace

SettingsPane::SettingsPane(QSize preferredSize, QWidget* parent)
    : QWidget(parent)
    , m_preferredSize(preferredSize)
{
}

QSize SettingsPane::sizeHint() const
{
    // The preferred width stands, while the height grows to what the rows need at that width. With
    // a preferred 620 by 300, rows needing 340 give 620 by 340, and rows needing 120 keep 300.
    QSize hint = m_preferredSize;
    if (QLayout* rows = layout())
        hint.setHeight(std::max(hint.height(),
            rows->hasHeightForWidth() ? rows->totalHeightForWidth(hint.width()) : rows->totalSizeHint().height()));
    return hint;
}

// Call it after makeGrid(), which creates the grid and installs the layout used here. It undoes
// the centring of the grid, and gives the named controls no horizontal alignment so that they fill
// their cells.
void SettingsPane::fillWidth(const QList<QWidget*>& controls)
{
    // Wrapped text's height is measured at the width the grid offers: the
    // grid takes the pane's width and these controls their column's, or
    // the lines they wrap to are cut.
    m_grid->setColumnStretch(1, 1);
    layout()->setAlignment(m_grid, Qt::Alignment());
    for (QWidget* control : controls)
        m_grid->setAlignment(control, Qt::AlignVCenter);
}

// Call it once in a pane's constructor, since it installs the pane's layout. Rows appear in the
// order given: captions right-aligned in column 0, controls in column 1. An empty caption keeps a
// check box or a note in line with the controls.
void SettingsPane::makeGrid(const QList<QPair<QString, QWidget*>>& rows)
{
    m_grid = new QGridLayout;
    m_grid->setHorizontalSpacing(8);
    m_grid->setVerticalSpacing(12);
    for (int row = 0; row < rows.size(); ++row) {
        auto* caption = new QLabel(rows[row].first, this);
        caption->setBuddy(rows[row].second);
        m_grid->addWidget(caption, row, 0, Qt::AlignRight | Qt::AlignVCenter);
        m_grid->addWidget(rows[row].second, row, 1, Qt::AlignLeft | Qt::AlignVCenter);
    }
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 24, 20, 20);
    column->addLayout(m_grid);
    column->setAlignment(m_grid, Qt::AlignHCenter | Qt::AlignTop);
    // The stretch takes the height left over, so the rows stay at the top of a taller pane.
    column->addStretch(1);
}

// --- General

GeneralSettingsPane::GeneralSettingsPane(QSettings* settings, QWidget* parent,
    const std::function<QWidget*(QWidget*)>& accountCard)
    : SettingsPane(QSize(620, accountCard ? 250 : 180), parent)
    , m_settings(&settingsOr(settings))
    , m_defaultPage(makePopUp({{tr("Canvas"), QStringLiteral("canvas")}, {tr("Tab"), QStringLiteral("tab")}},
          QStringLiteral("defaultPage"), this))
    , m_openBehavior(makePopUp({{tr("Canvas"), QStringLiteral("canvas")}, {tr("Full-screen tab"), QStringLiteral("fullScreenTab")}},
          QStringLiteral("openBehavior"), this))
{
    setObjectName(QStringLiteral("generalSettings"));
    // Whatever is read as something other than canvas is shown as the second item; showing it
    // writes nothing back.
    selectValue(*m_defaultPage,
        readDefaultPage(*m_settings) == DefaultPage::canvas ? QStringLiteral("canvas") : QStringLiteral("tab"));
    selectValue(*m_openBehavior, readFileOpenBehavior(*m_settings) == FileOpenBehavior::canvas
            ? QStringLiteral("canvas")
            : QStringLiteral("fullScreenTab"));
    m_shareUsageData = new QCheckBox(tr("Share usage data"), this);
    m_shareUsageData->setToolTip(tr("Sends anonymous usage events, when this build names a collector for them."));
    // Counts as switched on while nothing has been stored yet.
    m_shareUsageData->setChecked(m_settings->value(QLatin1String(shareUsageDataSettingsKey), true).toBool());
    QList<QPair<QString, QWidget*>> rows;
    // The account row exists only when the caller passes a function to make the card; the same
    // test picks the taller preferred height, 250 instead of 180.
    if (accountCard) {
        m_accountCard = accountCard(this);
        rows.append({tr("Account:"), m_accountCard});
    }
    rows.append({tr("Default page:"), m_defaultPage});
    rows.append({tr("Open files added to this project in:"), m_openBehavior});
    rows.append({tr("Privacy:"), m_shareUsageData});
    makeGrid(rows);
    // Connected after the stored value was put in the box: toggled also fires for changes made by
    // code, so connecting earlier could write the setting and announce a change merely by opening
    // the pane.
    connect(m_shareUsageData, &QCheckBox::toggled, this, [this](bool shared) {
        // Stored before the signal goes out, so a receiver that reads the setting finds the new
        // value.
        m_settings->setValue(QLatin1String(shareUsageDataSettingsKey), shared);
        emit shareUsageDataChanged(shared);
    });
    // activated fires for a choice by the user and not for setCurrentIndex(), so filling the
    // control never writes the setting.
    connect(m_defaultPage, &QComboBox::activated, this, [this] {
        m_settings->setValue(QStringLiteral("Settings.DefaultPage"), m_defaultPage->currentData().toString());
    });
    connect(m_openBehavior, &QComboBox::activated, this, [this] {
        m_settings->setValue(QStringLiteral("Settings.FileOpenBehavior"), m_openBehavior->currentData().toString());
    });
}

// --- Editor

EditorSettingsPane::EditorSettingsPane(QSettings* settings, QWidget* parent)
    : SettingsPane(QSize(620, 140), parent)
    , m_settings(&settingsOr(settings))
    , m_appearance(makePopUp({{tr("System"), 0}, {tr("Light"), 1}, {tr("Dark"), 2}}, QStringLiteral("editorAppearance"), this))
{
    setObjectName(QStringLiteral("editorSettings"));
    // Read as the document layout reads it (a settings file keeps numbers as text).
    bool isNumber = false;
    const qlonglong theme = m_settings->value(QLatin1String(DocumentLayoutManager::editorThemeSettingsKey)).toLongLong(&isNumber);
    // Only 1 and 2 pass; the rest becomes 0, which is System. The text "2" gives Dark, while "7"
    // or a word gives System.
    const int tag = isNumber && (theme == 1 || theme == 2) ? int(theme) : 0;
    selectValue(*m_appearance, tag);
    auto* note = new QLabel(tr("Applies to the VornSQL editor"), this);
    QFont small = note->font();
    // Scales the label's own size in the ratio 11 to 13, so a font of 13 points becomes 11 and
    // other sizes keep the proportion.
    small.setPointSizeF(small.pointSizeF() * 11.0 / 13.0);
    note->setFont(small);
    QPalette dim = note->palette();
    QColor secondary = dim.color(QPalette::WindowText);
    // Takes the palette's text colour at 60 percent opacity, so the note is derived from the
    // theme's own text colour instead of a fixed grey.
    secondary.setAlphaF(0.6);
    dim.setColor(QPalette::WindowText, secondary);
    note->setPalette(dim);
    makeGrid({{tr("Editor appearance:"), m_appearance}, {QString(), note}});
    connect(m_appearance, &QComboBox::activated, this, [this] {
        // Stores the item's number, 0, 1 or 2, which is what the constructor reads back.
        m_settings->setValue(QLatin1String(DocumentLayoutManager::editorThemeSettingsKey), m_appearance->currentData().toInt());
    });
}

// --- Intelligence

IntelligenceSettingsPane::IntelligenceSettingsPane(QSettings* settings, QWidget* parent)
    : SettingsPane(QSize(620, 150), parent)
    , m_enable(new QCheckBox(tr("Enable intelligence features"), this))
    , m_route(makePopUp({{tr("On-Device"), QStringLiteral("local")}, {tr("Cloud"), QStringLiteral("remote")}},
          QStringLiteral("intelligenceRoute"), this))
{
    setObjectName(QStringLiteral("intelligenceSettings"));
    QSettings& stored = settingsOr(settings);
    m_enable->setObjectName(QStringLiteral("enableIntelligence"));
    // A settings file keeps the values as text.
    m_enable->setChecked(stored.value(QStringLiteral("Intelligence.Enabled")).toString() == u"true");
    // A missing or unknown route falls back to On-Device through selectValue().
    selectValue(*m_route, stored.value(QStringLiteral("Intelligence.Route")).toString());
    // The assistant and its model runner are not part of this version.
    const QString why = tr("The assistant is not part of this version.");
    // Both controls show what is stored but cannot change it; this form connects no signals and is
    // given no provider, which is why focusSetup() tests for one.
    for (QWidget* control : std::initializer_list<QWidget*>{m_enable, m_route}) {
        control->setEnabled(false);
        control->setToolTip(why);
    }
    auto* note = new QLabel(why, this);
    note->setObjectName(QStringLiteral("intelligenceUnavailable"));
    QFont small = note->font();
    small.setPointSizeF(small.pointSizeF() * 11.0 / 13.0);
    note->setFont(small);
    makeGrid({{QString(), m_enable}, {tr("Process requests:"), m_route}, {QString(), note}});
}

// The provider and the coordinator are kept by address and used by the handlers, so both have to
// outlive the pane's use of them. The widgets are filled and laid out first and connected after
// that; the show functions then set the texts that depend on state.
IntelligenceSettingsPane::IntelligenceSettingsPane(IntelligenceProvider& provider, ModelProvisioningCoordinator& models, QWidget* parent)
    : SettingsPane(QSize(620, 300), parent)
    , m_provider(&provider)
    , m_models(&models)
    , m_enable(new QCheckBox(tr("Enable intelligence features"), this))
    , m_route(makePopUp({{tr("On-Device"), QStringLiteral("local")}, {tr("Cloud"), QStringLiteral("remote")}},
          QStringLiteral("intelligenceRoute"), this))
    , m_modelState(new QLabel(this))
    , m_download(new QPushButton(this))
    , m_endpoint(new QLineEdit(this))
    , m_endpointState(new QLabel(this))
    , m_token(new QLineEdit(this))
    , m_saveToken(new QPushButton(tr("Save Token"), this))
    , m_removeToken(new QPushButton(tr("Remove Token"), this))
    , m_tokenState(new QLabel(this))
{
    setObjectName(QStringLiteral("intelligenceSettings"));
    m_enable->setObjectName(QStringLiteral("enableIntelligence"));
    m_enable->setChecked(provider.isEnabled());
    m_route->setAccessibleName(tr("Process requests"));
    selectValue(*m_route, QString::fromLatin1(rawValue(provider.storedRoute())));
    m_modelState->setObjectName(QStringLiteral("modelState"));
    // A refusal can be long: it wraps, at a width that reads as a sentence,
    // and the pane grows; nothing is cut.
    m_modelState->setWordWrap(true);
    // A wrapping label can be squeezed very narrow; the minimum width keeps the lines readable
    // beside the button.
    m_modelState->setMinimumWidth(300);
    m_modelState->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_download->setObjectName(QStringLiteral("downloadModel"));
    m_endpoint->setObjectName(QStringLiteral("cloudEndpoint"));
    m_endpoint->setAccessibleName(tr("Cloud endpoint"));
    m_endpoint->setPlaceholderText(tr("None configured: Cloud sends nothing"));
    m_endpoint->setClearButtonEnabled(true);
    m_endpointState->setObjectName(QStringLiteral("cloudEndpointState"));
    auto* endpointRow = new QHBoxLayout;
    endpointRow->addWidget(m_endpoint);
    QWidget* endpointBox = withNoteBelow(endpointRow, m_endpointState, this);
    auto* modelRow = new QWidget(this);
    auto* modelLayout = new QHBoxLayout(modelRow);
    // Without this the row's own margins would set it in from the controls above and below.
    modelLayout->setContentsMargins(0, 0, 0, 0);
    modelLayout->addWidget(m_modelState, 1);
    modelLayout->addWidget(m_download);
    // The endpoint's token: typed hidden, kept in the keyring, never shown again.
    m_token->setObjectName(QStringLiteral("cloudToken"));
    m_token->setEchoMode(QLineEdit::Password);
    m_token->setAccessibleName(tr("Cloud endpoint token"));
    m_token->setClearButtonEnabled(true);
    m_saveToken->setObjectName(QStringLiteral("saveCloudToken"));
    m_removeToken->setObjectName(QStringLiteral("removeCloudToken"));
    m_tokenState->setObjectName(QStringLiteral("cloudTokenState"));
    auto* tokenRow = new QHBoxLayout;
    tokenRow->addWidget(m_token, 1);
    tokenRow->addWidget(m_saveToken);
    tokenRow->addWidget(m_removeToken);
    QWidget* tokenBox = withNoteBelow(tokenRow, m_tokenState, this);
    makeGrid({{QString(), m_enable}, {tr("Process requests:"), m_route}, {tr("On-device model:"), modelRow},
        {tr("Cloud endpoint:"), endpointBox}, {tr("Cloud token:"), tokenBox}});
    // These three hold wrapping text, so they take the full column width; the check box and the
    // route keep their natural size. It needs the grid made just before.
    fillWidth({modelRow, endpointBox, tokenBox});

    // clicked fires for the user's click and not for setChecked(), so correcting the box in here,
    // or from enabledDidChange, does not run this handler again.
    connect(m_enable, &QCheckBox::clicked, this, [this](bool checked) {
        if (!checked) {
            m_provider->setEnabled(false);
            return;
        }
        // Enabling goes through the consent sheet; the box follows the answer.
        m_enable->setChecked(false);
        // The box is already clear at this point, so any answer but true leaves it unchecked
        // without further work.
        if (IntelligenceActivationGate::requireEnabled(this, *m_provider, m_models, {}))
            m_enable->setChecked(true);
    });
    // The route is chosen for features that are on; off, it still shows
    // the stored one.
    m_route->setEnabled(provider.isEnabled());
    // These keep the box and the route in step when the provider's state changes, also when the
    // change starts outside this pane.
    connect(m_provider, &IntelligenceProvider::enabledDidChange, m_enable, &QCheckBox::setChecked);
    connect(m_provider, &IntelligenceProvider::enabledDidChange, m_route, &QWidget::setEnabled);
    connect(m_route, &QComboBox::activated, this, [this] {
        // A value that is no known route is stored as local.
        m_provider->setStoredRoute(localityRouteFromRawValue(m_route->currentData().toString().toStdString())
                .value_or(IntelligenceLocalityRoute::local));
    });
    // One button both starts and cancels, so the state is read at the moment of the click and not
    // taken from the button's text.
    connect(m_download, &QPushButton::clicked, this, [this] {
        if (m_models->state().kind == ModelInstallState::Kind::downloading)
            m_models->cancelDownload();
        else
            m_models->download();
    });
    connect(m_models, &ModelProvisioningCoordinator::stateChanged, this, &IntelligenceSettingsPane::showModelState);
    showModelState();

    // Shared by the Save button and Return in the token field. Return can arrive with a blank
    // field although the button is disabled then, so blank text is turned away here as well.
    const auto save = [this] {
        if (m_token->text().trimmed().isEmpty())
            return;
        // The token belongs to the address in the field: one still typed is
        // stored first, and one that is refused takes no token (it would go
        // to the address stored before).
        if (!storeEndpoint()) {
            m_token->clear();
            m_tokenState->setText(tr("The token was not kept: the endpoint above was not stored."));
            return;
        }
        const QString problem = m_provider->setEndpointToken(m_token->text());
        // Kept or not, the typed token leaves the field: it is never shown again.
        m_token->clear();
        showTokenState(problem);
    };
    connect(m_saveToken, &QPushButton::clicked, this, save);
    connect(m_token, &QLineEdit::returnPressed, this, save);
    // textChanged also fires when code clears the field, so Save is disabled again once a token
    // has been handed over.
    connect(m_token, &QLineEdit::textChanged, this, [this] { m_saveToken->setEnabled(!m_token->text().trimmed().isEmpty()); });
    connect(m_removeToken, &QPushButton::clicked, this, [this] { showTokenState(m_provider->removeEndpointToken()); });
    // Return or leaving the field stores the address typed.
    connect(m_endpoint, &QLineEdit::editingFinished, this, [this] { (void)storeEndpoint(); });
    // The token's field opens while an address it would take is typed, not
    // once it is stored: Tab from the address (which stores it as it leaves)
    // must land there, not skip a field still shut.
    connect(m_endpoint, &QLineEdit::textEdited, this, [this] {
        // Runs on textEdited, which fires for typing but not for setText(), so showEndpoint() does
        // not set it off. Save needs both an address that takes a token and a token that is not
        // blank.
        const bool open = typedEndpointTakesAToken();
        m_token->setEnabled(open);
        m_saveToken->setEnabled(open && !m_token->text().trimmed().isEmpty());
    });
    showEndpoint();
    showTokenState();
}

// Rewrites the field from the provider, replacing what was typed with the stored form. An address
// set by the environment makes the field read-only, and storeEndpoint() and
// typedEndpointTakesAToken() take that flag to mean there is nothing to store.
void IntelligenceSettingsPane::showEndpoint()
{
    m_endpoint->setText(endpointText(m_provider->endpoint()));
    const bool fixed = IntelligenceProvider::isEndpointSetByEnvironment();
    m_endpoint->setReadOnly(fixed);
    m_endpoint->setClearButtonEnabled(!fixed);
    m_endpointState->setText(fixed ? tr("Set by the environment variable %1: change it there.")
                                         .arg(QLatin1String(intelligenceBaseURLKey))
                                   : tr("Requests of Cloud go to this address, with the token below."));
}

// Answers for the text in the field without storing it. Unchanged or read-only text asks whether
// an endpoint is there at all, so an empty field with nothing stored gives false; other text has
// to pass the build environment's check.
bool IntelligenceSettingsPane::typedEndpointTakesAToken() const
{
    if (m_endpoint->isReadOnly() || m_endpoint->text().trimmed() == endpointText(m_provider->endpoint()))
        return m_provider->endpoint().has_value();
    return BuildEnvironment::acceptableIntelligenceEndpoint(m_endpoint->text().trimmed()).has_value();
}

// Returns true when the field's address is in force, which includes having nothing to change, and
// false when the provider refused it. It can be called repeatedly, for instance by leaving the
// field and then saving a token.
bool IntelligenceSettingsPane::storeEndpoint()
{
    // Unchanged text must not be stored again: the field leaves out user info and query, so an
    // address ending in /v1?a=b shows as /v1, and writing that back would lose the rest.
    if (m_endpoint->isReadOnly() || m_endpoint->text().trimmed() == endpointText(m_provider->endpoint()))
        return true;
    const IntelligenceProvider::EndpointChange change = m_provider->setEndpoint(m_endpoint->text());
    if (!change.problem.isEmpty()) {
        // The refused address stays in the field to be mended; nothing was
        // stored, and the token's field is shut until it is.
        m_endpointState->setText(change.problem);
        m_token->setEnabled(false);
        m_saveToken->setEnabled(false);
        return false;
    }
    showEndpoint();
    showTokenState();
    // Has to follow showTokenState(), which writes to the same label and would replace this
    // message.
    if (change.tokenRemoved)
        m_tokenState->setText(tr("The endpoint changed: its token was removed. Enter the token for the new endpoint."));
    return true;
}

// Sets the token controls and their note from the provider's state. The caller's problem, if there
// is one, comes from the token operation just tried; empty text means there is nothing to report.
void IntelligenceSettingsPane::showTokenState(const QString& problem)
{
    // Without an endpoint the token controls are shut and the function ends here, before the
    // keyring state is asked for and before a passed problem could be shown.
    if (!m_provider->endpoint()) {
        for (QWidget* control : std::initializer_list<QWidget*>{m_token, m_saveToken, m_removeToken})
            control->setEnabled(false);
        m_tokenState->setText(tr("A token is asked for once a Cloud endpoint is configured."));
        return;
    }
    const IntelligenceProvider::TokenState state = m_provider->endpointTokenState();
    m_token->setEnabled(true);
    m_saveToken->setEnabled(!m_token->text().trimmed().isEmpty());
    // There is something to remove only while a token is stored, whereas typing a new one stays
    // possible either way.
    m_removeToken->setEnabled(state.stored);
    m_token->setPlaceholderText(state.stored ? tr("Stored in the keyring") : tr("Paste the endpoint's token"));
    QString text = state.stored ? tr("Stored in the keyring; type a new one to replace it.")
                                : tr("No token stored: nothing is sent to the endpoint until one is.");
    // Later assignments win: a problem from the caller replaces a keyring problem, which replaces
    // the plain stored or not stored text.
    if (!state.problem.isEmpty())
        text = tr("The keyring cannot be asked: %1").arg(state.problem);
    if (!problem.isEmpty())
        text = tr("The token was not kept: %1").arg(problem);
    m_tokenState->setText(text);
}

// Moves the keyboard to the control where the missing piece of setup is made. If no control fits,
// the focus stays where it was.
void IntelligenceSettingsPane::focusSetup(IntelligenceSetupNeed::Place place)
{
    if (!m_provider)
        return;
    QWidget* target = nullptr;
    switch (place) {
    case IntelligenceSetupNeed::Place::cloudEndpoint:
        // Selects the old address so that typing replaces it.
        m_endpoint->selectAll();
        target = m_endpoint;
        break;
    case IntelligenceSetupNeed::Place::route:
        // The route is disabled while the features are off, and a disabled control cannot take the
        // focus; the check box that opens it is the next step then.
        target = m_route->isEnabled() ? static_cast<QWidget*>(m_route) : m_enable;
        break;
    case IntelligenceSetupNeed::Place::modelDownload:
        // A download under way is waited for: its button would cancel it.
        if (m_models->state().kind != ModelInstallState::Kind::downloading && m_download->isVisible() && m_download->isEnabled())
            target = m_download;
        break;
    }
    if (target)
        target->setFocus(Qt::OtherFocusReason);
}

// Runs once from the constructor and again on every stateChanged, setting text, label, enabled
// state and visibility together so that nothing from the previous state is left behind.
void IntelligenceSettingsPane::showModelState()
{
    const ModelInstallState& state = m_models->state();
    QString text;
    // The defaults fit a model that is not installed; the other cases change only what differs.
    QString button = tr("Download");
    bool buttonEnabled = true;
    switch (state.kind) {
    case ModelInstallState::Kind::unavailable:
        text = tr("This build names no on-device model.");
        buttonEnabled = false;
        break;
    case ModelInstallState::Kind::notInstalled:
        // A message that comes with this state, such as a refusal, takes the place of the plain
        // text.
        text = state.message.isEmpty() ? tr("Not downloaded") : state.message;
        break;
    case ModelInstallState::Kind::downloading:
        // The cast cuts the fraction off instead of rounding: 0.996 shows as 99, so 100 appears
        // only when the fraction reaches 1.
        text = tr("Downloading… %1 %").arg(int(state.fraction * 100));
        button = tr("Cancel Download");
        break;
    case ModelInstallState::Kind::failed:
        text = state.message;
        // The label tells whether the next click continues the partial download or begins again;
        // the click itself calls download() in both cases.
        button = state.canResume ? tr("Resume Download") : tr("Download Again");
        break;
    case ModelInstallState::Kind::installed:
        text = tr("Installed and verified");
        buttonEnabled = false;
        break;
    }
    m_modelState->setText(text);
    m_download->setText(button);
    m_download->setEnabled(buttonEnabled);
    // Hidden when there is nothing to download, either because the model is installed or because
    // the build names none. focusSetup() checks this visibility before it moves the focus here.
    m_download->setVisible(state.kind != ModelInstallState::Kind::installed && state.kind != ModelInstallState::Kind::unavailable);
}

} // namespace vorn
