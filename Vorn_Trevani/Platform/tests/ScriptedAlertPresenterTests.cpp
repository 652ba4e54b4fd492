/*
 * Checks that ScriptedAlertPresenter turns its scripted titles, in order, into button indexes, and
 * that a title or script that does not fit is reported and answered -1.
 */
#include "VornTrevani/TestSupport/TestSupport.h"

#include "ScriptedAlertPresenter.h"

#include <gtest/gtest.h>

using namespace vorn;

namespace {

Alert discardAlert()
{
    return Alert{Alert::Style::warning, QStringLiteral("Unsaved Changes"), QStringLiteral("Sure?"),
                 {QStringLiteral("Discard Changes"), QStringLiteral("Cancel")}};
}

} // namespace

TEST(ScriptedAlertPresenter, AnswersInScriptOrderAndRecordsWhatItShowed)
{
    ScriptedAlertPresenter presenter({"Cancel"});
    presenter.answer("Discard Changes");
    AlertPresenter& asPresenter = presenter;

    // "Cancel" from the constructor is the second button, so 1; the title appended later is the
    // first, so 0.
    EXPECT_EQ(asPresenter.runModal(discardAlert()), 1);
    EXPECT_EQ(asPresenter.runModal(discardAlert()), 0);
    ASSERT_EQ(presenter.presented().size(), 2);
    EXPECT_EQ(presenter.presented().at(0).message, "Unsaved Changes");
    EXPECT_EQ(presenter.unansweredCount(), 0);
}

TEST(ScriptedAlertPresenter, UnexpectedAlertOrUnknownButtonIsReportedAndCancels)
{
    ScriptedAlertPresenter presenter({"Delete"});
    test::CapturedMessages messages;
    EXPECT_EQ(presenter.runModal(discardAlert()), -1);
    // The failed call has already used up "Delete", so this one finds the script empty and gives
    // the other warning.
    EXPECT_EQ(presenter.runModal(discardAlert()), -1);
    ASSERT_EQ(messages.messages().size(), 2);
    EXPECT_TRUE(messages.messages().at(0).contains("has no button \"Delete\""));
    EXPECT_TRUE(messages.messages().at(1).contains("no scripted answer"));
}
