#pragma once
// The sheet every import starts in, "Choose a location to import data:"
// (600 × 400): the source picker's title and filter field over the tile grid,
// Cancel and Next. Next (also Return, while it is enabled) and a chosen
// tile hand the choice on: the sheet closes and the next sheet is asked for
// (the file panel for Local and Amazon S3, the service's table chooser for
// the others). Becoming active again (after the user connected an account
// in the settings window) reads the accounts anew.
//
// SourcePickerView is the part the export sheet shares (its own title
// and the frame's location); SourceImportSheet is the import's dialog.
//
// Main thread only.

#include "VornTrevani/Import/SourcePicker.h"

#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vorn {

class Document;
class SourceImportCollectionView;

class SourcePickerView final : public QWidget {
    Q_OBJECT

public:
    SourcePickerView(const QString& title, std::optional<FlowSourceLocation> exportSourceLocation,
        SourcePickerEnvironment environment, QWidget* parent = nullptr);

    [[nodiscard]] SourcePicker& picker() const noexcept { return *m_picker; }
    [[nodiscard]] QLabel* titleLabel() const noexcept { return m_title; }
    [[nodiscard]] QLineEdit* filterField() const noexcept { return m_filter; }
    [[nodiscard]] SourceImportCollectionView* grid() const noexcept { return m_grid; }
    [[nodiscard]] QPushButton* nextButton() const noexcept { return m_next; }
    [[nodiscard]] QPushButton* cancelButton() const noexcept { return m_cancel; }

signals:
    void cancelled();
    void connectAccountRequested(const vorn::ConnectAccountRequest& request);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void updateNextButton();

    SourcePicker* m_picker = nullptr;
    QLabel* m_title = nullptr;
    QLineEdit* m_filter = nullptr;
    SourceImportCollectionView* m_grid = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_cancel = nullptr;
    bool m_shownOnce = false;
};

// What "Connect Account..." needs of the application: the stored accounts
// of a kind (their ids) and the settings window's External Accounts pane.
struct ConnectAccountServices {
    std::function<QStringList(AccountType)> accountsOfType;
    std::function<void(const ConnectAccountRequest&)> showExternalAccounts;
};

class SourceImportSheet final : public QDialog {
    Q_OBJECT

public:
    SourceImportSheet(Document& document, SourcePickerEnvironment environment, ConnectAccountServices accounts,
        QWidget* parent = nullptr);

    [[nodiscard]] SourcePickerView* pickerView() const noexcept { return m_view; }

protected:
    bool event(QEvent* event) override;

private:
    void handleSelection(const SourcePickerItem& item);

    QPointer<Document> m_document;
    ConnectAccountServices m_accounts;
    SourcePickerView* m_view = nullptr;
};

} // namespace vorn
