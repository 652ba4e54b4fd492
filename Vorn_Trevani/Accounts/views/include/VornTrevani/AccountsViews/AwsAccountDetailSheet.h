#pragma once
// The detail sheet of an AWS account, bound to an AwsAccountDetailForm.
//
// Not connected, it offers the ways to connect: "Connect using Access Keys"
// (the sign-in sheet), "Import from a local profile" (the profile import
// sheet) and "Import credentials from CSV file" (a file dialog), with "Your
// SSO credentials have likely expired." above them when a session token is
// stored. Connected, it shows the account number and identity with
// "Disconnect...", "Replace Keys..." (the sign-in sheet replacing the keys
// in place: regions and settings stay), with what AWS said above it when it
// refused the stored keys as the sheet opened (the header says "Keys
// refused", not "Connected"), the searchable regions ("Discovering..." while they are
// found; "Change..." opens the regions sheet, whose Refetch discovers them
// again) and the Athena settings table of those regions. Refused keys say
// "Can't Connect to AWS"; a CSV file without keys "Import Error".
//
// Main thread only.

#include "VornTrevani/AccountsViews/AccountDocumentSheet.h"
#include "VornTrevani/AccountsViews/AwsProfileImportSheet.h"
#include "VornTrevani/AccountsViews/AwsSignInSheet.h"
#include "VornTrevani/AccountsViews/ChoiceTableView.h"
#include "VornTrevani/AccountsViews/MultiSelectEntitySheet.h"

#include <QPointer>

class QHBoxLayout;

namespace vorn {

class AthenaSettingsModel;
class AwsAccountDetailForm;
class ExternalAccount;

class AwsAccountDetailSheet final : public AccountDocumentSheet {
    Q_OBJECT

public:
    // Null when the account has no AWS row.
    [[nodiscard]] static AwsAccountDetailSheet* make(
        ExternalAccount& account, const AccountSheetServices& services, QWidget* parent = nullptr);

    [[nodiscard]] AwsAccountDetailForm& form() const noexcept { return m_form; }
    [[nodiscard]] AthenaSettingsModel& athenaSettings() const noexcept { return *m_athena; }
    // The Athena table of the connected body; null otherwise.
    [[nodiscard]] ChoiceTableView* athenaTable() const noexcept { return m_athenaTable; }
    // The sheets it shows, while they show.
    [[nodiscard]] AwsSignInSheet* signInSheet() const { return m_signIn; }
    [[nodiscard]] AwsProfileImportSheet* profileImportSheet() const { return m_profileImport; }
    [[nodiscard]] MultiSelectEntitySheet* regionsSheet() const { return m_regions; }

    void connectWithAccessKeys();
    void replaceKeys();
    void importFromProfile();
    void importFromCsv();
    void changeSearchableRegions();
    void disconnectAccount();

private:
    AwsAccountDetailSheet(AwsAccountDetailForm& form, const AccountSheetServices& services, QWidget* parent);
    [[nodiscard]] QString bodyShape() const override;
    void buildBody(QVBoxLayout& column) override;
    [[nodiscard]] QString tableContent() const override;
    void fillTable() override;
    [[nodiscard]] QHBoxLayout* keysRow();

    AwsAccountDetailForm& m_form;
    AthenaSettingsModel* m_athena;
    QPointer<ChoiceTableView> m_athenaTable;
    QPointer<AwsSignInSheet> m_signIn;
    QPointer<AwsProfileImportSheet> m_profileImport;
    QPointer<MultiSelectEntitySheet> m_regions;
};

} // namespace vorn
