// What the code editors' hosts share: the theme picker's menu and choice,
// the theme a choice gives against an appearance, completions from the
// frames' snapshots and a column's values, and the engine's findings as the
// editor shows them.

#include "DocumentTestSupport.h"

#include "VornTrevani/ControlsViews/MenuAccelerators.h"
#include "VornTrevani/TestSupport/WindowWalks.h"
#include "VornTrevani/ControlsViews/AccessoryBarButtons.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentLayoutManager.h"
#include "VornTrevani/EditorViews/EditorAppearance.h"
#include "VornTrevani/EditorViews/EditorCompletions.h"
#include "VornTrevani/EditorViews/EditorThemePicker.h"

#include <VornCore/Preview/ValueCountsColumn.h>

#include <QAction>
#include <QMenu>
#include <QSettings>

#include <gtest/gtest.h>

namespace vorn {
namespace {

// Both hooks clear the stored theme because QSettings outlives a test: clearing first guards
// against a value left earlier, clearing last keeps this test's dark choice from becoming the next
// one's default.
class EditorThemePickerTest : public ::testing::Test {
protected:
    void SetUp() override { QSettings().remove(QString::fromLatin1(DocumentLayoutManager::editorThemeSettingsKey)); }
    void TearDown() override { QSettings().remove(QString::fromLatin1(DocumentLayoutManager::editorThemeSettingsKey)); }
};

TEST_F(EditorThemePickerTest, TheMenuMarksTheCurrentThemeAndAChoiceIsEveryDocumentsDefault)
{
    test::RecordingEnvironment environment;
    // The picker works on this document, so it is declared later and destroyed first; the
    // environment, declared before both, outlives them.
    auto document = std::make_unique<Document>(environment.services());
    EditorThemePicker picker(*document);
    // The qualified call is needed because the picker has its own member named size, which hides
    // QWidget's.
    EXPECT_EQ(picker.QWidget::size(), QSize(20, 20));
    EXPECT_EQ(picker.button()->button()->toolTip(), QStringLiteral("Editor Settings"));
    const QList<QAction*> actions = picker.menu()->actions();
    // One disabled title plus three themes: the title sits at index 0, so theme i is action i + 1,
    // while items() holds the themes alone.
    ASSERT_EQ(actions.size(), 4);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("Editor theme"));
    EXPECT_FALSE(actions[0]->isEnabled()) << "the title cannot be chosen";
    // Marking twice shows that the marks are set from the state and not flipped: a toggle would
    // leave System unchecked after the second call.
    picker.markCurrentTheme();
    picker.markCurrentTheme();
    int checked = 0;
    for (QAction* item : picker.items())
        checked += item->isChecked() ? 1 : 0;
    EXPECT_EQ(checked, 1);
    EXPECT_TRUE(picker.items()[0]->isChecked()) << "System, without a stored choice";

    // trigger() runs the whole path before it returns: Qt checks the item, the connected lambda
    // calls chooseTheme(2), and markCurrentTheme unchecks System, so the results can be read
    // straight away.
    picker.items()[2]->trigger();
    EXPECT_EQ(document->layoutManager()->editorTheme(), EditorTheme::dark);
    EXPECT_EQ(QSettings().value(QString::fromLatin1(DocumentLayoutManager::editorThemeSettingsKey)).toInt(), 2);
    EXPECT_TRUE(picker.items()[2]->isChecked());
    EXPECT_FALSE(picker.items()[0]->isChecked());
    auto later = std::make_unique<Document>(environment.services());
    EXPECT_EQ(later->layoutManager()->editorTheme(), EditorTheme::dark) << "a document opened afterwards starts dark";
    // editorThemeFromRawValue yields nothing for 7, so chooseTheme returns before setEditorTheme
    // and dark stays.
    picker.chooseTheme(7);
    EXPECT_EQ(document->layoutManager()->editorTheme(), EditorTheme::dark) << "outside 0 … 2: ignored";

    // Read as a person meets it; its menu, lettered as every menu is before
    // it shows, has a letter per entry.
    EXPECT_EQ(test::controlsWithoutHumanNames({&picker}), QStringList());
    keepAcceleratorLetters(*picker.menu());
    EXPECT_EQ(test::entriesWithoutTheirOwnLetter(*picker.menu()), QStringList());
}

// The second argument says whether the surroundings are dark and matters only for system: true
// gives the dark theme, false the light one. The explicit choices are tested against the opposite
// appearance, where a mix-up would show.
TEST(EditorAppearance, AChoiceResolvesAgainstTheAppearance)
{
    EXPECT_EQ(editorThemeFor(EditorTheme::system, true), editor::VornEditorTheme::darkTheme());
    EXPECT_EQ(editorThemeFor(EditorTheme::system, false), editor::VornEditorTheme::lightTheme());
    EXPECT_EQ(editorThemeFor(EditorTheme::light, true), editor::VornEditorTheme::lightTheme()) << "light stays light";
    EXPECT_EQ(editorThemeFor(EditorTheme::dark, false), editor::VornEditorTheme::darkTheme());
    const editor::VornEditorLanguage expressions = editorLanguage(LanguageType::VornExpressions);
    EXPECT_EQ(expressions.type, editor::LanguageType::VornExpressions);
    EXPECT_FALSE(expressions.functions.empty()) << "the core's catalogue, carried over";
}

// Builds a schema from name and type pairs in the order given, which lets tests address columns by
// index.
Schema schemaOf(std::initializer_list<std::pair<const char*, CastableTypeId>> columns)
{
    Schema schema;
    for (const auto& [name, type] : columns)
        schema.columns.emplace_back(name, CastableType(type), std::string());
    return schema;
}

TEST(EditorCompletions, FramesAndTheirColumnsFromTheSnapshots)
{
    const Uuid first = Uuid::random();
    const Uuid second = Uuid::random();
    // Sales carries a schema and descriptions for frame and column, Regions has none of these, so
    // one list covers the full and the bare case.
    const VornEditorSchemaList schemas = {
        VornEditorSchema(first, "Sales", schemaOf({{"amount", CastableTypeId::Double}}), std::nullopt,
            {{"amount", "In euros"}}, std::string("Every sale")),
        VornEditorSchema(second, "Regions", std::nullopt, std::nullopt, {}, std::nullopt),
    };
    const SchemaCompletions completions = completionsFromSchemas(schemas);
    ASSERT_EQ(completions.frames.size(), 2u);
    EXPECT_EQ(completions.frames[0].name, u"Sales");
    EXPECT_EQ(completions.frames[0].frameId, QString::fromStdString(first.toString()));
    EXPECT_EQ(completions.frames[0].description, QStringLiteral("Every sale"));
    ASSERT_EQ(completions.columns.size(), 1u) << "a frame without a schema offers no columns";
    EXPECT_EQ(completions.columns[0].dataType, u"DOUBLE");
    EXPECT_EQ(completions.columns[0].description, QStringLiteral("In euros"));
    // frameNames is keyed by the id's text and includes Regions although that frame adds no
    // column.
    EXPECT_EQ(completions.frameNames.value(QString::fromStdString(second.toString())), u"Regions");

    // The lookup goes by frame id, and none means keep the snapshot's schema: Sales still gives
    // amount, Regions now gives region, so there are 1 + 1 = 2 columns with region at index 1.
    const SchemaCompletions overridden = completionsFromSchemas(schemas, [&](const Uuid& id) -> std::optional<Schema> {
        if (id == second)
            return schemaOf({{"region", CastableTypeId::String}});
        return std::nullopt;
    });
    ASSERT_EQ(overridden.columns.size(), 2u);
    EXPECT_EQ(overridden.columns[1].name, u"region");
}

TEST(EditorCompletions, ValueTypesComeFromTheColumnElseFromTheExpectedType)
{
    using ValueType = editor::ColumnValueEntity::ValueType;
    const Schema schema = schemaOf({{"at", CastableTypeId::Timestamp}, {"day", CastableTypeId::Date},
        {"clock", CastableTypeId::TimeTZ}, {"name", CastableTypeId::String}});
    EXPECT_EQ(valueTypeOf(&schema, "at", ""), ValueType::timestamp);
    EXPECT_EQ(valueTypeOf(&schema, "day", ""), ValueType::date);
    EXPECT_EQ(valueTypeOf(&schema, "clock", ""), ValueType::timeWithOffset);
    EXPECT_EQ(valueTypeOf(&schema, "name", "DATE"), ValueType::string) << "the column's own type wins";
    EXPECT_EQ(valueTypeOf(&schema, "elsewhere", "TIMESTAMP WITH TIME ZONE"), ValueType::date);
    // The schema pointer may be null; the expected type's text then decides alone, VARCHAR giving
    // string.
    EXPECT_EQ(valueTypeOf(nullptr, "x", "VARCHAR"), ValueType::string);
}

TEST(EditorCompletions, EngineFindingsBecomeEditorDiagnostics)
{
    const EditorDiagnostic hint({3, 7}, DiagnosticSeverity::hint, DiagnosticCode::none, "A hint");
    const editor::VornEditorDiagnostic shown = editorDiagnostic(hint);
    // The finding's range is start and end, the editor's is start and length: 3 to 7 becomes 3
    // with length 7 - 3 = 4.
    EXPECT_EQ(shown.range, (editor::TextRange {3, 4}));
    EXPECT_EQ(shown.severity, editor::DiagnosticSeverity::info);
    EXPECT_EQ(shown.message, u"A hint");
    EXPECT_FALSE(shown.detail);
}

} // namespace
} // namespace vorn
