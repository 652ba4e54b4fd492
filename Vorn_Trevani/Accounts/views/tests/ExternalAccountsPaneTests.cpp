// The External Accounts pane as a person uses it: the empty list, adding an
// account through the new account sheet (its detail sheet opens once the
// first has closed), opening, removing with the next selection, the context
// menu, reordering by dragging a row, and the accounts a sheet cannot show.

#include "AccountsViewsTestSupport.h"

#include "VornTrevani/Accounts/AwsAccount.h"
#include "VornTrevani/Accounts/DatabaseAccounts.h"
#include "VornTrevani/AccountsViews/AccountLogo.h"
#include "VornTrevani/AccountsViews/AccountRowDelegate.h"
#include "VornTrevani/AccountsViews/AwsAccountDetailSheet.h"
#include "VornTrevani/AccountsViews/ClickHouseAccountSheet.h"
#include "VornTrevani/AccountsViews/NewAccountSheet.h"
#include "VornTrevani/AccountsViews/PostgresAccountSheet.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QDrag>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QPushButton>
#include <QToolButton>
#include <QTimer>
#include <QTranslator>

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

using ExternalAccountsPaneTest = AccountsViewsTest;

TEST_F(ExternalAccountsPaneTest, AnEmptyListSaysSoAndTheFirstAccountAddedOpensItsSheet)
{
    show();
    // The tester stays on the model for the whole test, so the row inserted further down is
    // checked as well. In Fatal mode a model that breaks the rules of QAbstractItemModel, such as
    // a wrong insert signal, ends the process instead of failing one expectation.
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_TRUE(pane->emptyLabel()->isVisible());
    EXPECT_EQ(pane->emptyLabel()->text(), QStringLiteral("No external accounts"));
    // Remove and Edit need a selected account, which an empty list cannot offer. Both are checked
    // again as enabled once the first account has been added and selected.
    EXPECT_FALSE(pane->removeButton()->isEnabled());
    EXPECT_FALSE(pane->editButton()->isEnabled());
    EXPECT_TRUE(pane->addButton()->isEnabled());
    EXPECT_EQ(pane->addButton()->accessibleName(), QStringLiteral("Add Account..."));
    EXPECT_EQ(pane->removeButton()->accessibleName(), QStringLiteral("Remove"));
    keepPicture(*window, QStringLiteral("pane-empty"));

    QTest::mouseClick(pane->addButton(), Qt::LeftButton);
    auto* sheet = waitForSheet<NewAccountSheet>();
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->isModal());
    QStringList rows;
    // The rows are asked for in the order of allAccountTypes, so the list compared below pins that
    // order as well as the names. MotherDuck is in it although its row cannot be chosen.
    for (const AccountType type : allAccountTypes)
        rows.append(sheet->rowButton(type)->accessibleName());
    EXPECT_EQ(rows, (QStringList{"Amazon Web Services", "Google", "ClickHouse", "MotherDuck", "Postgres"}));
    keepPicture(*sheet, QStringLiteral("new-account-sheet"));

    // Postgres: the sheet closes, and only then does the account's own sheet open.
    QTest::mouseClick(sheet->rowButton(AccountType::postgres), Qt::LeftButton);
    auto* detail = waitForSheet<PostgresAccountSheet>();
    ASSERT_TRUE(detail);
    // Checked as soon as the detail sheet is found: the first sheet must be gone by then, so that
    // two sheets never stand over the window together.
    EXPECT_FALSE(openDialog<NewAccountSheet>(window.get()));
    EXPECT_EQ(rowNames(), QStringList{"New Postgres Account"});
    EXPECT_FALSE(pane->emptyLabel()->isVisible());
    // The test does not know the new account's id beforehand, so it reads it from the only row and
    // compares it with the selection. This shows that adding an account also selects it.
    EXPECT_EQ(pane->selectedAccountId(), model->index(0, 0).data(ExternalAccountsModel::accountIdRole).toString());
    EXPECT_TRUE(pane->removeButton()->isEnabled());
    EXPECT_TRUE(pane->editButton()->isEnabled());
    QTest::keyClick(detail, Qt::Key_Escape);
    // Wait until the sheet has gone before using the pane again, else the next click would reach a
    // window that still has a sheet open.
    EXPECT_TRUE(processEventsUntil([&] { return !openDialog<PostgresAccountSheet>(window.get()); }));

    // Cancel adds nothing.
    QTest::mouseClick(pane->addButton(), Qt::LeftButton);
    sheet = waitForSheet<NewAccountSheet>();
    ASSERT_TRUE(sheet);
    QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
    // That nothing opens cannot be waited for as a condition, so a fixed time is given in which a
    // wrongly opened detail sheet would show up.
    processEventsFor(50);
    EXPECT_FALSE(openDialog<QDialog>(window.get()));
    // The one row is the Postgres account from before: Escape in its detail sheet closed the sheet
    // without taking the account back, and Cancel added no second one.
    EXPECT_EQ(model->rowCount(), 1);
}

// The sheet by keys alone: it opens with the keyboard on the first kind,
// drawn so; the arrows, Home and End and Tab walk the kinds that can be
// chosen and Cancel (MotherDuck, disabled, is passed over), Shift+Tab the
// other way; Return or Space on a row adds that kind, on Cancel adds none.
TEST_F(ExternalAccountsPaneTest, TheNewAccountSheetIsWorkedWithTheKeysAlone)
{
    show();
    pane->addButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(pane->addButton(), Qt::Key_Space);
    NewAccountSheet* sheet = waitForSheet<NewAccountSheet>();
    ASSERT_TRUE(sheet);
    // Keyboard focus and the pictures taken below need a window that is really on the screen, so
    // wait for its exposure first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
    // Asks for the focus widget at each call, so the same lambda serves after every key and for
    // every sheet opened later in the test.
    const auto keyboard = [] { return QApplication::focusWidget(); };
    QPushButton* aws = sheet->rowButton(AccountType::aws);
    QPushButton* google = sheet->rowButton(AccountType::google);
    QPushButton* clickHouse = sheet->rowButton(AccountType::clickHouse);
    QPushButton* postgres = sheet->rowButton(AccountType::postgres);
    QPushButton* cancel = sheet->cancelButton();
    ASSERT_TRUE(processEventsUntil([&] { return keyboard() == aws; })) << "the keyboard starts on the first kind";
    processEventsFor(20);
    // Both reference pictures are taken before any key is pressed: the first row with the focus
    // and the second without it. The short wait above lets the focus be painted, else the
    // comparisons after the first Down would prove nothing.
    const QImage awsFocused = aws->grab().toImage();
    const QImage googleUnfocused = google->grab().toImage();
    keepPicture(*sheet, QStringLiteral("new-account-sheet-keyboard"));

    // Each key goes to the widget that has the focus at that moment, not to a fixed row, so every
    // step starts where the last one ended. The result is the widget focused after the key has
    // been handled.
    const auto walk = [&](Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(keyboard(), key, modifiers);
        processEventsFor(10);
        return keyboard();
    };
    EXPECT_EQ(walk(Qt::Key_Down), google);
    EXPECT_NE(aws->grab().toImage(), awsFocused) << "the focus ring leaves the row it left";
    EXPECT_NE(google->grab().toImage(), googleUnfocused) << "the row with the keyboard is drawn so";
    EXPECT_EQ(walk(Qt::Key_Down), clickHouse);
    EXPECT_EQ(walk(Qt::Key_Down), postgres) << "past MotherDuck, which cannot be chosen";
    EXPECT_EQ(walk(Qt::Key_Down), cancel);
    // The arrows stop at the end and do not go round: a second Down on Cancel stays there. Tab,
    // tried below, does go round.
    EXPECT_EQ(walk(Qt::Key_Down), cancel);
    EXPECT_EQ(walk(Qt::Key_Up), postgres);
    EXPECT_EQ(walk(Qt::Key_Home), aws);
    EXPECT_EQ(walk(Qt::Key_End), cancel);
    // Tab goes round the same stops, Shift+Tab back.
    QList<QWidget*> forward;
    // Five steps are one full round: four rows that can be chosen, and Cancel. The End above left
    // the focus on Cancel, so the first Tab wraps to the first row and the fifth is back on
    // Cancel.
    for (int step = 0; step < 5; ++step)
        forward.append(walk(Qt::Key_Tab));
    EXPECT_EQ(forward, (QList<QWidget*>{aws, google, clickHouse, postgres, cancel}));
    QList<QWidget*> backward;
    // The forward round ended on Cancel, so this one starts there too: the first step gives
    // Postgres, and the wrap from the first row to Cancel comes last. Qt reports Shift+Tab as
    // Key_Backtab with the Shift modifier, so both are sent.
    for (int step = 0; step < 5; ++step)
        backward.append(walk(Qt::Key_Backtab, Qt::ShiftModifier));
    EXPECT_EQ(backward, (QList<QWidget*>{postgres, clickHouse, google, aws, cancel}));

    // Return on Postgres adds it, and its own sheet opens once this closed.
    walk(Qt::Key_Home);
    walk(Qt::Key_End);
    EXPECT_EQ(walk(Qt::Key_Up), postgres);
    QTest::keyClick(postgres, Qt::Key_Return);
    auto* detail = waitForSheet<PostgresAccountSheet>();
    ASSERT_TRUE(detail) << "Return on Postgres opened no Postgres sheet";
    EXPECT_EQ(rowNames(), QStringList{"New Postgres Account"});
    QTest::keyClick(detail, Qt::Key_Escape);
    ASSERT_TRUE(processEventsUntil([&] { return !openDialog<PostgresAccountSheet>(window.get()); }));

    // Space on ClickHouse adds it.
    QTest::mouseClick(pane->addButton(), Qt::LeftButton);
    sheet = waitForSheet<NewAccountSheet>();
    ASSERT_TRUE(sheet);
    // A newly opened sheet gets its focus a little later. Without this wait the first Down could
    // go to whatever had the focus before, and the count of steps would be off by one.
    ASSERT_TRUE(processEventsUntil([&] { return keyboard() == sheet->rowButton(AccountType::aws); }));
    walk(Qt::Key_Down);
    // Two steps from the first row: Google, then ClickHouse.
    EXPECT_EQ(walk(Qt::Key_Down), sheet->rowButton(AccountType::clickHouse));
    QTest::keyClick(keyboard(), Qt::Key_Space);
    ASSERT_TRUE(waitForSheet<ClickHouseAccountSheet>()) << "Space on ClickHouse opened no ClickHouse sheet";
    // The Postgres account added with Return and the ClickHouse one added with Space. The last
    // part of the test, which cancels, must leave this number unchanged.
    EXPECT_EQ(model->rowCount(), 2);
    QTest::keyClick(openDialog<ClickHouseAccountSheet>(window.get()), Qt::Key_Escape);
    ASSERT_TRUE(processEventsUntil([&] { return !openDialog<ClickHouseAccountSheet>(window.get()); }));

    // Return on Cancel adds nothing.
    QTest::mouseClick(pane->addButton(), Qt::LeftButton);
    sheet = waitForSheet<NewAccountSheet>();
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(processEventsUntil([&] { return keyboard() == sheet->rowButton(AccountType::aws); }));
    EXPECT_EQ(walk(Qt::Key_End), sheet->cancelButton());
    QTest::keyClick(keyboard(), Qt::Key_Return);
    EXPECT_TRUE(processEventsUntil([&] { return !openDialog<QDialog>(window.get()); }));
    EXPECT_EQ(model->rowCount(), 2);
}

// Every translated text in capitals, to tell what is translated.
class ShoutingTranslator final : public QTranslator {
public:
    // A plain QTranslator counts as empty until a file is loaded, and installing an empty one
    // sends no LanguageChange event. This one never loads a file, so it has to say that it is not
    // empty.
    [[nodiscard]] bool isEmpty() const override { return false; }
    [[nodiscard]] QString translate(const char*, const char* source, const char*, int) const override
    {
        // Context, disambiguation and number are ignored, so whatever source text is looked up
        // comes back in capitals. A text that never went through translation keeps its small
        // letters and fails the comparisons.
        return QString::fromUtf8(source).toUpper();
    }
};

// The texts a row shows, top to bottom.
QStringList rowTexts(const QPushButton& row)
{
    // The labels come in the order of the object tree, which matches top to bottom only while a
    // row creates them in that order. A hidden label is left out, and so is every label of a sheet
    // not yet shown, so call this after the sheet is on the screen.
    QStringList texts;
    for (const QLabel* label : row.findChildren<QLabel*>())
        if (label->isVisible())
            texts.append(label->text());
    return texts;
}

TEST_F(ExternalAccountsPaneTest, TheNewAccountSheetTranslatesTheKindsAndShowsMotherDuckDisabled)
{
    ShoutingTranslator shouting;
    // Installed before the pane and the sheet are shown, so that the sheet's texts are looked up
    // while the translator is in place.
    QCoreApplication::installTranslator(&shouting);
    show();
    QTest::mouseClick(pane->addButton(), Qt::LeftButton);
    auto* sheet = waitForSheet<NewAccountSheet>();
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
    // Every text the user reads reaches the translators, the kinds' names too.
    EXPECT_EQ(rowTexts(*sheet->rowButton(AccountType::aws)),
        (QStringList{"AMAZON WEB SERVICES", "CONNECT WITH SERVICES LIKE AMAZON ATHENA OR AMAZON S3."}));
    EXPECT_EQ(rowTexts(*sheet->rowButton(AccountType::postgres)),
        (QStringList{"POSTGRES", "CONNECT AND ACCESS DATA IN A POSTGRES DATABASE"}));
    EXPECT_EQ(sheet->cancelButton()->text(), QStringLiteral("CANCEL"));
    // MotherDuck cannot be reached from this build: its row is shown,
    // greyed, says why, and a click on it adds nothing.
    QPushButton* motherDuck = sheet->rowButton(AccountType::motherDuck);
    EXPECT_TRUE(motherDuck->isVisible());
    EXPECT_FALSE(motherDuck->isEnabled());
    EXPECT_EQ(rowTexts(*motherDuck), (QStringList{"MOTHERDUCK", "CONNECT AND ACCESS DATA IN MOTHERDUCK",
                                         "MOTHERDUCK IS NOT SUPPORTED IN THIS VERSION"}));
    // Disabling a widget disables its children too, unless one is set apart. Checking each label
    // makes sure that none is painted as if the row could be chosen.
    for (const QLabel* label : motherDuck->findChildren<QLabel*>())
        EXPECT_FALSE(label->isEnabled()) << "painted as disabled: " << label->text().toStdString();
    // Its logo fades with the texts.
    AccountLogoView* logo = motherDuck->findChild<AccountLogoView*>();
    ASSERT_TRUE(logo);
    EXPECT_FALSE(logo->isEnabled());
    // Two icons made with the same arguments, so being enabled is the only difference between
    // their pictures. They are children of this widget and are deleted with it.
    QWidget holder;
    AccountLogoView* shown = makeAccountTypeIcon(AccountType::motherDuck, 40, &holder);
    AccountLogoView* faded = makeAccountTypeIcon(AccountType::motherDuck, 40, &holder);
    faded->setEnabled(false);
    EXPECT_NE(shown->grab().toImage(), faded->grab().toImage());
    // This row has a third line of text, the reason, so it must be at least as tall as its
    // contents ask for, else that line would be cut off.
    EXPECT_GE(motherDuck->height(), motherDuck->sizeHint().height());
    EXPECT_EQ(motherDuck->toolTip(), QStringLiteral("MOTHERDUCK IS NOT SUPPORTED IN THIS VERSION"));
    keepPicture(*sheet, QStringLiteral("new-account-sheet-motherduck"));
    QTest::mouseClick(motherDuck, Qt::LeftButton);
    processEventsFor(50);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_FALSE(sheet->chosenType());
    // Taken out only after the last check of a text, since removing a translator sends
    // LanguageChange and the widgets may then set their texts again. The Cancel button is reached
    // by pointer, so its caption no longer matters.
    QCoreApplication::removeTranslator(&shouting);
    QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
    processEventsFor(50);
    EXPECT_EQ(model->rowCount(), 0);
}

// Both positions count from 0 in the list as it was before the removal, while the names count from
// 1. In {3, 1, 2} "Account 2" is removed and "Account 3" must be selected, although it then stands
// in row 1.
struct RemovalCase {
    const char* name;
    int accounts;
    int removed;
    int selectedAfter; // −1: none
};

class RemovingAnAccount : public AccountsViewsTest, public ::testing::WithParamInterface<RemovalCase> { };

TEST_P(RemovingAnAccount, SelectsTheNextOneAfterTheConfirmation)
{
    const RemovalCase& row = GetParam();
    QStringList names;
    for (int i = 0; i < row.accounts; ++i) {
        names.append(QStringLiteral("Account %1").arg(i + 1));
        create(AccountType::postgres, names.last());
    }
    show();
    clickRow(row.removed);
    // "Cancel" keeps it.
    alerts.answer(QStringLiteral("Cancel"));
    // The answer is set before the click because the checks that follow wait for nothing: by the
    // time the click returns, the alert must have been presented and answered.
    QTest::mouseClick(pane->removeButton(), Qt::LeftButton);
    EXPECT_EQ(rowNames(), names);
    ASSERT_EQ(alerts.presented().size(), 1);
    EXPECT_EQ(alerts.presented().first().message, QStringLiteral("Are you sure you want to remove this account?"));
    EXPECT_EQ(alerts.presented().first().informativeText,
        QStringLiteral("You will no longer be able to connect to tables from this account, and account preferences will be lost."));
    EXPECT_EQ(alerts.presented().first().buttons, (QStringList{"Remove", "Cancel"}));

    alerts.answer(QStringLiteral("Remove"));
    QTest::mouseClick(pane->removeButton(), Qt::LeftButton);
    names.removeAt(row.removed);
    EXPECT_EQ(rowNames(), names);
    const QString expected = row.selectedAfter < 0 ? QString() : QStringLiteral("Account %1").arg(row.selectedAfter + 1);
    // With no selection there is no row to look up, so the name stays empty, which is what the
    // case of the only account expects. Otherwise the id is turned back into a name, since rows
    // shift when one is removed.
    const QString selected = pane->selectedAccountId().isEmpty()
        ? QString()
        : model->index(model->rowOf(pane->selectedAccountId()), 0).data().toString();
    EXPECT_EQ(selected, expected);
    EXPECT_EQ(pane->emptyLabel()->isVisible(), names.isEmpty());
    const QString confirmation = QStringLiteral("screen: External Accounts Removal Confirmation Screen");
    // The confirmation is reported each time it is presented, also when it is cancelled, hence
    // twice. The removal is reported once, after the answer "Remove". Comparing the whole list
    // also shows that creating the accounts above reported nothing here.
    EXPECT_EQ(usage, (QStringList{confirmation, confirmation, "External Account Removed"}));
}

// The next account is selected, except when the last one was removed: then it is the one before.
// Each case's name becomes part of the test's name, so it must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Lists, RemovingAnAccount,
    ::testing::Values(RemovalCase{"TheLastOfThree", 3, 2, 1}, RemovalCase{"TheFirstOfThree", 3, 0, 1},
        RemovalCase{"TheMiddleOne", 3, 1, 2}, RemovalCase{"TheOnlyOne", 1, 0, -1}),
    [](const ::testing::TestParamInfo<RemovalCase>& info_) { return std::string(info_.param.name); });

TEST_F(ExternalAccountsPaneTest, TheContextMenuActsOnTheRowUnderThePointerElseOnTheSelectedOne)
{
    create(AccountType::postgres, QStringLiteral("First"));
    create(AccountType::clickHouse, QStringLiteral("Second"));
    show();
    const QString first = model->index(0, 0).data(ExternalAccountsModel::accountIdRole).toString();
    const QString second = model->index(1, 0).data(ExternalAccountsModel::accountIdRole).toString();
    // A point 40 pixels below the last row, so no row lies under it and only the selection can
    // decide what the menu acts on.
    const QPoint empty(10, rowRect(1).bottom() + 40);
    EXPECT_EQ(pane->prepareContextMenu(empty), QString());
    for (QAction* action : pane->contextMenu()->actions())
        EXPECT_FALSE(action->isEnabled()) << action->text().toStdString();
    clickRow(0);
    EXPECT_EQ(pane->prepareContextMenu(empty), first);
    // The first account is still the selected one here, so this shows that the row under the
    // pointer wins over the selection.
    EXPECT_EQ(pane->prepareContextMenu(rowRect(1).center()), second);
    EXPECT_TRUE(pane->contextMenu()->actions().first()->isEnabled());
    QStringList titles;
    for (QAction* action : pane->contextMenu()->actions())
        titles.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(titles, (QStringList{"Edit", "-", "Remove"}));
    // The action works on the account of the latest prepareContextMenu() call, the second one, not
    // on the selected first. The two accounts are of different kinds so that the name of the
    // opened sheet tells which was meant.
    pane->contextMenu()->actions().first()->trigger();
    EXPECT_TRUE(waitForSheet<QDialog>()) << "Edit opens the second account's sheet";
    EXPECT_EQ(openDialog<QDialog>(window.get())->objectName(), QStringLiteral("clickHouseAccountSheet"));
}

TEST_F(ExternalAccountsPaneTest, AnUnknownKindOpensAsAwsAndAMissingKindRowSaysSo)
{
    // Written by another program: an account of a kind this version does not
    // know (with an AWS row), and a PostgreSQL account without its kind row.
    ASSERT_TRUE(store->write({{RowChange::Kind::insert, &externalAccountEntity(), QStringLiteral("ODD"), {},
                                  {{QStringLiteral("name"), QStringLiteral("Odd")},
                                      {QStringLiteral("rawAccountType"), QStringLiteral("Cloud of the future")},
                                      {QStringLiteral("sortOrder"), qint64(0)}}},
                                 {RowChange::Kind::insert, &kindEntity(AccountType::aws), QStringLiteral("ODD-AWS"),
                                     QStringLiteral("ODD"), {}},
                                 {RowChange::Kind::insert, &externalAccountEntity(), QStringLiteral("BARE"), {},
                                     {{QStringLiteral("name"), QStringLiteral("Bare")},
                                         {QStringLiteral("rawAccountType"), QStringLiteral("Postgres")},
                                         {QStringLiteral("sortOrder"), qint64(1)}}}},
        nullptr));
    // The rows were written straight into the store, past the manager, so everything is started
    // anew to have them read as a launch would.
    relaunchWithPane();
    show();
    ASSERT_EQ(rowNames(), (QStringList{"Odd", "Bare"}));
    EXPECT_EQ(model->index(0, 0).data(Qt::ToolTipRole).toString(), QStringLiteral("Amazon Web Services"));
    ASSERT_TRUE(manager->accounts().value(0)->awsAccount()) << reported.join(u'\n').toStdString();
    QSignalSpy doubleClicks(pane->list(), &QAbstractItemView::doubleClicked);
    QSignalSpy edits(pane, &ExternalAccountsPane::editAccountRequested);
    // A person's double click: a click, and a second one soon after.
    clickRow(0);
    QTest::mouseDClick(pane->list()->viewport(), Qt::LeftButton, {}, rowRect(0).center());
    EXPECT_EQ(doubleClicks.count(), 1);
    // The first click of the two must only select: one double click asks for exactly one edit,
    // else two sheets would be requested.
    EXPECT_EQ(edits.count(), 1);
    auto* aws = waitForSheet<AwsAccountDetailSheet>();
    ASSERT_TRUE(aws) << (controller->detailSheet() ? controller->detailSheet()->metaObject()->className() : "no sheet")
                     << " visible " << (controller->detailSheet() && controller->detailSheet()->isVisible());
    aws->reject();
    processEventsFor(20);

    alerts.answer(QStringLiteral("OK"));
    clickRow(1);
    QTest::mouseClick(pane->editButton(), Qt::LeftButton);
    // One alert in all: the account of the unknown kind opened its sheet without any, so the one
    // counted here belongs to the account without its kind row.
    ASSERT_EQ(alerts.presented().size(), 1);
    EXPECT_EQ(alerts.presented().first().message, QStringLiteral("Account configuration is unavailable"));
    EXPECT_FALSE(openDialog<QDialog>(window.get()));
}

TEST_F(ExternalAccountsPaneTest, TheSelectionFollowsItsAccountWhenTheListIsReadAgain)
{
    create(AccountType::postgres, QStringLiteral("B"));
    create(AccountType::postgres, QStringLiteral("C"));
    show();
    clickRow(1);
    const QString selected = pane->selectedAccountId();
    manager->moveAccount(1, 0);
    EXPECT_EQ(rowNames(), (QStringList{"C", "B"}));
    EXPECT_EQ(pane->selectedAccountId(), selected);
    // The view's own highlight is checked besides the id: it went from row 1 to row 0 with "C".
    // value(0) gives an invalid index, whose row is -1, when nothing is selected, so the check
    // fails instead of crashing.
    EXPECT_EQ(pane->list()->selectionModel()->selectedRows().value(0).row(), 0);
}

// The drag itself (a person's, through the window system) is walked on a
// virtual display by the accounts' road; here the drop it ends in.
TEST_F(ExternalAccountsPaneTest, ARowDroppedBetweenTwoOthersIsMovedAndTheOrderStored)
{
    for (const char* name : {"A", "B", "C", "D"})
        create(AccountType::postgres, QLatin1String(name));
    show();
    clickRow(0);
    // The caller owns what mimeData() returns, and dropMimeData() only gets to read it, so the
    // pointer is held here until the end of the test.
    std::unique_ptr<QMimeData> payload(model->mimeData({model->index(0, 0)}));
    // Dropped above the last row: the view hands the model the drop row 3.
    ASSERT_TRUE(model->dropMimeData(payload.get(), Qt::MoveAction, 3, 0, {}));
    // The drop row counts in the list before the move. "A" leaves row 0 and goes in front of "D",
    // which stood in row 3, so it ends in row 2 and not 3. The new order is waited for, as it need
    // not be there when the drop returns.
    ASSERT_TRUE(processEventsUntil([&] { return rowNames() == QStringList({"B", "C", "A", "D"}); }))
        << rowNames().join(u',').toStdString();
    EXPECT_EQ(model->index(model->rowOf(pane->selectedAccountId()), 0).data().toString(), QStringLiteral("A"));
    // The order is the stored one: a new launch reads it back, numbered 0, 1, 2, 3.
    relaunchWithPane();
    EXPECT_EQ(rowNames(), (QStringList{"B", "C", "A", "D"}));
    QList<qint64> orders;
    for (const ExternalAccount* account : manager->accounts())
        orders.append(account->sortOrder());
    EXPECT_EQ(orders, (QList<qint64>{0, 1, 2, 3}));
}

TEST_F(ExternalAccountsPaneTest, ADragFromAnotherProgramIsRefused)
{
    create(AccountType::postgres, QStringLiteral("A"));
    create(AccountType::postgres, QStringLiteral("B"));
    show();
    QMimeData foreign;
    // The data carries the format of the pane's own rows, so the format alone cannot be the ground
    // for refusing it. No QDrag runs in this process, so the events have no source object, just as
    // with a drag from another program.
    foreign.setData(QLatin1String(ExternalAccountsModel::rowMimeType), QByteArray("1"));
    QDragEnterEvent enter(rowRect(0).center(), Qt::MoveAction, &foreign, Qt::LeftButton, {});
    QApplication::sendEvent(pane->list()->viewport(), &enter);
    EXPECT_FALSE(enter.isAccepted());
    // Sent although the enter event was refused, so that the drop is tested by itself. The point
    // is just inside the top left corner of the first row, where a drop that was taken could
    // change the order.
    QDropEvent drop(QPointF(rowRect(0).topLeft()) + QPointF(5, 2), Qt::MoveAction, &foreign, Qt::LeftButton, {});
    QApplication::sendEvent(pane->list()->viewport(), &drop);
    processEventsFor(20);
    EXPECT_EQ(rowNames(), (QStringList{"A", "B"}));
}

TEST_F(ExternalAccountsPaneTest, ARowShowsItsProblemAndSpinsWhileConnecting)
{
    ExternalAccount* account = create(AccountType::motherDuck, QStringLiteral("Ducks"));
    // The status message is read only after the background work has ended, since the account gets
    // it there and not necessarily within create().
    waitForBackgroundWork();
    EXPECT_EQ(account->statusMessage(), QStringLiteral("MotherDuck is not supported in this version"));
    show();
    EXPECT_EQ(model->index(0, 0).data(ExternalAccountsModel::statusMessageRole).toString(),
        QStringLiteral("MotherDuck is not supported in this version"));
    EXPECT_EQ(model->index(0, 0).data(Qt::AccessibleDescriptionRole).toString(),
        QStringLiteral("MotherDuck, Disconnected, MotherDuck is not supported in this version"));
    keepPicture(*window, QStringLiteral("pane-motherduck"));
    account->motherduckAccount()->setConnecting(true);
    EXPECT_EQ(model->index(0, 0).data(ExternalAccountsModel::statusRole).toInt(), int(AccountStatus::connecting));
    // Checked right after the change with no events processed in between, so the list must start
    // and stop spinning directly on the account's signal, not on a later turn of the event loop.
    EXPECT_TRUE(pane->list()->isSpinning());
    account->motherduckAccount()->setConnecting(false);
    EXPECT_FALSE(pane->list()->isSpinning());
}

TEST_F(ExternalAccountsPaneTest, AStoreThisProcessOnlyReadsSaysWhyAndAddsNothing)
{
    // Made while the store can still be written, so that there is a row to be read back after it
    // is opened again for reading only.
    create(AccountType::postgres, QStringLiteral("Kept"));
    // The order matters: the controller, the window and the model work on the accounts of the open
    // context, so they go first and the context is closed last. The new pane is built only after
    // the accounts have been read again.
    controller.reset();
    window.reset();
    model.reset();
    closeContext();
    openContext(AccountsStore::Access::readOnly);
    manager->reloadAccounts();
    makePane();
    show();
    EXPECT_TRUE(pane->storeProblemLabel()->isVisible());
    EXPECT_FALSE(pane->storeProblemLabel()->text().isEmpty());
    alerts.answer(QStringLiteral("OK"));
    // Called on the controller directly, without the button and the sheet, so the refusal is shown
    // to come from adding itself and not from a disabled control.
    controller->addAccount(AccountType::google);
    ASSERT_EQ(alerts.presented().size(), 1);
    EXPECT_EQ(alerts.presented().first().message, QStringLiteral("The account could not be added."));
    EXPECT_EQ(rowNames(), QStringList{"Kept"});
}

} // namespace
