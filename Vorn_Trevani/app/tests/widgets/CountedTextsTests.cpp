// The counted texts of the application's features read as English wants
// them for every count ("1 stop", "0 stops", "21 stops"): the source texts
// alone cannot tell one from many, the English translation the start-up
// installs (translations/vorn-trevani_en.ts) can. Each text is read where
// the user (or assistive technology) reads it, with the translators
// installed as main() installs them, here for a locale with no translation
// of its own.

#include "VornTrevani/Accounts/AccountType.h"
#include "VornTrevani/AccountsViews/AccountDetailHeaderView.h"
#include "VornTrevani/ChartInspectorViews/GradientViews.h"
#include "VornTrevani/DocumentActions/LocalFileCheck.h"
#include "VornTrevani/ExplorationViews/ExplorationChartWarningPill.h"
#include "VornTrevani/Platform/Translations.h"

#include "VornTrevani/TestSupport/WidgetTest.h"

#include "VornEditor/Theme/VornEditorTheme.h"
#include "VornEditor/Views/DiagnosticLineView.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QTranslator>
#include <QWidget>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>

using namespace vorn;

namespace {

// The translators main() installs, for a German user: no German
// translation ships, so every text reads in English.
class StartUpTranslators {
public:
    StartUpTranslators() { m_installed = installTranslations(QLocale(QLocale::German, QLocale::Germany)); }
    ~StartUpTranslators()
    {
        // A translator removes itself from the application as it goes.
        qDeleteAll(QCoreApplication::instance()->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly));
    }
    StartUpTranslators(const StartUpTranslators&) = delete;
    StartUpTranslators& operator=(const StartUpTranslators&) = delete;
    [[nodiscard]] const QStringList& installed() const noexcept { return m_installed; }

private:
    QStringList m_installed;
};

QString accessibleText(QWidget& widget, QAccessible::Text kind)
{
    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(&widget);
    return element ? element->text(kind) : QString();
}

QString stopsOfAGradientWell(int count)
{
    QWidget host;
    auto* well = new inspector::GradientWellButton(&host);
    inspector::ColorStops stops;
    for (int i = 0; i < count; ++i)
        stops.push_back({count > 1 ? double(i) / (count - 1) : 0.0, chart::Color::srgb(1, 0, 0)});
    well->setStops(stops);
    host.show();
    return accessibleText(*well, QAccessible::Value);
}

QString warningsOfAChart(int count)
{
    QWidget host;
    auto* pill = new ExplorationChartWarningPill(&host);
    pill->setWarnings(std::vector<charts::ChartValidationWarning>(size_t(count), {"drawFailed", "bar", "bar could not be drawn"}));
    host.show();
    return accessibleText(*pill, QAccessible::Description);
}

QString refusedFiles(int count)
{
    QList<std::pair<QString, QString>> refused;
    for (int i = 0; i < count; ++i)
        refused.append({QStringLiteral("/data/file%1.xyz").arg(i), QStringLiteral("not a data file")});
    return refusedFilesMessage(refused).title;
}

QString problemsOnALine(int count)
{
    QWidget host;
    std::vector<editor::VornEditorDiagnostic> diagnostics(static_cast<size_t>(count));
    for (auto& diagnostic : diagnostics)
        diagnostic.message = QStringLiteral("Syntax error");
    editor::DiagnosticLineView badge(diagnostics, editor::VornEditorTheme::lightTheme(), &host);
    return accessibleText(badge, QAccessible::Description);
}

struct CountedText {
    const char* name;
    std::function<QString(int)> read;
    // What is read for 0, 1, 2 and 21; none where the count does not occur
    // (no badge without a problem, no pill without a warning).
    std::array<std::optional<const char*>, 4> expected;
};

void PrintTo(const CountedText& text, std::ostream* out) { *out << text.name; }

class CountedTexts : public ::testing::TestWithParam<CountedText> { };

} // namespace

TEST(CountedTexts, TheStartUpInstallsTheEnglishFormsBesideTheExecutable)
{
    const StartUpTranslators translators;
    const QString english = QDir(translationFolders().front()).filePath(QStringLiteral("vorn-trevani_en.qm"));
    EXPECT_TRUE(translators.installed().contains(english)) << translators.installed().join(u' ').toStdString();
}

// What the account's sheet paints: "Connected. 1 remote table", whole.
TEST(CountedTexts, TheAccountHeaderPaintsOneRemoteTableInTheSingular)
{
    const StartUpTranslators translators;
    AccountDetailHeaderView header;
    header.configure(AccountType::postgres, QStringLiteral("Warehouse"), AccountStatus::connected, 1);
    header.resize(header.sizeHint().expandedTo(QSize(360, 0)));
    header.show();
    EXPECT_TRUE(test::paintedTexts(header).contains(QStringLiteral("Connected. 1 remote table")))
        << test::paintedTexts(header).join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(test::cutTexts(header).isEmpty()) << test::cutTexts(header).join(QStringLiteral(" | ")).toStdString();
    QDir().mkpath(QStringLiteral(VORN_SCREENSHOTS));
    EXPECT_TRUE(header.grab().save(QStringLiteral(VORN_SCREENSHOTS "/counted-texts-account-header.png")));
}

TEST_P(CountedTexts, ReadInTheSingularForOneAndThePluralOtherwise)
{
    const StartUpTranslators translators;
    const CountedText& text = GetParam();
    const int counts[] = {0, 1, 2, 21};
    for (size_t i = 0; i < std::size(counts); ++i) {
        if (text.expected[i]) {
            EXPECT_EQ(text.read(counts[i]).toStdString(), *text.expected[i]) << counts[i];
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Features, CountedTexts,
    ::testing::Values(
        CountedText{"AccountHeader",
            [](int count) { return AccountDetailHeaderView::statusLineText(AccountStatus::connected, count); },
            {"Connected. 0 remote tables", "Connected. 1 remote table", "Connected. 2 remote tables",
                "Connected. 21 remote tables"}},
        CountedText{"GradientWell", stopsOfAGradientWell, {"0 stops", "1 stop", "2 stops", "21 stops"}},
        CountedText{"ChartWarnings", warningsOfAChart,
            {std::nullopt, "1 chart warning", "2 chart warnings", "21 chart warnings"}},
        CountedText{"RefusedFiles", refusedFiles,
            {"", "\u201Cfile0.xyz\u201D could not be added.", "2 files could not be added.", "21 files could not be added."}},
        CountedText{"EditorProblems", problemsOnALine,
            {std::nullopt, "One problem on this line", "2 problems on this line", "21 problems on this line"}}),
    [](const ::testing::TestParamInfo<CountedText>& param) { return std::string(param.param.name); });
