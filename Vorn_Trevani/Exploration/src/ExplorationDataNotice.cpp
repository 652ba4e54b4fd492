/*
 * Builds the notices shown in place of, or along with, a chart whose data can't be drawn or
 * loaded. Each factory fills in kind, title and message through one helper, and those that offer
 * the user a way out add an action with its button title. Texts are looked up when the notice is
 * built, so an existing notice keeps its language.
 */
#include "VornTrevani/Exploration/ExplorationDataNotice.h"
#include "VornTrevani/Controls/NumberDisplayFormatting.h"

#include <QCoreApplication>
#include <QLocale>

namespace vorn {

namespace {

// Leaves action and actionTitle at their defaults; a factory that offers a button must set both.
ExplorationDataNotice notice(ExplorationDataNotice::Kind kind, QString title, QString message)
{
    ExplorationDataNotice out;
    out.kind = kind;
    out.title = std::move(title);
    out.message = std::move(message);
    return out;
}

} // namespace

ExplorationDataNotice ExplorationDataNotice::pointLimit(int64_t rowCount)
{
    ExplorationDataNotice out = notice(Kind::pointLimit, QCoreApplication::translate("vorn::ExplorationDataNotice", "Too Many Points to Plot"),
        QCoreApplication::translate("vorn::ExplorationDataNotice", "This view would draw about %1 points — too many to plot smoothly. Updates are paused until you add an "
           "aggregate to reduce the points, or choose to load every point anyway.")
            .arg(formatGroupedInteger(int64_t(rowCount), applicationLocaleName())));
    out.actionTitle = QCoreApplication::translate("vorn::ExplorationDataNotice", "Load All Points");
    out.action = Action::loadAllPoints;
    return out;
}

ExplorationDataNotice ExplorationDataNotice::missingDataset()
{
    ExplorationDataNotice out = notice(Kind::missingDataset, QCoreApplication::translate("vorn::ExplorationDataNotice", "Dataset Missing"),
        QCoreApplication::translate("vorn::ExplorationDataNotice", "The dataset this chart was built on is no longer in this project. The chart's design is saved, but there "
           "is no data to draw. Choose another dataset to reconnect it."));
    out.actionTitle = QCoreApplication::translate("vorn::ExplorationDataNotice", "Choose Dataset…");
    out.action = Action::chooseDataset;
    return out;
}

// The engine's text follows the translated message after a blank line, in whatever language the
// engine wrote it. A missing or empty text adds nothing, so no blank lines trail.
ExplorationDataNotice ExplorationDataNotice::loadFailure(const std::optional<QString>& engineText)
{
    QString message = QCoreApplication::translate("vorn::ExplorationDataNotice", "The query for this chart’s data didn’t finish. Its design is saved — check the source "
                         "dataset, or edit the chart to try again.");
    if (engineText && !engineText->isEmpty())
        message += QStringLiteral("\n\n") + *engineText;
    return notice(Kind::loadFailure, QCoreApplication::translate("vorn::ExplorationDataNotice", "Couldn’t Load Chart Data"), message);
}

// Has no action, as the message itself explains that editing replaces the saved design.
ExplorationDataNotice ExplorationDataNotice::unreadableChart()
{
    return notice(Kind::unreadableChart, QCoreApplication::translate("vorn::ExplorationDataNotice", "Chart Can't Be Read"),
        QCoreApplication::translate("vorn::ExplorationDataNotice", "This chart was saved in a format this version of the app can't read. The saved design is kept as-is — "
           "editing the chart now will replace it."));
}

// Names are joined into one argument: "a" and "b" read as "a, b". They go in after the translation
// lookup, which keeps the key the same for any columns, and a name that contains %1 stays as
// written because there is a single arg call.
ExplorationDataNotice ExplorationDataNotice::missingColumns(const QStringList& names)
{
    return notice(Kind::missingColumns, QCoreApplication::translate("vorn::ExplorationDataNotice", "Columns Missing from Source"),
        QCoreApplication::translate("vorn::ExplorationDataNotice", "This chart references columns its source no longer provides: %1. Updates are paused — edit the chart's "
           "bindings or the applied query to fix them.")
            .arg(names.join(QStringLiteral(", "))));
}

} // namespace vorn
