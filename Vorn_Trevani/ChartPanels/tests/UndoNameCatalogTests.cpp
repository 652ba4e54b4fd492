// The undo names the edit rules give are among the texts gathered for
// translators under the context they are looked up in ("ChartPanels"): a
// name marked under another context would never be translated.

#include "VornTrevani/ChartPanels/AxisEditRules.h"
#include "VornTrevani/ChartPanels/FreeItemEditRules.h"
#include "VornTrevani/ChartPanels/ItemEditRules.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <set>
#include <utility>

using namespace vorn;
using namespace vorn::chart;
using namespace vorn::panels;

namespace {

// (context, source text) of every text lupdate finds in the rules' sources.
std::set<std::pair<QString, QString>> gatheredTexts()
{
    // The folder and the file in it are deleted when this function returns, so the texts are
    // copied out into the set first.
    QTemporaryDir folder;
    const QString ts = folder.filePath(QStringLiteral("rules.ts"));
    QProcess lupdate;
    lupdate.start(QStringLiteral(VORN_LUPDATE), {QStringLiteral("-silent"), QStringLiteral(VORN_CHART_PANELS_SOURCES),
                                                    QStringLiteral("-ts"), ts});
    // waitForFinished is false both when lupdate cannot start and when two minutes (120000 ms)
    // pass. These failures, like a file that will not open, come back as an empty set.
    if (!lupdate.waitForFinished(120000) || lupdate.exitStatus() != QProcess::NormalExit || lupdate.exitCode() != 0)
        return {};
    QFile file(ts);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    std::set<std::pair<QString, QString>> texts;
    QXmlStreamReader xml(&file);
    QString context;
    while (!xml.atEnd()) {
        // False here may only mean that an element closed, so the loop goes on: it climbs out of
        // one message and into the next until the document ends or fails to parse.
        if (!xml.readNextStartElement())
            continue;
        // A context's name comes before its messages in a .ts file, so the last name read belongs
        // to each source that follows.
        if (xml.name() == QLatin1String("name"))
            context = xml.readElementText();
        else if (xml.name() == QLatin1String("source"))
            texts.emplace(context, xml.readElementText());
    }
    return texts;
}

} // namespace

TEST(UndoNameCatalog, TheRulesNamesAreGatheredUnderTheContextTheyAreLookedUpIn)
{
    const auto texts = gatheredTexts();
    // Stops here on an empty set; otherwise a failed lupdate run would show up as seven missing
    // names.
    ASSERT_FALSE(texts.empty()) << "lupdate read the rules";
    const LegendItem legend("legend-1", LegendSource {"bars"});
    const TextItem text("text-1", ItemPosition::absolute(40, 30), "Hello", Font {"Helvetica", 13, FontWeight::w400, false});
    const AxisItem axis("x", AxisEdge::bottom, ScaleType::linear);
    // The new values differ from those the items were built with, such as "Hello" to "Bye" or
    // linear to log.
    const std::optional<MarkEdit> edits[] = {
        legendOrientationEdit(legend, LegendOrientation::horizontal),
        legendNumberEdit(legend, LegendNumber::padding, 31),
        legendTitleEdit(legend, "Regions"),
        textContentEdit(text, "Bye"),
        textRotationEdit(text, 30),
        itemPinnedEdit(ChartItem(text), true),
        axisScaleEdit(axis, ScaleType::log),
    };
    for (const auto& edit : edits) {
        // An empty optional ends the test before edit-> would dereference it.
        ASSERT_TRUE(edit);
        // Compared with source texts, so actionName has to arrive untranslated; a miss is reported
        // and the remaining names are still checked.
        EXPECT_TRUE(texts.contains({QStringLiteral("ChartPanels"), edit->actionName})) << edit->actionName.toStdString();
    }
}
