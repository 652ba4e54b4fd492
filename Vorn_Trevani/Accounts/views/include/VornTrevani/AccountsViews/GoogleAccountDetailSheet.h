#pragma once
// The detail sheet of a Google account, bound to a GoogleAccountDetailForm.
//
// Not signed in, it offers "Sign In with Google" (the system browser; while
// the browser is out the sheet says so, with Cancel), "Import from a local
// profile", "Import default credentials file" and "Import service
// credentials file" (file dialogs). Signed in, it shows who with
// "Disconnect...", the searchable projects ("Change..." opens the projects
// sheet) and the BigQuery settings table (each project's output bucket),
// with spinners while projects or buckets are listed. A sign-in or import
// that fails says "Could not Sign In with Google" and why; one the user
// cancelled says nothing.
//
// Main thread only.

#include "VornTrevani/AccountsViews/AccountDocumentSheet.h"
#include "VornTrevani/AccountsViews/ChoiceTableView.h"
#include "VornTrevani/AccountsViews/MultiSelectEntitySheet.h"

#include <QPointer>

namespace vorn {

class BigQuerySettingsModel;
class ExternalAccount;
class GoogleAccountDetailForm;

class GoogleAccountDetailSheet final : public AccountDocumentSheet {
    Q_OBJECT

public:
    // Null when the account has no Google row.
    [[nodiscard]] static GoogleAccountDetailSheet* make(
        ExternalAccount& account, const AccountSheetServices& services, QWidget* parent = nullptr);

    [[nodiscard]] GoogleAccountDetailForm& form() const noexcept { return m_form; }
    [[nodiscard]] BigQuerySettingsModel& bigQuerySettings() const noexcept { return *m_bigQuery; }
    [[nodiscard]] ChoiceTableView* bigQueryTable() const noexcept { return m_bigQueryTable; }
    [[nodiscard]] MultiSelectEntitySheet* projectsSheet() const { return m_projects; }

    void signInWithGoogle();
    void cancelSignIn();
    void importFromLocalProfile();
    void importDefaultCredentials();
    void importServiceCredentials();
    void changeSearchableProjects();
    void disconnectAccount();

private:
    GoogleAccountDetailSheet(GoogleAccountDetailForm& form, const AccountSheetServices& services, QWidget* parent);
    [[nodiscard]] QString bodyShape() const override;
    void buildBody(QVBoxLayout& column) override;
    [[nodiscard]] QString tableContent() const override;
    void fillTable() override;

    GoogleAccountDetailForm& m_form;
    BigQuerySettingsModel* m_bigQuery;
    QPointer<ChoiceTableView> m_bigQueryTable;
    QPointer<MultiSelectEntitySheet> m_projects;
};

} // namespace vorn
