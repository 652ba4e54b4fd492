/*
 * Frames an account's detail sheet with a fixed header, name field and button row around a
 * scrolling body that the derived sheet supplies. Every change of the form leads through
 * refreshSoon to refresh, which compares the text from bodyShape with the one last shown. A
 * different shape rebuilds the body through buildBody; the same shape updates the header and, if
 * its content differs, the table. The remaining helpers make the pieces a derived buildBody puts
 * together, and the questions and sheets its actions open.
 */
#include "VornTrevani/AccountsViews/AccountDocumentSheet.h"

#include "VornTrevani/Accounts/AccountDetailForm.h"
#include "VornTrevani/AccountsViews/AccountDetailHeaderView.h"
#include "VornTrevani/AccountsViews/AccountFormView.h"
#include "VornTrevani/AccountsViews/AccountStatusLook.h"
#include "VornTrevani/AccountsViews/ChoiceTableView.h"
#include "VornTrevani/AccountsViews/MultiSelectEntitySheet.h"
#include "VornTrevani/ControlsViews/ElidedLabel.h"
#include "VornTrevani/ControlsViews/StatusSpinner.h"
#include "VornTrevani/Platform/AlertPresenter.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace vorn {

// Leaves the scroll area empty: bodyShape and buildBody belong to the derived sheet, and virtual
// calls made in a base constructor do not reach it. The first refresh has to come once the derived
// object exists.
AccountDocumentSheet::AccountDocumentSheet(
    AccountDetailForm& form, QString title, const AccountSheetServices& services, QWidget* parent)
    : QDialog(parent)
    , m_form(form)
    , m_title(std::move(title))
    , m_services(services)
    , m_header(new AccountDetailHeaderView(this))
    , m_name(new QLineEdit(this))
    , m_scroll(new QScrollArea(this))
    , m_done(new QPushButton(tr("Done"), this))
    , m_guide(new SetupGuideButton(form.type(), services.openGuide, this))
{
    // The sheet becomes the form's parent and deletes it with itself, so the reference in m_form
    // holds as long as the sheet is in use.
    form.setParent(this);
    setWindowTitle(m_title);
    setWindowModality(Qt::WindowModal);
    // The size stays the same for every body; one that is too tall scrolls.
    setFixedSize(sheetWidth, sheetHeight);

    m_name->setObjectName(QStringLiteral("name"));
    m_name->setPlaceholderText(tr("Provide an account name"));
    m_name->setText(form.name());
    // textEdited reports typing but not setText, so filling the field above does not count as an
    // edit.
    connect(m_name, &QLineEdit::textEdited, &m_form, &AccountDetailForm::setName);
    connect(m_name, &QLineEdit::editingFinished, &m_form, &AccountDetailForm::saveNameIfChanged);
    auto* nameForm = new AccountFormView(this);
    nameForm->addRow(tr("Name"), m_name, 300);
    nameForm->addSeparator();

    // The body follows the width of the scroll area, which the missing horizontal scroll bar
    // relies on: long texts wrap or are cut instead of running out of reach.
    m_scroll->setWidgetResizable(true);
    // The body's controls take the keyboard; the area around them shows none.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);

    m_done->setObjectName(QStringLiteral("done"));
    m_done->setDefault(true);
    // Saves the name itself, because a click on a button does not take the focus from the field on
    // every platform, and editingFinished may then not have come.
    connect(m_done, &QPushButton::clicked, this, [this] {
        m_form.saveNameIfChanged();
        accept();
    });

    connect(&m_form, &AccountDetailForm::changed, this, &AccountDocumentSheet::refreshSoon);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(24, 0, 24, 0);
    buttons->addWidget(m_guide, 0, Qt::AlignVCenter);
    buttons->addStretch(1);
    buttons->addWidget(m_done);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 24, 0, 20);
    column->setSpacing(0);
    auto* top = new QVBoxLayout;
    top->setContentsMargins(24, 0, 24, 0);
    top->setSpacing(20);
    top->addWidget(m_header);
    top->addWidget(nameForm, 0, Qt::AlignHCenter);
    column->addLayout(top);
    column->addSpacing(12);
    column->addWidget(m_scroll, 1);
    column->addSpacing(12);
    column->addLayout(buttons);
}

// Gathers a burst of changes into one refresh: the first call finds the flag false, sets it and
// starts the timer, and further calls return at once until the timer has run. Three changes in a
// row cost one refresh.
void AccountDocumentSheet::refreshSoon()
{
    if (std::exchange(m_refreshPending, true))
        return;
    QTimer::singleShot(0, this, [this] {
        // Cleared before refresh, so that a change signalled while it runs schedules another
        // refresh instead of being lost.
        m_refreshPending = false;
        refresh();
    });
}

// Each link's name becomes its object name and is read as Latin-1. The widgets are made without a
// parent and get one when the column belongs to a widget.
void AccountDocumentSheet::addWaysToConnect(QVBoxLayout& column, QPushButton* main,
    const QList<std::tuple<QString, const char*, std::function<void()>>>& links)
{
    auto* group = new QVBoxLayout;
    group->setSpacing(10);
    group->setAlignment(Qt::AlignHCenter);
    group->addWidget(main, 0, Qt::AlignHCenter);
    group->addSpacing(6);
    auto* orLabel = new QLabel(tr("or"));
    useSecondaryText(*orLabel);
    group->addWidget(orLabel, 0, Qt::AlignHCenter);
    group->addSpacing(6);
    for (const auto& [title, name, action] : links) {
        QPushButton* button = linkButton(title);
        button->setObjectName(QLatin1String(name));
        // The lambda keeps its own copy of the action, since the list may be gone by the time of
        // the click.
        connect(button, &QPushButton::clicked, this, [action] { action(); });
        group->addWidget(button, 0, Qt::AlignHCenter);
    }
    column.addLayout(group);
    // Return connects here; Done stays a click away.
    m_done->setDefault(false);
    // A body with a settings table hands the default back to Done in addSettingsTable.
    main->setDefault(true);
}

// Answers what the alert presenter returns, or -1 without a presenter, which matches no button:
// callers must treat it as no consent.
int AccountDocumentSheet::ask(const QString& message, const QString& informative, const QStringList& buttons) const
{
    if (!m_services.alerts)
        return -1;
    Alert alert;
    alert.style = Alert::Style::warning;
    alert.message = message;
    alert.informativeText = informative;
    alert.buttons = buttons;
    return m_services.alerts->runModal(alert);
}

// Whatever decides which controls buildBody makes has to show in bodyShape; a change that leaves
// the shape equal reaches only the header and the table, and the body's other controls stay as
// they were built.
void AccountDocumentSheet::refresh()
{
    const QString shape = bodyShape();
    if (shape == m_shownShape) {
        updateHeader();
        pushTableData();
        return;
    }
    m_shownShape = shape;
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("accountBody"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(24, 8, 24, 24);
    column->setSpacing(16);
    // Runs before the new body is in the sheet: m_body still points to the old one, so bodyButton
    // would search that.
    buildBody(*column);
    column->addStretch(1);
    // The old body goes later: the click that asked for the new one may
    // still be running in one of its buttons.
    QWidget* old = m_scroll->takeWidget();
    const bool focusInOld = old && old->isAncestorOf(QApplication::focusWidget());
    if (old) {
        old->hide();
        old->deleteLater();
    }
    // setWidget deletes a widget still installed at once, which is why the old body had to be
    // taken out first. The scroll area owns the new one from here.
    m_scroll->setWidget(body);
    m_body = body;
    // The focus does not jump to the name because a button went away: it
    // goes to the new body's first control (a keyboard user keeps a place).
    if (focusInOld) {
        QWidget* first = nullptr;
        // Labels and other widgets that Tab passes over are skipped, as are hidden ones and those
        // that hand their focus to another widget.
        for (QWidget* control : body->findChildren<QWidget*>())
            if (!first && (control->focusPolicy() & Qt::TabFocus) && !control->focusProxy() && !control->isHidden())
                first = control;
        if (first)
            first->setFocus(Qt::OtherFocusReason);
        else
            setFocus(Qt::OtherFocusReason);
    }
    // No table push is needed on this path: addSettingsTable has already filled the model for a
    // body with a table.
    updateHeader();
}

// Refills the table only when the text from tableContent differs from the last one, so refreshes
// that do not concern the table leave it alone. With `always` the comparison is skipped, for a
// table that is just being built.
void AccountDocumentSheet::pushTableData(bool always)
{
    const QString content = tableContent();
    if (!always && content == m_shownTable)
        return;
    m_shownTable = content;
    fillTable();
}

void AccountDocumentSheet::updateHeader()
{
    m_header->configure(m_form.type(), m_title, m_form.headerStatus(), m_form.tableCount(), m_form.statusMessage());
}

// Compares the text as shown, so a translated sheet needs the translated text. Null before the
// first body and when no button matches; among equal texts the first one found wins.
QPushButton* AccountDocumentSheet::bodyButton(const QString& text) const
{
    if (!m_body)
        return nullptr;
    for (QPushButton* button : m_body->findChildren<QPushButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

// The spinner is either built in or absent, so a section that starts or stops spinning needs a new
// body, and bodyShape has to tell the two apart. The caller places the returned widget in a
// layout, which gives it a parent.
QWidget* AccountDocumentSheet::sectionHeader(const QString& title, const QString& subtitle, bool spinning)
{
    auto* section = new QWidget;
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(6);
    auto* titleLabel = new QLabel(title, section);
    QFont bold = titleLabel->font();
    bold.setWeight(QFont::DemiBold);
    titleLabel->setFont(bold);
    titleRow->addWidget(titleLabel);
    if (spinning)
        titleRow->addWidget(new StatusSpinner(14, section));
    titleRow->addStretch(1);
    column->addLayout(titleRow);
    auto* subtitleLabel = new QLabel(subtitle, section);
    subtitleLabel->setWordWrap(true);
    useSmallFont(*subtitleLabel);
    useSecondaryText(*subtitleLabel);
    column->addWidget(subtitleLabel);
    return section;
}

QPushButton* AccountDocumentSheet::linkButton(const QString& text)
{
    auto* button = new QPushButton(text);
    button->setFlat(true);
    // Push buttons in a dialog are auto-default and would take Return while focused; switched off,
    // Return goes to the sheet's default button.
    button->setAutoDefault(false);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 2px; color: palette(link); }"));
    return button;
}

// The button runs `disconnect` directly; asking first (confirmsDisconnect) is up to the action
// passed in.
QWidget* AccountDocumentSheet::identityRow(const QString& primary, const QString& secondary, std::function<void()> disconnect)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* first = new QLabel(primary, row);
    first->setObjectName(QStringLiteral("identity"));
    QFont bold = first->font();
    bold.setWeight(QFont::DemiBold);
    first->setFont(bold);
    first->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* second = new QLabel(secondary, row);
    useSmallFont(*second);
    useSecondaryText(*second);
    second->setTextInteractionFlags(Qt::TextSelectableByMouse);
    texts->addWidget(first);
    texts->addWidget(second);
    layout->addLayout(texts, 1);
    auto* button = new QPushButton(tr("Disconnect..."), row);
    button->setObjectName(QStringLiteral("disconnect"));
    // Keeps Return from disconnecting the account while this button has the focus.
    button->setAutoDefault(false);
    useErrorText(*button, QPalette::ButtonText);
    connect(button, &QPushButton::clicked, this, [disconnect = std::move(disconnect)] { disconnect(); });
    layout->addWidget(button, 0, Qt::AlignVCenter);
    return row;
}

// True only for answer 0, the first button, "Disconnect". Cancel is 1 and a missing presenter
// gives -1, so both leave the account connected.
bool AccountDocumentSheet::confirmsDisconnect() const
{
    return ask(tr("Are you sure you want to disconnect this account?"),
               tr("You will no longer be able to connect to tables from this account, and account preferences will be lost."),
               {tr("Disconnect"), tr("Cancel")})
        == 0;
}

// `spinning` adds a spinner beside the title, while `discovering` replaces the summary with a
// spinner and text; "Change..." is there in both cases. The layout comes back without a parent,
// and the caller has to add it to the body's column.
QLayout* AccountDocumentSheet::searchableSection(const SearchableSection& section)
{
    auto* column = new QVBoxLayout;
    column->setSpacing(8);
    column->addWidget(sectionHeader(section.title, section.subtitle, section.spinning));
    auto* row = new QHBoxLayout;
    if (section.discovering) {
        row->addWidget(new StatusSpinner(16));
        row->addWidget(new QLabel(tr("Discovering...")));
    } else {
        // A long list of regions or projects is cut at its end.
        auto* summary = new ElidedLabel(section.summary);
        summary->setObjectName(QLatin1String(section.summaryName));
        useSecondaryText(*summary);
        row->addWidget(summary);
    }
    row->addStretch(1);
    auto* change = new QPushButton(tr("Change..."));
    change->setObjectName(QLatin1String(section.changeName));
    change->setAutoDefault(false);
    change->setAccessibleName(section.changeAccessibleName);
    // Copies the action out of `section`, a reference that need not outlive this call.
    connect(change, &QPushButton::clicked, this, [action = section.change] { action(); });
    row->addWidget(change);
    column->addLayout(row);
    return column;
}

ChoiceTableView* AccountDocumentSheet::addSettingsTable(QVBoxLayout& column, const SettingsTable& settings)
{
    column.addWidget(sectionHeader(settings.title, settings.subtitle, settings.spinning));
    // The model gets its rows before a view is made over it. Forced, because the content may equal
    // what was last shown although the table is new.
    pushTableData(true);
    auto* table = new ChoiceTableView(*settings.model, settings.choicesRole, settings.columnWidths);
    table->setObjectName(QLatin1String(settings.name));
    table->setAccessibleName(settings.title);
    // At 28 points a row this holds at most six whole rows (168 points), less what a column header
    // takes; longer tables scroll inside it.
    table->setFixedHeight(180);
    column.addWidget(table);
    // Takes the default back after a body in which addWaysToConnect gave it to the connect button.
    m_done->setDefault(true);
    return table;
}

// Returns while the sheet is still showing, and `save` runs later, if the user saves; after Cancel
// it is not called. With `allowsRefetch` the caller connects refetchRequested on the returned
// sheet itself.
MultiSelectEntitySheet* AccountDocumentSheet::openSearchableSheet(const QString& title, const QString& subtitle,
    std::vector<SelectableEntity> entities, const QStringList& current, bool allowsRefetch,
    std::function<void(const QStringList&)> save)
{
    auto* sheet = new MultiSelectEntitySheet(
        title, subtitle, std::move(entities), QSet<QString>(current.begin(), current.end()), allowsRefetch, this);
    // The sheet deletes itself once closed, so a caller that keeps the returned pointer needs a
    // QPointer.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    connect(sheet, &MultiSelectEntitySheet::selectionSaved, this,
        [save = std::move(save)](const std::vector<SelectableEntity>& chosen) {
            QStringList ids;
            for (const SelectableEntity& entity : chosen)
                ids.append(entity.id);
            save(ids);
        });
    sheet->open();
    return sheet;
}

void AccountDocumentSheet::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Waits for the next turn of the event loop, after Qt has given a control the first focus. The
    // focus then moves to the sheet itself, so that keys typed right after opening do not change
    // the name.
    QTimer::singleShot(0, this, [this] {
        if (QWidget* focused = focusWidget())
            focused->clearFocus();
        setFocus(Qt::OtherFocusReason);
    });
}

} // namespace vorn
