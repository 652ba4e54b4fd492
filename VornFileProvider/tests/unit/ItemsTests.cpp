// Identifiers and items: what each kind of item reports, how versions
// change, the JSON form of the item type and the percent-encoding of keys.

#include "VornFileProvider/Items.h"

#include <gtest/gtest.h>

using namespace vorn::fp;

namespace {

// With no size given, the object carries none, which lets a test tell an unknown size from a size
// of 0. The type is left as S3Object sets it; a test that wants a folder changes it afterwards.
S3Object fileObject(std::string name, std::optional<std::string> eTag, std::optional<int64_t> size = std::nullopt)
{
    S3Object object;
    object.bucket = "b";
    // The key has to be built before the next line moves name away, otherwise the file name could
    // be missing from it. The name "a.csv" gives the key "data/a.csv".
    object.key = "data/" + name;
    object.name = std::move(name);
    object.eTag = std::move(eTag);
    object.size = size;
    return object;
}

TEST(Items, TheThreeContainersOfThePlatformHangUnderTheWorkingSet)
{
    // The working set is in this loop too, so it has to report itself as its own parent.
    for (const Item& item : {Item::root(), Item::trash(), Item::workingSet()}) {
        EXPECT_EQ(item.parentItemIdentifier(), identifiers::workingSet);
        EXPECT_EQ(item.capabilities(), 1);
        EXPECT_EQ(item.contentType(), folderContentType);
        EXPECT_EQ(item.itemVersion(), (ItemVersion{"v1", "meta1"}));
    }
    EXPECT_EQ(Item::root().filename(), "Vorn Trevani - S3");
    EXPECT_EQ(Item::trash().filename(), "Trash");
    EXPECT_EQ(Item::workingSet().filename(), "Vorn Trevani - S3 - Working Set");
    EXPECT_TRUE(isPlatformIdentifier(identifiers::root));
    EXPECT_TRUE(isPlatformIdentifier("NSFileProviderSomethingElse"));
    // The platform's prefix counts at the start of an identifier. A bucket that is itself called
    // "NSFileProvider" becomes "BUCKET-NSFileProvider" and so stays an ordinary bucket.
    EXPECT_FALSE(isPlatformIdentifier("BUCKET-NSFileProvider"));
}

TEST(Items, ABucketIsAWritableFolderUnderTheRootNamedAfterItself)
{
    Bucket bucket;
    bucket.name = "my-bucket";
    bucket.region = AWSRegion::euWest1;
    const Item item = Item::forBucket(bucket);
    EXPECT_EQ(item.itemIdentifier(), "BUCKET-my-bucket");
    EXPECT_EQ(item.parentItemIdentifier(), identifiers::root);
    EXPECT_EQ(item.filename(), "my-bucket");
    EXPECT_EQ(item.capabilities(), 3);
    EXPECT_EQ(item.itemVersion(), (ItemVersion{"v1", "meta1"}));
    EXPECT_EQ(item.description(), "BucketItem(name: my-bucket, bucket: Bucket(name: my-bucket, region: euWest1))");
}

TEST(Items, AFileReportsItsETagAsContentAndItsNameAndParentAsMetadata)
{
    const Item file = Item::forObject(fileObject("a.csv", "\"E\"", std::nullopt), "ID", "P");
    // The ETag keeps its quotes as part of the content version. The metadata version joins name
    // and parent with a hyphen, here "a.csv" and "P".
    EXPECT_EQ(file.itemVersion(), (ItemVersion{"\"E\"", "a.csv-P"}));
    EXPECT_EQ(file.capabilities(), 47);
    EXPECT_EQ(file.contentType(), plainTextContentType);
    // A file whose size is unknown reports 0, whereas a folder reports no size at all.
    EXPECT_EQ(file.documentSize(), std::optional<int64_t>(0));
    EXPECT_FALSE(file.isDownloaded());
    // Without an ETag the content version is empty; it doesn't fall back to the "v1" that
    // containers and buckets use.
    EXPECT_EQ(Item::forObject(fileObject("a.csv", std::nullopt), "ID", "P").itemVersion().content, "");

    // The object is copied out, changed and set back. Its key stays "data/a.csv", so the new
    // metadata version has to come from the name.
    Item renamed = file;
    S3Object object = renamed.object();
    object.name = "b.csv";
    renamed.setObject(object);
    EXPECT_EQ(renamed.itemVersion().content, file.itemVersion().content);
    EXPECT_NE(renamed.itemVersion().metadata, file.itemVersion().metadata);
    // Starts again from the unrenamed file, which is why the expected metadata still begins with
    // "a.csv".
    Item moved = file;
    moved.setParentItemIdentifier("Q");
    EXPECT_EQ(moved.itemVersion().content, file.itemVersion().content);
    EXPECT_EQ(moved.itemVersion().metadata, "a.csv-Q");
}

TEST(Items, AFolderObjectCannotBeRenamedInPlaceAndReportsNoSize)
{
    S3Object folder = fileObject("x", std::nullopt);
    folder.type = S3ObjectType::folder;
    folder.key = "data/x/";
    const Item item = Item::forObject(folder, "F", "P");
    // This is a file's 47 without the bit of value 8: 47 - 8 = 39.
    EXPECT_EQ(item.capabilities(), 39);
    EXPECT_EQ(item.contentType(), folderContentType);
    EXPECT_EQ(item.documentSize(), std::nullopt);
    EXPECT_TRUE(item.isContainer());
}

TEST(Items, NewIdentifiersAreUpperCaseUuids)
{
    const ItemIdentifier identifier = newItemIdentifier();
    // A UUID's text is 32 hexadecimal digits and 4 hyphens.
    EXPECT_EQ(identifier.size(), 36u);
    EXPECT_EQ(identifier, QString::fromStdString(identifier).toUpper().toStdString());
    EXPECT_NE(identifier, newItemIdentifier());
}

struct TypeCase {
    const char* json;
    // No value means that decoding has to throw.
    std::optional<ItemType> decoded;
};

class ItemTypeJson : public ::testing::TestWithParam<TypeCase> {};

TEST_P(ItemTypeJson, DecodesExactlyOneCaseMember)
{
    const TypeCase& sample = GetParam();
    const nlohmann::json json = nlohmann::json::parse(sample.json);
    if (sample.decoded) {
        EXPECT_EQ(itemTypeFromJson(json), *sample.decoded);
    } else {
        EXPECT_THROW((void)itemTypeFromJson(json), ItemTypeDecodingError);
    }
}

// The count covers known case names: "other" is ignored beside "s3", while none or two known names
// are refused. The value under the name must be an object, so 1 fails, as does an array in place
// of the outer object.
INSTANTIATE_TEST_SUITE_P(Cases, ItemTypeJson,
    ::testing::Values(TypeCase{R"({"bucket":{}})", ItemType::bucket}, TypeCase{R"({"s3":{},"other":1})", ItemType::s3},
        TypeCase{R"({})", std::nullopt}, TypeCase{R"({"root":{},"trash":{}})", std::nullopt},
        TypeCase{R"({"root":1})", std::nullopt}, TypeCase{R"([1])", std::nullopt}));

TEST(ItemTypeJsonForm, EncodesTheCaseWithAnEmptyObjectAndTheWrongCountSaysSo)
{
    EXPECT_EQ(toJson(ItemType::workingSet).dump(), R"({"workingSet":{}})");
    // EXPECT_THROW would check the type alone; catching the error here lets its text be compared
    // as well.
    try {
        (void)itemTypeFromJson(nlohmann::json::object());
        FAIL();
    } catch (const ItemTypeDecodingError& error) {
        EXPECT_STREQ(error.what(), "Invalid number of keys found, expected one.");
    }
}

TEST(Items, KeysArePercentEncodedKeepingTheUnreservedCharactersAndTheSlash)
{
    EXPECT_EQ(percentEncodedS3Path("AZaz09-_.~/"), "AZaz09-_.~/");
    // A space becomes %20 rather than a plus sign, and a real plus sign is encoded, so the two
    // can't be confused.
    EXPECT_EQ(percentEncodedS3Path("my file+1.csv"), "my%20file%2B1.csv");
    // Encoding works on the bytes of the UTF-8 text, so one character of two bytes gives two
    // escapes. The slash stays, as it separates the segments of the key.
    EXPECT_EQ(percentEncodedS3Path("dir/\xC3\xA4.txt"), "dir/%C3%A4.txt");
    EXPECT_EQ(percentEncodedS3Path("\xC3\xA9"), "%C3%A9");
}

} // namespace
