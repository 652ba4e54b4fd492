#pragma once
// What the detail sheets of the AWS and Google accounts share (640 × 620
// points): the header, the name row, a scrolling body that each kind builds
// for its state (the ways to connect, or what is connected and its
// settings), "Setup Guide" at the bottom left and "Done" at the bottom
// right. Done saves a changed name and closes; so does ending the name's
// editing. No field has the focus when the sheet opens.
//
// The pieces the bodies are made of are here too: section headers (a
// title, a wrapping subtitle, a spinner while their list is fetched), link
// buttons, the "Disconnect..." row and its question, the searchable section
// (what is searched, "Change...") with the sheet that changes it, and the
// settings table that ends a connected body.
//
// Main thread only. A window-modal dialog over the settings window; it owns
// its form.

#include "VornTrevani/AccountsViews/AccountSheetServices.h"

#include <QDialog>

#include <functional>
#include <vector>

class QAbstractItemModel;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace vorn {

class AccountDetailForm;
class AccountDetailHeaderView;
class ChoiceTableView;
class MultiSelectEntitySheet;
struct SelectableEntity;

// What a connected body searches (the regions of an AWS account, the
// projects of a Google one): a section header, a summary of the choice, and
// "Change..." (object name `changeName`) calling `change`.
struct SearchableSection {
    QString title;
    QString subtitle;
    bool spinning = false; // the header spins while the choices are fetched
    QString summary;
    const char* summaryName = "";
    // The choices are being found: a spinner and "Discovering..." stand in
    // for the summary.
    bool discovering = false;
    const char* changeName = "";
    QString changeAccessibleName;
    std::function<void()> change;
};

// The settings table of a connected body, each of its rows one searched
// place: a section header over a ChoiceTableView of `model`.
struct SettingsTable {
    QString title;
    QString subtitle;
    bool spinning = false;
    QAbstractItemModel* model = nullptr;
    int choicesRole = 0;
    QList<int> columnWidths;
    const char* name = "";
};

class AccountDocumentSheet : public QDialog {
    Q_OBJECT

public:
    static constexpr int sheetWidth = 640;
    static constexpr int sheetHeight = 620;

    [[nodiscard]] AccountDetailHeaderView* header() const noexcept { return m_header; }
    [[nodiscard]] QLineEdit* nameField() const noexcept { return m_name; }
    [[nodiscard]] QPushButton* doneButton() const noexcept { return m_done; }
    [[nodiscard]] SetupGuideButton* setupGuideButton() const noexcept { return m_guide; }
    // The body as last built.
    [[nodiscard]] QWidget* body() const noexcept { return m_body; }
    // The body's button titled `text` (its current state's), or null.
    [[nodiscard]] QPushButton* bodyButton(const QString& text) const;

protected:
    AccountDocumentSheet(AccountDetailForm& form, QString title, const AccountSheetServices& services, QWidget* parent);

    [[nodiscard]] const AccountSheetServices& services() const noexcept { return m_services; }
    // Asks with an alert; the index of the chosen button (−1: dismissed).
    int ask(const QString& message, const QString& informative, const QStringList& buttons) const;

    // What the body shows, as a text: the body is built again (buildBody)
    // when it changes.
    [[nodiscard]] virtual QString bodyShape() const = 0;
    virtual void buildBody(QVBoxLayout& column) = 0;
    // The settings table's content, as a text: the table is filled again
    // (fillTable) when it changes.
    [[nodiscard]] virtual QString tableContent() const = 0;
    virtual void fillTable() = 0;

    // Follows the form: the header, then the body or the table. Changes
    // come in bursts (a connection sets several values), so the sheet
    // follows once they are done, outside the signal that reported them.
    void refresh();
    void refreshSoon();
    // Fills the table (again, when `always`).
    void pushTableData(bool always = false);
    void updateHeader();

    [[nodiscard]] QWidget* sectionHeader(const QString& title, const QString& subtitle, bool spinning);
    [[nodiscard]] QPushButton* linkButton(const QString& text);
    // The centred ways to connect: the main button (it takes Return), "or",
    // then the link buttons, each titled and calling its action.
    void addWaysToConnect(QVBoxLayout& column, QPushButton* main,
        const QList<std::tuple<QString, const char*, std::function<void()>>>& links);
    // The identity (a bold line, a secondary line) with "Disconnect..." at the trailing edge.
    [[nodiscard]] QWidget* identityRow(const QString& primary, const QString& secondary, std::function<void()> disconnect);
    // Asks whether to disconnect the account (its preferences are lost); true
    // when the user chose Disconnect.
    [[nodiscard]] bool confirmsDisconnect() const;
    [[nodiscard]] QLayout* searchableSection(const SearchableSection& section);
    // The table is filled now, and it takes the rest of the body: Return
    // means Done again.
    [[nodiscard]] ChoiceTableView* addSettingsTable(QVBoxLayout& column, const SettingsTable& table);
    // Opens the sheet that chooses what is searched among `entities`, `current`
    // checked; `save` takes the ids saved. The sheet deletes itself on close.
    MultiSelectEntitySheet* openSearchableSheet(const QString& title, const QString& subtitle,
        std::vector<SelectableEntity> entities, const QStringList& current, bool allowsRefetch,
        std::function<void(const QStringList&)> save);

    void showEvent(QShowEvent* event) override;

private:
    AccountDetailForm& m_form;
    QString m_title;
    AccountSheetServices m_services;
    AccountDetailHeaderView* m_header;
    QLineEdit* m_name;
    QScrollArea* m_scroll;
    QWidget* m_body = nullptr;
    QString m_shownShape;
    QString m_shownTable;
    bool m_refreshPending = false;
    QPushButton* m_done;
    SetupGuideButton* m_guide;
};

} // namespace vorn
