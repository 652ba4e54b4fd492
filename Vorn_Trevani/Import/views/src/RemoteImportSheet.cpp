/*
 * Lets the user pick one table from the remote accounts of a single source category and adds it to
 * the document. The first show calls loadTables, which takes a snapshot of the accounts and hands
 * it to the cached tables loader; its loaded signal leads to showListing, which builds a new
 * chooser. Opening a row turns it into a flow source with the help of that same snapshot. A
 * refresh asks the matching accounts to list their tables again and reloads once the expected
 * number of listings has finished.
 */
#include "VornTrevani/ImportViews/RemoteImportSheet.h"

#include "VornTrevani/Accounts/AccountsContext.h"
#include "VornTrevani/Accounts/ExternalAccount.h"
#include "VornTrevani/Accounts/ExternalTableMonitor.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/ImportViews/ImportTableSelectionView.h"
#include "VornTrevani/ControlsViews/ServiceLogos.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace vorn {

namespace {

// Indexes into m_body, in the order in which the constructor adds the pages.
enum Page { loadingPage, chooserPage, messagePage };

} // namespace

RemoteImportSheet::RemoteImportSheet(Document& document, SourceCategory sheet, RemoteImportServices services, QWidget* parent)
    : QDialog(parent)
    , m_document(&document)
    , m_sheet(sheet)
    , m_services(std::move(services))
{
    setObjectName(QStringLiteral("RemoteImportSheet"));
    const RemoteImportSheetTexts texts = remoteImportSheetTexts(sheet);
    setWindowTitle(texts.title);
    m_loader = new CachedTablesLoader(sheet, m_services.storePath, this);

    auto* logo = new QLabel(this);
    logo->setPixmap(serviceLogo(texts.logo, 40, 5, devicePixelRatioF()));
    logo->setFixedSize(40, 40);
    auto* title = new QLabel(texts.title, this);
    QFont titleFont = title->font();
    titleFont.setPointSizeF(15 * 0.75 * 1.33);
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);
    auto* prompt = new QLabel(texts.prompt, this);
    prompt->setForegroundRole(QPalette::PlaceholderText);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(title);
    titles->addWidget(prompt);
    m_refresh = new QPushButton(tr("Refresh"), this);
    m_refresh->setObjectName(QStringLiteral("RefreshTablesButton"));
    m_refresh->setToolTip(tr("List the tables of the accounts again"));
    m_refresh->setAutoDefault(false);
    auto* header = new QHBoxLayout;
    header->addWidget(logo);
    header->addLayout(titles);
    header->addStretch(1);
    header->addWidget(m_refresh);

    m_body = new QStackedWidget(this);
    auto* loading = new QWidget(m_body);
    auto* loadingLayout = new QVBoxLayout(loading);
    auto* spinner = new QProgressBar(loading);
    // A range of 0 to 0 makes Qt show a busy indicator without a percentage.
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedWidth(120);
    loadingLayout->addStretch(1);
    loadingLayout->addWidget(spinner, 0, Qt::AlignCenter);
    loadingLayout->addStretch(1);
    m_body->addWidget(loading);
    // An empty host with a layout; showListing puts a new chooser in it for each listing, so the
    // page's index in m_body does not change.
    m_chooserHost = new QWidget(m_body);
    auto* hostLayout = new QVBoxLayout(m_chooserHost);
    hostLayout->setContentsMargins(0, 0, 0, 0);
    m_body->addWidget(m_chooserHost);
    // Inside the constructor this local widget hides the enumerator of the same name; in
    // loadTables the name means the page index again.
    auto* messagePage = new QWidget(m_body);
    auto* messageLayout = new QVBoxLayout(messagePage);
    m_motherDuckAccounts = new QComboBox(messagePage);
    m_motherDuckAccounts->setObjectName(QStringLiteral("MotherDuckAccounts"));
    m_motherDuckAccounts->setAccessibleName(tr("Account"));
    m_message = new QLabel(messagePage);
    m_message->setObjectName(QStringLiteral("RemoteImportMessage"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_message->setForegroundRole(QPalette::PlaceholderText);
    auto* close = new QPushButton(tr("Cancel"), messagePage);
    close->setAutoDefault(false);
    auto* closeRow = new QHBoxLayout;
    closeRow->addWidget(close);
    closeRow->addStretch(1);
    messageLayout->addWidget(m_motherDuckAccounts, 0, Qt::AlignLeft);
    messageLayout->addStretch(1);
    messageLayout->addWidget(m_message);
    messageLayout->addStretch(1);
    messageLayout->addLayout(closeRow);
    m_body->addWidget(messagePage);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(10);
    layout->addLayout(header);
    layout->addWidget(m_body, 1);
    resize(600, 600);

    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_loader, &CachedTablesLoader::loaded, this, &RemoteImportSheet::showListing);
    connect(m_refresh, &QPushButton::clicked, this, &RemoteImportSheet::refresh);
    if (m_services.monitor)
        connect(m_services.monitor, &ExternalTableMonitor::listingFinished, this, [this](const QString& accountId) {
            // The order of the conditions matters: the counter goes down only while a refresh is
            // running and only for an account in the snapshot. With two listings pending, the
            // first leaves 1 and does nothing more, and the second reaches 0, enables the button
            // and reloads.
            if (m_refreshesPending > 0 && m_accounts.count(accountId) && --m_refreshesPending == 0) {
                m_refresh->setEnabled(true);
                loadTables();
            }
        });
    if (m_document)
        m_document->services().track(texts.screen);
}

bool RemoteImportSheet::isLoading() const
{
    return m_loader->isLoading();
}

void RemoteImportSheet::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only the first show loads; later ones keep the chooser as it is.
    if (!std::exchange(m_shownOnce, true))
        loadTables();
}

void RemoteImportSheet::loadTables()
{
    // The snapshot is kept because openTable and the refresh counter look accounts up in it.
    // Without a context it is empty, and the loader is still asked, so a listing can arrive.
    m_accounts = m_services.context ? remoteAccountSnapshots(*m_services.context) : std::map<QString, RemoteAccountSnapshot>();
    if (m_sheet == SourceCategory::motherduck) {
        // This build's engine has no MotherDuck: the accounts, and the reason
        // in place of their catalog.
        m_motherDuckAccounts->clear();
        if (m_services.context)
            for (const ExternalAccount* account : m_services.context->accounts())
                if (account->kind() == AccountType::motherDuck)
                    m_motherDuckAccounts->addItem(account->displayName());
        m_motherDuckAccounts->setVisible(m_motherDuckAccounts->count() > 0);
        m_message->setText(tr("MotherDuck is not supported in this version"));
        m_refresh->setEnabled(false);
        m_body->setCurrentIndex(messagePage);
        return;
    }
    // The loading page is for the first load only. On a reload the present chooser stays usable
    // until showListing replaces it.
    if (!m_chooser)
        m_body->setCurrentIndex(loadingPage);
    m_loader->load(m_accounts);
}

// A problem with the cache is reported, but the listing's data is shown regardless.
void RemoteImportSheet::showListing(const CachedListing& listing)
{
    if (!listing.problem.isEmpty() && m_document)
        m_document->services().capture(QStringLiteral("The cached tables could not be read: ") + listing.problem);
    // Deleting the old view also takes it out of the host's layout and drops its connections, so
    // just one chooser is ever there. On the first listing the pointer is null and the delete does
    // nothing.
    delete m_chooser;
    auto* chooser = new TableChooser(listing.data, m_sheet, m_services.settings);
    m_chooser = new ImportTableSelectionView(chooser, m_chooserHost);
    m_chooserHost->layout()->addWidget(m_chooser);
    connect(m_chooser, &ImportTableSelectionView::tableOpened, this, &RemoteImportSheet::openTable);
    connect(m_chooser, &ImportTableSelectionView::cancelled, this, &QDialog::reject);
    connect(m_chooser, &ImportTableSelectionView::usageEvent, this, [this](const QString& event) {
        if (m_document)
            m_document->services().track(event);
    });
    m_body->setCurrentIndex(chooserPage);
    // The button gets the focus first, as a fallback, and the list takes it over if it is visible.
    // The page is switched before this, because isVisible is false for a widget on a page that is
    // not shown.
    m_chooser->openButton()->setFocus(Qt::OtherFocusReason);
    if (m_chooser->tableList()->listView()->isVisible())
        m_chooser->tableList()->listView()->setFocus(Qt::OtherFocusReason);
}

// The account is looked up in the snapshot of the last load; an unknown id is passed on as a null
// pointer. remoteFlowSource also fills the properties that are sent with the usage event.
void RemoteImportSheet::openTable(const ExternalTableResult& row)
{
    const auto account = m_accounts.find(row.accountId);
    QVariantMap properties;
    const std::optional<AnyFlowSource> source
        = remoteFlowSource(m_sheet, row, account == m_accounts.end() ? nullptr : &account->second, &properties);
    // A row whose account or values are missing cannot be opened: the sheet stays.
    if (!source)
        return;
    // The event is tracked only when the frame was really added to the document.
    if (m_document && addRemoteTableFrame(*m_document, *source, m_services.openInTabs))
        m_document->services().track(QStringLiteral("Source Imported"), properties);
    accept();
}

// Starts a new listing for each account of this sheet's kind and counts them; the listingFinished
// handler counts back down and reloads at zero.
void RemoteImportSheet::refresh()
{
    if (!m_services.context)
        return;
    m_refreshesPending = 0;
    for (ExternalAccount* account : m_services.context->accounts())
        if (account->kind() == remoteAccountType(m_sheet)) {
            account->monitor();
            ++m_refreshesPending;
        }
    // With no matching account the button stays enabled, since no listing would come back to
    // enable it again.
    if (m_refreshesPending > 0)
        m_refresh->setEnabled(false);
}

} // namespace vorn
