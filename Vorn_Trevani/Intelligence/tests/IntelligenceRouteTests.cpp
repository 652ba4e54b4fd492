// The route model's file, its word pieces and the classification of
// requests: every malformed file refused with its reason, the embedding's
// cuts, the thresholds against the generic baseline, and the model the
// build makes from its examples telling the routes apart, built into the
// application and checked before it is read.

#include "VornTrevani/Intelligence/IntelligenceRouteClassifier.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

using namespace vorn;

namespace {

using Kind = IntelligenceRouteModel::LoadErrorKind;

// Four pieces in 2 dimensions; rows point along the axes.
std::string smallModel(std::vector<std::pair<std::string, std::vector<float>>> centroids = {})
{
    // Rows by index: 0 "[UNK]" is (0, 0), 1 "sales" is (100, 0), 2 "un" and 3 "##known" are both
    // (0, 100). Of the numbers after the pieces, 0 is the index of the unknown piece, 3 the most
    // tokens an embedding reads and 2 the dimensions. The tests below count on these values.
    return writeRouteModel({"[UNK]", "sales", "un", "##known"}, 0, 3, 2, {1, 1, 1, 1}, {0, 0, 100, 0, 0, 100, 0, 100},
        std::move(centroids));
}

IntelligenceRouteModel loaded(const std::string& bytes)
{
    auto result = IntelligenceRouteModel::load(bytes);
    EXPECT_TRUE(std::holds_alternative<IntelligenceRouteModel>(result));
    // The expectation above does not stop the test; if loading failed, std::get throws here and
    // ends it.
    return std::get<IntelligenceRouteModel>(std::move(result));
}

// One malformed file and the exact error it must give. The label becomes part of the test's name,
// so it may hold only letters and digits.
struct FileCase {
    const char* label;
    std::string bytes;
    IntelligenceRouteModel::LoadError error;
};

std::string patched(size_t offset, std::string replacement)
{
    std::string bytes = smallModel({{"genericQuestion", {1, 0}}});
    // Overwrites as many bytes as it puts in, so the file keeps its length and a refusal comes
    // from the changed field, not from a shifted one.
    bytes.replace(offset, replacement.size(), replacement);
    return bytes;
}

class RouteModelFiles : public ::testing::TestWithParam<FileCase> {};

} // namespace

TEST_P(RouteModelFiles, AreRefusedWithTheirReason)
{
    auto result = IntelligenceRouteModel::load(GetParam().bytes);
    ASSERT_TRUE(std::holds_alternative<IntelligenceRouteModel::LoadError>(result));
    // Compares the whole error, so where a case lists a number, as with version 2, the loader must
    // report the value it found too.
    EXPECT_EQ(std::get<IntelligenceRouteModel::LoadError>(result), GetParam().error);
}

// The offsets follow the file's head: magic at 0, version at 4, tokenizer at 8, vocabulary count
// at 16, and 30 falls inside the first piece. Replacements with NUL bytes are built with an
// explicit length of 4, since a plain literal would end at its first NUL. Moving any field in the
// format means moving these offsets.
INSTANTIATE_TEST_SUITE_P(IntelligenceRouteModel, RouteModelFiles,
    ::testing::Values(FileCase{"ShortOfTheMagic", "VTR", {Kind::truncated}},
        FileCase{"MagicInAnotherCase", patched(0, "vtrm"), {Kind::badMagic}},
        FileCase{"VersionTwo", patched(4, std::string("\x02\0\0\0", 4)), {Kind::unsupportedVersion, 2}},
        FileCase{"TokenizerZero", patched(8, std::string("\0\0\0\0", 4)), {Kind::unsupportedTokenizer, 0}},
        FileCase{"EndsInsideTheTable", smallModel().substr(0, smallModel().size() - 8), {Kind::truncated}},
        FileCase{"EndsInsideACentroid", smallModel({{"genericQuestion", {1, 0}}}).substr(0, smallModel({{"genericQuestion", {1, 0}}}).size() - 2),
            {Kind::truncated}},
        // The first entry's bytes ("[UNK]") with 0xFF in them.
        FileCase{"PieceThatIsNoUtf8", patched(30, "\xFF"), {Kind::malformedString}},
        // A NUL written in two bytes (an overlong form).
        FileCase{"PieceWithAnOverlongByte", patched(30, "\xC0\x80"), {Kind::malformedString}},
        // A vocabulary count of 2^32 - 1 promises more than the file holds.
        FileCase{"HugeCount", patched(16, "\xFF\xFF\xFF\xFF"), {Kind::truncated}}),
    [](const ::testing::TestParamInfo<FileCase>& row) { return std::string(row.param.label); });

TEST(IntelligenceRouteModel, ReadsEveryPieceAsItsBytesSay)
{
    // The empty piece, and one that begins with a byte-order mark, are pieces like any other.
    const std::string bom = "\xEF\xBB\xBFsales";
    // The literal is split before the last "a" because a hex escape takes in every hex digit that
    // follows, and "a" is one.
    const IntelligenceRouteModel model = loaded(writeRouteModel({"", bom, "espa\xC3\xB1" "a"}, 0, 3, 1, {1, 1, 1}, {1, 2, 3}, {}));
    EXPECT_EQ(model.vocabulary, (std::map<std::string, int64_t>{{"", 0}, {bom, 1}, {"espa\xC3\xB1" "a", 2}}));
}

TEST(IntelligenceRouteModel, EmbedsTheMeanOfTheKnownLeadingTokens)
{
    const IntelligenceRouteModel model = loaded(smallModel());
    EXPECT_EQ(model.vocabulary.size(), 4u);
    const auto one = model.embed({1});
    ASSERT_TRUE(one);
    // Row (100, 0) comes back as (1, 0): embeddings are scaled to length 1. Repeating the token
    // leaves the mean, and so the result, unchanged.
    EXPECT_FLOAT_EQ((*one)[0], 1.0f);
    EXPECT_EQ(model.embed({1, 1}), one);
    // Valid indices are 0 to 3; both of these are dropped, which leaves nothing to average.
    EXPECT_FALSE(model.embed({-1, 9}));
    EXPECT_FALSE(model.embed({0})) << "a zero row has no direction";
    // Cut at maxTokens (3) before the out-of-range index is dropped: only 1 and 2 count.
    const auto cut = model.embed({1, 9, 2, 2, 2});
    ASSERT_TRUE(cut);
    // The first three tokens are 1, 9 and 2; 9 is dropped, and the mean (50, 50) scales to about
    // (0.707, 0.707). Dropping before cutting would average 1, 2 and 2 and give about 0.447
    // instead.
    EXPECT_NEAR((*cut)[0], std::sqrt(0.5f), 1e-6);
    // With an empty vocabulary even index 0 is out of range.
    EXPECT_FALSE(loaded(writeRouteModel({}, 0, 3, 2, {}, {}, {})).embed({0}));
}

TEST(IntelligenceWordPieceTokenizer, SplitsWordsAndPieces)
{
    // Words are lowered and lose their accents, so "España" and "espana" meet the same pieces.
    EXPECT_EQ(IntelligenceWordPieceTokenizer::basicWords("Show me sales in España"),
        (std::vector<std::string>{"show", "me", "sales", "in", "espana"}));
    // A punctuation mark is a word of its own even without spaces around it.
    EXPECT_EQ(IntelligenceWordPieceTokenizer::basicWords("x>5"), (std::vector<std::string>{"x", ">", "5"}));
    const IntelligenceRouteModel model = loaded(smallModel());
    const IntelligenceWordPieceTokenizer tokenizer(model.vocabulary, model.unkIndex);
    // "unknown" is not a piece itself; it is covered by "un" (2) and the continuation "##known"
    // (3).
    EXPECT_EQ(tokenizer.tokenize("sales unknown"), (std::vector<int64_t>{1, 2, 3}));
    // A word covered only in part is one unknown, not its first piece and an unknown.
    EXPECT_EQ(tokenizer.tokenize("unseen"), (std::vector<int64_t>{0}));
    // A very long word that no piece covers is still a single unknown, not one for each letter.
    EXPECT_EQ(tokenizer.tokenize(std::string(101, 's')), (std::vector<int64_t>{0}));
}

// An empty generic value leaves the genericQuestion centroid out of the model altogether, which is
// not the same file as one with a zero centroid.
struct ScoreCase {
    const char* label;
    float candidate;
    std::optional<float> generic;
    IntelligenceTaskRoute expected;
};

class RouteThresholds : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(RouteThresholds, NeedAMarginOverTheGenericBaseline)
{
    // "sales" embeds as (1, 0): a centroid's first value is its score.
    const ScoreCase& row = GetParam();
    std::vector<std::pair<std::string, std::vector<float>>> centroids{{"expectations", {row.candidate, 0}}};
    if (row.generic)
        centroids.push_back({"genericQuestion", {*row.generic, 0}});
    const IntelligenceRouteClassifier classifier(loaded(smallModel(centroids)));
    EXPECT_EQ(classifier.classify("sales", IntelligenceRouteSurface::dataset, nullptr), row.expected);
}

// 0.2 over 0.15 leads by only 0.05 and stays generic, while 0.25 over 0.15 leads by 0.10 and wins.
// 0.14 over 0 leads by more than that, so it is the floor on the score itself that turns it down.
// Without a generic centroid the baseline counts as 0, and 0.2 is enough. A change to either
// threshold has to keep these four outcomes.
INSTANTIATE_TEST_SUITE_P(IntelligenceRouteClassifier, RouteThresholds,
    ::testing::Values(ScoreCase{"MarginTooSmall", 0.2f, 0.15f, IntelligenceTaskRoute::genericQuestion},
        ScoreCase{"MarginEnough", 0.25f, 0.15f, IntelligenceTaskRoute::expectations},
        ScoreCase{"BelowTheLowestScore", 0.14f, 0.0f, IntelligenceTaskRoute::genericQuestion},
        ScoreCase{"NoGenericCentroidIsZero", 0.2f, std::nullopt, IntelligenceTaskRoute::expectations}),
    [](const ::testing::TestParamInfo<ScoreCase>& row) { return std::string(row.param.label); });

TEST(IntelligenceRouteClassifier, ShortLongAndSurfacelessRequests)
{
    const IntelligenceRouteClassifier classifier(loaded(smallModel({{"expectations", {1, 0}}})));
    // Surrounding blanks do not count: one character is left, which is too short for any route.
    EXPECT_FALSE(classifier.classify("  s  ", IntelligenceRouteSurface::dataset, nullptr));
    // None of these fifteen words has a known piece, yet the answer is a route, whereas "zz" below
    // gets none. A request this long is settled as generic without needing an embedding.
    EXPECT_EQ(classifier.classify("a b c d e f g h i j k l m n ?", IntelligenceRouteSurface::dataset, nullptr),
        IntelligenceTaskRoute::genericQuestion);
    // "sales" matches the expectations centroid fully, so only the surface can make this generic.
    EXPECT_EQ(classifier.classify("sales", IntelligenceRouteSurface::unknown, nullptr), IntelligenceTaskRoute::genericQuestion);
    EXPECT_EQ(classifier.classify("sales", IntelligenceRouteSurface::chart, nullptr), IntelligenceTaskRoute::genericQuestion)
        << "no chart centroid";
    EXPECT_FALSE(classifier.classify("zz", IntelligenceRouteSurface::dataset, nullptr)) << "only the unknown row";
    // Two characters are enough; one letter with its accent written apart is one character.
    const IntelligenceRouteClassifier letters(loaded(writeRouteModel({"[UNK]", "e"}, 0, 3, 2, {1, 1}, {0, 0, 100, 0}, {})));
    // "e" is a known piece in this model, so when the next line gets no route, the length is the
    // reason and not a missing embedding.
    EXPECT_EQ(letters.classify("e e", IntelligenceRouteSurface::unknown, nullptr), IntelligenceTaskRoute::genericQuestion);
    EXPECT_FALSE(letters.classify(" e\u0301 ", IntelligenceRouteSurface::unknown, nullptr));

    // Passing true asks for the vectors even though no route weighs them. The terms are lowered,
    // and a plural also yields its singular: "sales" gives "sale".
    const IntelligenceRouteGrounding grounding = classifier.grounding({"Sales", "region", "sales", "Regions"}, true);
    EXPECT_TRUE(grounding.terms.count("sales") && grounding.terms.count("sale") && grounding.terms.count("region"));
    EXPECT_EQ(grounding.termVectors.size(), 1u) << "sales once; region has no known piece";
    // No route the classifier can choose weighs a grounding: no embedding is made for it.
    ASSERT_FALSE(IntelligenceRouteClassifier::groundingCounts());
    // Without the second argument the vectors are left out, but the terms must stay the same.
    const IntelligenceRouteGrounding unweighed = classifier.grounding({"Sales", "region", "sales", "Regions"});
    EXPECT_TRUE(unweighed.termVectors.empty());
    EXPECT_EQ(unweighed.terms, grounding.terms);
}

TEST(IntelligenceRouteClassifier, TheBuiltModelTellsTheRoutesApart)
{
    // Uses the model file made by the build instead of the four-piece one, so these requests test
    // the training examples together with the thresholds. New examples that shift the centroids
    // can change the outcomes here.
    const std::unique_ptr<IntelligenceRouteClassifier> classifier = IntelligenceRouteClassifier::fromFile(VORN_ROUTE_MODEL);
    ASSERT_TRUE(classifier);
    EXPECT_EQ(classifier->classify("the id must be unique", IntelligenceRouteSurface::dataset, nullptr),
        IntelligenceTaskRoute::expectations);
    EXPECT_EQ(classifier->classify("el precio debe ser positivo", IntelligenceRouteSurface::dataset, nullptr),
        IntelligenceTaskRoute::expectations);
    EXPECT_EQ(classifier->classify("make the bars red", IntelligenceRouteSurface::chart, nullptr), IntelligenceTaskRoute::chartChanges);
    EXPECT_EQ(classifier->classify("cambia el título del gráfico", IntelligenceRouteSurface::chart, nullptr),
        IntelligenceTaskRoute::chartChanges);
    EXPECT_EQ(classifier->classify("what does this column mean", IntelligenceRouteSurface::dataset, nullptr),
        IntelligenceTaskRoute::genericQuestion);
    // A file that cannot be read gives a null pointer, not an exception.
    EXPECT_FALSE(IntelligenceRouteClassifier::fromFile("/nonexistent/route-model.bin"));
}

TEST(IntelligenceRouteClassifier, TheShippedModelIsBuiltInAndLoadsOnce)
{
    std::string problem;
    const std::shared_ptr<const IntelligenceRouteClassifier> classifier = IntelligenceRouteClassifier::shared(&problem);
    ASSERT_TRUE(classifier) << problem;
    EXPECT_TRUE(problem.empty());
    // Compares the pointers: a second call must hand back the same object rather than load the
    // model again.
    EXPECT_EQ(IntelligenceRouteClassifier::shared(), classifier);
    // A route without its centroid cannot win on score, and the classifier would still load, so
    // each name is checked here.
    for (const char* route : {"lightningFilter", "chartChanges", "expectations", "genericQuestion"})
        EXPECT_TRUE(classifier->model().centroids.count(route)) << route;
    EXPECT_EQ(classifier->classify("make the bars red", IntelligenceRouteSurface::chart, nullptr), IntelligenceTaskRoute::chartChanges);
}

TEST(IntelligenceRouteClassifier, AModelThatIsNotOneIsRefusedWithItsReason)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The file is closed when the lambda returns, so its bytes are written out before a case reads
    // the path.
    const auto write = [&](const char* name, const QByteArray& bytes) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName().toStdString();
    };
    // Sparse: larger than a route model may be without writing the bytes.
    const std::string huge = write("huge.bin", "VTRM");
    // One byte over the limit. The file starts with the proper magic, so the refusal has to come
    // from the size.
    ASSERT_TRUE(QFile::resize(QString::fromStdString(huge), IntelligenceRouteClassifier::largestModelBytes + 1));
    const QByteArray model = QByteArray::fromStdString(smallModel());
    // Each reason is a fragment of the expected message, which leaves the rest of the wording free
    // to change.
    const struct {
        std::string path;
        std::string reason;
    } cases[] = {
        {folder.filePath(QStringLiteral("absent.bin")).toStdString(), "is missing"},
        {huge, "more than the"},
        {write("magic.bin", "vtrm" + model.mid(4)), "does not start as a route model"},
        {write("cut.bin", model.left(model.size() / 2)), "ends before its last field"},
    };
    for (const auto& entry : cases) {
        const IntelligenceRouteClassifier::Loaded loaded = IntelligenceRouteClassifier::load(entry.path);
        EXPECT_FALSE(loaded.classifier) << entry.path;
        EXPECT_NE(loaded.error.find(entry.reason), std::string::npos) << loaded.error;
        // The message must also name the path, so that whoever reads it knows which file was
        // refused.
        EXPECT_NE(loaded.error.find(entry.path), std::string::npos) << loaded.error;
    }
    // The same bytes, whole and unchanged, do load, so the refusals above come from what was done
    // to each file.
    EXPECT_TRUE(IntelligenceRouteClassifier::load(write("good.bin", model)).classifier);
}
