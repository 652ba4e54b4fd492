/*
 * Builds the Google account's sheet from the state of its form: ways to connect while signed out,
 * a waiting line while the browser has the sign-in, and the identity, projects and BigQuery
 * buckets once connected. Clicks call the form, and the form's signals come back here as an alert
 * or a tracked event. bodyShape and tableContent sum up the form's state as strings, one for the
 * body's layout and one for the table's rows. buildBody and fillTable produce the widgets and rows
 * from that same state, so each pair has to read the same inputs.
 */
#include "VornTrevani/AccountsViews/GoogleAccountDetailSheet.h"

#include "VornCore/Foundation/Json.h"
#include "VornTrevani/Accounts/BigQuerySettingsModel.h"
#include "VornTrevani/Accounts/GoogleAccount.h"
#include "VornTrevani/Accounts/GoogleAccountDetailForm.h"
#include "VornTrevani/AccountsViews/AccountStatusLook.h"
#include "VornTrevani/AccountsViews/ChoiceTableView.h"
#include "VornTrevani/AccountsViews/MultiSelectEntitySheet.h"
#include "VornTrevani/ControlsViews/StatusSpinner.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vorn {

// The form decides whether the account fits this sheet: when it gives no form, nothing is built
// and the caller gets null. The sheet refers to the form and does not copy it, so the form has to
// outlive the sheet.
GoogleAccountDetailSheet* GoogleAccountDetailSheet::make(
    ExternalAccount& account, const AccountSheetServices& services, QWidget* parent)
{
    GoogleAccountDetailForm* form = GoogleAccountDetailForm::make(account);
    return form ? new GoogleAccountDetailSheet(*form, services, parent) : nullptr;
}

// m_bigQuery is a child of the sheet and not of a table, so it stays the same model while
// buildBody makes new tables around it.
GoogleAccountDetailSheet::GoogleAccountDetailSheet(
    GoogleAccountDetailForm& form, const AccountSheetServices& services, QWidget* parent)
    : AccountDocumentSheet(form, tr("Google Account"), services, parent)
    , m_form(form)
    , m_bigQuery(new BigQuerySettingsModel(this))
{
    setObjectName(QStringLiteral("googleAccountSheet"));
    connect(m_bigQuery, &BigQuerySettingsModel::bucketChosen, &m_form, &GoogleAccountDetailForm::chooseBucket);
    // The sheet is the context of both lambdas, so Qt drops the connections with it: a sign-in
    // that ends after the sheet is gone reaches no deleted object.
    connect(&m_form, &GoogleAccountDetailForm::signInFailed, this,
        [this](const QString& message) { ask(tr("Could not Sign In with Google"), message, {tr("OK")}); });
    connect(&m_form, &GoogleAccountDetailForm::signedIn, this, [this](const QString& event) { this->services().track(event); });
    // Comes last, since the body is drawn from m_form and m_bigQuery and both have to be in place.
    refresh();
}

QString GoogleAccountDetailSheet::bodyShape() const
{
    // Holds whatever buildBody branches on or shows. With name N, email E and the summary "Beta,
    // Alpha", a running project fetch gives "connected|N|E|Beta, Alpha|fetching". A state newly
    // used in buildBody belongs in this string too.
    QString shape = m_form.isConnected() ? QStringLiteral("connected") : QStringLiteral("disconnected");
    if (m_form.isConnected())
        shape += u'|' + m_form.identityName() + u'|' + m_form.identityEmail() + u'|' + m_form.projectSummary()
            + (m_form.isFetchingProjects() ? QStringLiteral("|fetching") : QString())
            + (m_form.isUpdatingBuckets() ? QStringLiteral("|buckets") : QString());
    else if (m_form.isSigningIn())
        shape += QStringLiteral("|signing in");
    return shape;
}

QString GoogleAccountDetailSheet::tableContent() const
{
    const GoogleAccount* google = m_form.googleAccount();
    if (!google)
        return {};
    // Three groups of lines: the searchable projects as JSON, the buckets on offer as
    // project=bucket, and the chosen ones as project:=bucket. The different marks keep an offer
    // apart from a choice: choosing b1 for p1 adds "p1:=b1" next to "p1=b1".
    QStringList content;
    for (const GoogleProject& project : m_form.searchableProjectList())
        content.append(QString::fromStdString(project.toJson().dump()));
    for (auto each = google->bucketsByProject().begin(); each != google->bucketsByProject().end(); ++each)
        for (const GoogleCloudStorageBucket& bucket : each.value())
            content.append(each.key() + u'=' + QString::fromStdString(bucket.name));
    const QMap<QString, GoogleCloudStorageBucket> chosen = google->bucketByProject();
    for (auto each = chosen.begin(); each != chosen.end(); ++each)
        content.append(each.key() + QStringLiteral(":=") + QString::fromStdString(each.value().name));
    return content.join(u'\n');
}

void GoogleAccountDetailSheet::fillTable()
{
    // Takes the same three inputs as tableContent, and like it does nothing without a Google
    // account.
    if (const GoogleAccount* google = m_form.googleAccount())
        m_bigQuery->setContent(m_form.searchableProjectList(), google->bucketsByProject(), google->bucketByProject());
}

void GoogleAccountDetailSheet::buildBody(QVBoxLayout& column)
{
    // Only the connected body has a table. Clearing the pointer first leaves null in the other two
    // branches, not the table of an earlier body.
    m_bigQueryTable = nullptr;
    if (m_form.isConnected()) {
        column.addWidget(identityRow(m_form.identityName(), m_form.identityEmail(), [this] { disconnectAccount(); }));
        column.addLayout(searchableSection({tr("Searchable projects"),
            tr("Select all of the projects where you would like Vorn Trevani to search for data"),
            m_form.isFetchingProjects(), m_form.projectSummary(), "projectSummary", false, "changeProjects",
            tr("Change searchable projects"), [this] { changeSearchableProjects(); }}));
        // The flag covers both loads, because the rows come from the projects and their choices
        // from the buckets.
        m_bigQueryTable = addSettingsTable(column, {tr("BigQuery Settings"),
            tr("Select the output bucket for each searchable project"),
            m_form.isUpdatingBuckets() || m_form.isFetchingProjects(), m_bigQuery, BigQuerySettingsModel::choicesRole,
            {240, 260}, "bigQuerySettings"});
        return;
    }
    if (m_form.isSigningIn()) {
        // The browser is out: the user finishes there, or stops here.
        auto* group = new QVBoxLayout;
        group->setSpacing(10);
        group->setAlignment(Qt::AlignHCenter);
        auto* waiting = new QHBoxLayout;
        waiting->setSpacing(6);
        waiting->addStretch(1);
        waiting->addWidget(new StatusSpinner(16));
        auto* text = new QLabel(tr("Finish signing in to Google in your browser."));
        text->setObjectName(QStringLiteral("waitingForBrowser"));
        waiting->addWidget(text);
        waiting->addStretch(1);
        group->addLayout(waiting);
        auto* cancel = new QPushButton(tr("Cancel Sign-In"));
        cancel->setObjectName(QStringLiteral("cancelSignIn"));
        connect(cancel, &QPushButton::clicked, this, &GoogleAccountDetailSheet::cancelSignIn);
        group->addWidget(cancel, 0, Qt::AlignHCenter);
        column.addLayout(group);
        // Done gives up the default before Cancel takes it, so Return in this state stops the
        // sign-in.
        doneButton()->setDefault(false);
        cancel->setDefault(true);
        return;
    }
    auto* signIn = new QPushButton(tr("Sign In with Google"));
    signIn->setObjectName(QStringLiteral("signInWithGoogle"));
    connect(signIn, &QPushButton::clicked, this, &GoogleAccountDetailSheet::signInWithGoogle);
    addWaysToConnect(column, signIn,
        {{tr("Import from a local profile"), "importFromLocalProfile", [this] { importFromLocalProfile(); }},
            {tr("Import default credentials file"), "importDefaultCredentials", [this] { importDefaultCredentials(); }},
            {tr("Import service credentials file"), "importServiceCredentials", [this] { importServiceCredentials(); }}});
}

void GoogleAccountDetailSheet::signInWithGoogle()
{
    // Recorded before the form starts, so an attempt that fails or is cancelled still counts as a
    // screen shown.
    services().screen(QStringLiteral("GCP Sign In with Google Screen"));
    m_form.signInWithGoogle();
}

void GoogleAccountDetailSheet::cancelSignIn()
{
    m_form.cancelSignIn();
}

void GoogleAccountDetailSheet::importFromLocalProfile()
{
    // Unlike the two file imports, this one asks for no path and records no screen here.
    m_form.importLocalProfile();
}

void GoogleAccountDetailSheet::importDefaultCredentials()
{
    services().screen(QStringLiteral("GCP Sign In with Default Credentials Screen"));
    const QString path = services().chooseFileToOpen(this, tr("Import default credentials file"), tr("JSON files (*.json)"));
    // An empty path means no file was chosen: the form is not called, though the screen is already
    // recorded.
    if (!path.isEmpty())
        m_form.importDefaultCredentials(path);
}

void GoogleAccountDetailSheet::importServiceCredentials()
{
    services().screen(QStringLiteral("GCP Sign In with Service Credentials File Screen"));
    const QString path = services().chooseFileToOpen(this, tr("Import service credentials file"), tr("JSON files (*.json)"));
    if (!path.isEmpty())
        m_form.importServiceCredentials(path);
}

void GoogleAccountDetailSheet::changeSearchableProjects()
{
    GoogleAccount* google = m_form.googleAccount();
    if (!google)
        return;
    // Every project of the account is offered, with its id as the key and its name as the label;
    // the ticks come from searchableProjects. Saving sends back ids, which go to the form and not
    // straight to the account.
    std::vector<SelectableEntity> entities;
    for (const GoogleProject& project : google->projects())
        entities.push_back({QString::fromStdString(project.projectId), QString::fromStdString(project.name)});
    m_projects = openSearchableSheet(tr("Searchable projects"),
        tr("Select all of the projects where you would like Vorn Trevani to search for data"), std::move(entities),
        google->searchableProjects(), false, [this](const QStringList& ids) { m_form.setSearchableProjects(ids); });
}

void GoogleAccountDetailSheet::disconnectAccount()
{
    // Without the user's consent the form is not called and the account stays as it is.
    if (confirmsDisconnect())
        m_form.disconnect();
}

} // namespace vorn
