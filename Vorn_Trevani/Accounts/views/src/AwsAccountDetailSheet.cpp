/*
 * Shows one AWS account and lets the user connect it, replace its keys, choose its regions and set
 * up Athena. The form holds the state and carries out the changes, while the sheet reads from it
 * and sends the user's choices back. Without a connection the body offers ways to connect; with
 * one it shows the identity, keys, regions and settings table. Smaller sheets opened from here
 * report back through signals or callbacks.
 */
#include "VornTrevani/AccountsViews/AwsAccountDetailSheet.h"

#include "VornTrevani/Accounts/AthenaSettingsModel.h"
#include "VornTrevani/Accounts/AwsAccountDetailForm.h"
#include "VornTrevani/Accounts/MultiSelectEntityModel.h"
#include "VornTrevani/AccountsViews/AccountStatusLook.h"
#include "VornTrevani/AccountsViews/AwsProfileImportSheet.h"
#include "VornTrevani/AccountsViews/AwsSignInSheet.h"
#include "VornTrevani/AccountsViews/ChoiceTableView.h"
#include "VornTrevani/AccountsViews/MultiSelectEntitySheet.h"
#include "VornTrevani/ControlsViews/SymbolIcons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vorn {

// The result is null when no form can be made for the account, so callers have to check it.
AwsAccountDetailSheet* AwsAccountDetailSheet::make(
    ExternalAccount& account, const AccountSheetServices& services, QWidget* parent)
{
    AwsAccountDetailForm* form = AwsAccountDetailForm::make(account);
    return form ? new AwsAccountDetailSheet(*form, services, parent) : nullptr;
}

AwsAccountDetailSheet::AwsAccountDetailSheet(AwsAccountDetailForm& form, const AccountSheetServices& services, QWidget* parent)
    : AccountDocumentSheet(form, tr("AWS Account"), services, parent)
    , m_form(form)
    , m_athena(new AthenaSettingsModel(this))
{
    setObjectName(QStringLiteral("awsAccountSheet"));
    // A choice made in the table goes from the model straight to the form, without passing through
    // the sheet.
    connect(m_athena, &AthenaSettingsModel::workgroupChosen, &m_form, &AwsAccountDetailForm::setWorkgroup);
    connect(m_athena, &AthenaSettingsModel::s3LocationChosen, &m_form, &AwsAccountDetailForm::setS3Location);
    // The form supplies the name of the event to track, so this handler need not know which way of
    // signing in was used.
    connect(&m_form, &AwsAccountDetailForm::signInFinished, this, [this](bool succeeded, const QString& event) {
        if (succeeded)
            this->services().track(event);
        else
            ask(tr("Can't Connect to AWS"), tr("Check that your access key and secret key are correct, then try again."),
                {tr("OK")});
    });
    // Building the body and filling the table use m_form and m_athena, so the first refresh waits
    // until both are set.
    refresh();
}

// Puts the state that decides the body's layout into one string, so two states can be compared as
// text. The four parts keep their places even when empty: a disconnected account with the SSO
// warning gives "disconnected|||sso". The regions and identity count only while connected, the
// warning only while not.
QString AwsAccountDetailSheet::bodyShape() const
{
    return QStringList{m_form.isConnected() ? (m_form.areKeysRefused() ? QStringLiteral("refused") : QStringLiteral("connected"))
                                            : QStringLiteral("disconnected"),
        m_form.isConnected() ? m_form.accountIdText() + m_form.resourceName() + m_form.regionSummary() : QString(),
        m_form.isDiscoveringRegions() ? QStringLiteral("discovering") : QString(),
        !m_form.isConnected() && m_form.showsSsoWarning() ? QStringLiteral("sso") : QString()}
        .join(u'|');
}

QString AwsAccountDetailSheet::tableContent() const
{
    const AwsAccount* aws = m_form.awsAccount();
    if (!aws)
        return {};
    QStringList content;
    // Both the chosen settings and the choices on offer go into the text, so a change in either
    // one alters it.
    for (const AthenaRegionSetting& setting : aws->athenaRegionSettings())
        content.append(setting.toJsonText());
    // The two maps share a type, so one loop covers both. A region "r" with the workgroups "a" and
    // "b" adds the line "r=a,b".
    for (const RegionLists* lists : {&aws->availableWorkgroupsByRegion(), &aws->availableS3LocationsByRegion()})
        for (auto each = lists->begin(); each != lists->end(); ++each)
            content.append(each.key() + u'=' + each.value().join(u','));
    return content.join(u'\n');
}

void AwsAccountDetailSheet::fillTable()
{
    // Without an AWS account the model keeps the content it has.
    if (const AwsAccount* aws = m_form.awsAccount())
        m_athena->setContent(aws->athenaRegionSettings(), aws->availableWorkgroupsByRegion(), aws->availableS3LocationsByRegion());
}

namespace {

// The yellow warning triangle beside a text that says something went wrong.
QLabel* warningSymbol(qreal devicePixelRatio)
{
    // Created without a parent; the layout it is added to gives it one, so a caller must place it
    // or delete it.
    auto* symbol = new QLabel;
    symbol->setPixmap(symbolPixmap(
        QStringLiteral("exclamationmark.triangle.fill"), QSize(16, 16), QColor(214, 160, 0), devicePixelRatio));
    return symbol;
}

} // namespace

void AwsAccountDetailSheet::buildBody(QVBoxLayout& column)
{
    // Only the connected body has this table. Clearing the pointer first keeps it from naming an
    // earlier body's table when the disconnected one is built.
    m_athenaTable = nullptr;
    if (m_form.isConnected()) {
        column.addWidget(identityRow(m_form.accountIdText(), m_form.resourceName(), [this] { disconnectAccount(); }));
        column.addLayout(keysRow());
        column.addLayout(searchableSection({tr("Searchable regions"),
            tr("Select all of the regions where you would like Vorn Trevani to search for data"), false,
            m_form.regionSummary(), "regionSummary", m_form.isDiscoveringRegions(), "changeRegions",
            tr("Change searchable regions"), [this] { changeSearchableRegions(); }}));
        m_athenaTable = addSettingsTable(column, {tr("Athena Settings"),
            tr("Select the workgroup, and S3 output location for each search region"), false, m_athena,
            AthenaSettingsModel::choicesRole, {200, 150, 220}, "athenaSettings"});
        // Everything below is for an account that is not connected.
        return;
    }
    if (m_form.showsSsoWarning()) {
        auto* warning = new QHBoxLayout;
        warning->setSpacing(6);
        warning->addWidget(warningSymbol(devicePixelRatioF()));
        auto* text = new QLabel(tr("Your SSO credentials have likely expired."));
        text->setObjectName(QStringLiteral("ssoWarning"));
        warning->addWidget(text);
        warning->addStretch(1);
        column.addLayout(warning);
    }
    // This button is made here and handed over apart from the other two ways, which are given as
    // text, object name and action.
    auto* keys = new QPushButton(tr("Connect using Access Keys"));
    keys->setObjectName(QStringLiteral("connectWithAccessKeys"));
    connect(keys, &QPushButton::clicked, this, &AwsAccountDetailSheet::connectWithAccessKeys);
    addWaysToConnect(column, keys,
        {{tr("Import from a local profile"), "importFromProfile", [this] { importFromProfile(); }},
            {tr("Import credentials from CSV file"), "importFromCsv", [this] { importFromCsv(); }}});
}

// Builds the row for a connected account in one of two forms. With refused keys the wrapped
// refusal text takes the spare width; otherwise an empty stretch does, so the button sits at the
// right end in both.
QHBoxLayout* AwsAccountDetailSheet::keysRow()
{
    // Keys that stopped working are replaced here, in place: the account
    // keeps its regions and settings.
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    if (m_form.areKeysRefused()) {
        row->addWidget(warningSymbol(devicePixelRatioF()));
        auto* refusal = new QLabel(tr("AWS refused this account's keys: %1").arg(m_form.keysRefusal()));
        refusal->setObjectName(QStringLiteral("keysRefusal"));
        refusal->setWordWrap(true);
        useErrorText(*refusal);
        row->addWidget(refusal, 1);
    } else {
        row->addStretch(1);
    }
    auto* replace = new QPushButton(tr("Replace Keys..."));
    replace->setObjectName(QStringLiteral("replaceKeys"));
    // Push buttons in a dialog are auto-default, so Return pressed in another control could
    // otherwise set this one off.
    replace->setAutoDefault(false);
    replace->setAccessibleName(tr("Replace the account's access keys"));
    connect(replace, &QPushButton::clicked, this, &AwsAccountDetailSheet::replaceKeys);
    row->addWidget(replace, 0, Qt::AlignTop);
    return row;
}

// Opens the sign-in sheet on the account itself. The button for this appears only while the
// account is connected, and unlike connectWithAccessKeys this does not tell the form about a new
// connection.
void AwsAccountDetailSheet::replaceKeys()
{
    AwsAccount* aws = m_form.awsAccount();
    if (!aws)
        return;
    auto* sheet = new AwsSignInSheet(*aws, this, true);
    // open() returns at once, so the sheet lives on the heap and deletes itself when closed.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    m_signIn = sheet;
    sheet->open();
}

void AwsAccountDetailSheet::connectWithAccessKeys()
{
    AwsAccount* aws = m_form.awsAccount();
    if (!aws)
        return;
    auto* sheet = new AwsSignInSheet(*aws, this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    services().screen(QStringLiteral("AWS Sign In With Access Keys Screen"));
    // The form learns of the new connection only through this signal; closing the sheet without
    // connecting leaves it untouched.
    connect(sheet, &AwsSignInSheet::connected, this, [this] {
        services().track(QStringLiteral("AWS Signed In With Access Keys"));
        m_form.accessKeysConnected();
    });
    m_signIn = sheet;
    sheet->open();
}

void AwsAccountDetailSheet::importFromProfile()
{
    auto* sheet = new AwsProfileImportSheet(services().awsCredentialsFile, services().awsConfigFile, this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    services().screen(QStringLiteral("AWS Sign In With Profile Screen"));
    // The import sheet only passes on which profile was picked; connecting with it is the form's
    // work.
    connect(sheet, &AwsProfileImportSheet::profileChosen, &m_form, &AwsAccountDetailForm::connectWithProfile);
    m_profileImport = sheet;
    sheet->open();
}

void AwsAccountDetailSheet::importFromCsv()
{
    const QString path = services().chooseFileToOpen(this, tr("Import credentials from CSV file"), tr("CSV files (*.csv)"));
    // An empty path means that no file was chosen, which is not an error and shows no message.
    if (path.isEmpty())
        return;
    if (!m_form.importCsvFile(path))
        ask(tr("Import Error"), tr("There was an issue importing the credentials from the CSV file."), {tr("OK")});
}

// Opens the region list with the account's current regions as the starting selection. The new
// selection reaches the form through the callback, and a request to fetch again makes the form
// discover the regions anew.
void AwsAccountDetailSheet::changeSearchableRegions()
{
    AwsAccount* aws = m_form.awsAccount();
    if (!aws)
        return;
    m_regions = openSearchableSheet(tr("Searchable regions"),
        tr("Select all of the regions where you would like Vorn Trevani to search for data"), awsRegions(),
        aws->searchableRegions(), true, [this](const QStringList& regions) { m_form.setSearchableRegions(regions); });
    connect(m_regions, &MultiSelectEntitySheet::refetchRequested, &m_form, &AwsAccountDetailForm::discoverRegions);
}

void AwsAccountDetailSheet::disconnectAccount()
{
    // The form disconnects only after the user has agreed; a refusal leaves the account as it was.
    if (confirmsDisconnect())
        m_form.disconnect();
}

} // namespace vorn
