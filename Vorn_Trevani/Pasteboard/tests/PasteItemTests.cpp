/*
 * Checks both kinds of paste item through one recorder: recordInto() makes a completion that
 * writes its arguments and a call count into a Loaded, which the test then inspects. The first
 * test builds its items from QMimeData, the second from a loader that answers on another thread.
 * Neither needs to wait for a result, because in both cases the completion has run by the time
 * loadData returns.
 */
#include "VornTrevani/Pasteboard/PasteItem.h"
#include "VornTrevani/TestSupport/TestSupport.h"

#include <QMimeData>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>

namespace vorn {
namespace {

struct Loaded {
    // Tells a completion that ran once from one that never ran or ran twice, which the two
    // optionals alone can't show.
    int calls = 0;
    std::optional<QByteArray> data;
    std::optional<PasteError> error;
};

PasteItem::Completion recordInto(Loaded& loaded)
{
    // The capture is by reference, so the Loaded must outlive the completion's last call.
    return [&loaded](std::optional<QByteArray> data, std::optional<PasteError> error) {
        ++loaded.calls;
        loaded.data = std::move(data);
        loaded.error = std::move(error);
    };
}

TEST(PasteboardItem, AnswersForItsOwnTypesAndLoadsThemAtOnce)
{
    QMimeData mime;
    mime.setHtml(QStringLiteral("<table><tr><td>x</td></tr></table>"));
    const auto item = PasteboardItem::fromMimeData(mime);
    EXPECT_TRUE(item->hasType(PasteTypes::html()));
    EXPECT_FALSE(item->hasType(PasteTypes::plainText())) << "only what the copy offered";
    EXPECT_FALSE(item->hasType(QStringLiteral("public.HTML"))) << "exact identifiers";

    Loaded html;
    item->loadData(PasteTypes::html(), recordInto(html));
    EXPECT_EQ(html.calls, 1) << "before loadData returns";
    EXPECT_EQ(html.data, QByteArray("<table><tr><td>x</td></tr></table>"));
    EXPECT_FALSE(html.error);

    Loaded missing;
    item->loadData(PasteTypes::plainText(), recordInto(missing));
    EXPECT_EQ(missing.calls, 1);
    EXPECT_FALSE(missing.data);
    EXPECT_EQ(missing.error, (PasteError{QStringLiteral("com.example.error"), -1, QStringLiteral("Unable to load data")}));

    QMimeData text;
    text.setText(QStringLiteral("Alpha\nBeta"));
    text.setData(QStringLiteral("application/x-other"), "raw");
    const auto plain = PasteboardItem::fromMimeData(text);
    // Types come back in the map's key order, not the order they were set: "application/x-other"
    // sorts before plain text although setText() ran first.
    EXPECT_EQ(plain->types(), (QStringList{QStringLiteral("application/x-other"), PasteTypes::plainText()}));
    Loaded read;
    plain->loadData(PasteTypes::plainText(), recordInto(read));
    EXPECT_EQ(read.data, QByteArray("Alpha\nBeta"));
}

TEST(ItemProviderPasteItem, AFileUrlGivesItsBytesRawDataItselfAndAnythingElseNothing)
{
    QTemporaryDir folder;
    const QString path = test::writeTestFile(folder, QStringLiteral("names.txt"), QByteArray("from a file"));
    const auto provider = [](ItemProviderPasteItem::Loaded value, std::optional<PasteError> error = std::nullopt) {
        // The join() ends the thread before the loader returns, so the load helper below can read
        // its local Loaded without a lock, and that local is still alive when the thread writes to
        // it.
        return ItemProviderPasteItem({PasteTypes::plainText()},
            [value, error](const QString&, const std::function<void(ItemProviderPasteItem::Loaded, std::optional<PasteError>)>& done) {
                // As a provider does: on a thread of its own.
                std::thread([done, value, error] { done(value, error); }).join();
            });
    };
    const auto load = [](const ItemProviderPasteItem& item) {
        Loaded loaded;
        item.loadData(PasteTypes::plainText(), recordInto(loaded));
        EXPECT_EQ(loaded.calls, 1);
        return loaded;
    };

    EXPECT_TRUE(provider(QByteArray()).hasType(PasteTypes::plainText()));
    EXPECT_FALSE(provider(QByteArray()).hasType(PasteTypes::html()));
    EXPECT_EQ(load(provider(QUrl::fromLocalFile(path))).data, QByteArray("from a file"));
    EXPECT_EQ(load(provider(QByteArray("raw"))).data, QByteArray("raw"));
    EXPECT_FALSE(load(provider(QStringLiteral("a string object"))).data);
    // Nothing was written at this path, so open() fails, and the item, holding a URL and not
    // bytes, ends at the empty answer.
    EXPECT_FALSE(load(provider(QUrl::fromLocalFile(folder.filePath(QStringLiteral("gone.txt"))))).data)
        << "an unreadable file gives nothing";
    const PasteError failure{QStringLiteral("provider"), 3, QStringLiteral("refused")};
    const Loaded refused = load(provider(std::monostate(), failure));
    EXPECT_FALSE(refused.data);
    EXPECT_EQ(refused.error, failure) << "the provider's own error is handed on";
}

} // namespace
} // namespace vorn
