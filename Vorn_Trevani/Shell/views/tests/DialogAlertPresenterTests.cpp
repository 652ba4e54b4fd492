/*
 * Checks that the alert dialog shows its texts literally, with markup left unread, and that
 * running it returns the index of the clicked button. The test drives the dialog from a timer
 * while runModal blocks.
 */
#include "VornTrevani/ShellViews/DialogAlertPresenter.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace vorn {
namespace {

TEST(DialogAlertPresenter, ShowsItsTextsAsWrittenAndAnswersTheClickedButton)
{
    Alert alert;
    alert.style = Alert::Style::warning;
    // A frame named like markup, as a project file may name it.
    alert.message = QStringLiteral("<img src=\"x.png\"><b>Sales</b> was skipped");
    alert.informativeText = QStringLiteral("<a href=\"https://example.com\">column</a> is missing");
    alert.buttons = {QStringLiteral("Keep"), Alert::cancelTitle()};

    QStringList shown;
    std::vector<Qt::TextFormat> formats;
    // Queued before runModal, which does not return until the dialog closes; the timer fires in
    // the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            // Fail rather than wait on a dialog nobody closes.
            ADD_FAILURE() << "no message box shown";
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
            return;
        }
        // Text and format are recorded together, and empty labels, such as one holding just an
        // icon, are passed over.
        for (QLabel* label : box->findChildren<QLabel*>())
            if (!label->text().isEmpty()) {
                shown.append(label->text());
                formats.push_back(label->textFormat());
            }
        // Clicking Keep, button 0, closes the box and ends runModal.
        for (QAbstractButton* button : box->buttons())
            if (button->text() == "Keep")
                button->click();
    });
    DialogAlertPresenter presenter;
    EXPECT_EQ(presenter.runModal(alert), 0) << "the index of the clicked button";
    EXPECT_TRUE(shown.contains(alert.message));
    EXPECT_TRUE(shown.contains(alert.informativeText));
    for (Qt::TextFormat format : formats)
        EXPECT_EQ(format, Qt::PlainText);
}

} // namespace
} // namespace vorn
