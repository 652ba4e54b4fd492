/*
 * Turns an advisory into the rows and texts its detail sheets show: values with counts, left-out
 * lines, error details, a fix title and missing descriptions. These functions only read; each
 * hands back plain rows, which stay empty when the advisory has nothing of that kind. Opening a
 * frame's dictionary is the one action here: it opens a tab in the document and passes
 * DictionaryPage the column to reveal, before or after the opening depending on whether a page is
 * already there.
 */
#include "VornTrevani/Dictionary/AdvisorySheets.h"

#include "VornTrevani/Dictionary/DictionaryPage.h"
#include "VornTrevani/Dictionary/FrameDictionaries.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/FrameState.h"
#include "VornTrevani/Tabs/DocumentTabBarAdapter.h"
#include "VornTrevani/Tabs/DocumentTabBarItem.h"
#include "VornTrevani/Tabs/DocumentTabBarManager.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>
#include <map>

namespace vorn {

std::vector<AdvisoryValueRow> advisoryValueRows(const Advisory& advisory)
{
    std::vector<AdvisoryValueRow> rows;
    // Left-out lines are listed by their own rows, not as values.
    if (advisory.type() == AdvisoryType::warningUnreadLines)
        return rows;
    // Values and counts are parallel lists, so the shorter one bounds the loop: 3 values with 2
    // counts give 2 rows and no read past the end.
    const size_t count = std::min(advisory.values().size(), advisory.counts().size());
    for (size_t i = 0; i < count; ++i) {
        const OptionalDatabaseValue& value = advisory.values()[i];
        rows.push_back({value ? QString::fromStdString(value->toString()) : QStringLiteral("NULL"), advisory.counts()[i]});
    }
    return rows;
}

std::vector<AdvisoryUnreadLine> advisoryUnreadLineRows(const Advisory& advisory)
{
    std::vector<AdvisoryUnreadLine> rows;
    for (const UnreadLines& file : advisory.unreadLines()) {
        const QString name = QFileInfo(QString::fromStdString(file.path)).fileName();
        for (const int64_t line : file.firstLines)
            rows.push_back({name, line});
    }
    return rows;
}

// Counts the left-out lines that the rows above do not list: a file with a count of 120 and 100
// entries in firstLines adds 20. A count below the listed number adds 0, so it cannot lower the
// sum of the other files.
int64_t advisoryUnlistedLineCount(const Advisory& advisory)
{
    int64_t unlisted = 0;
    for (const UnreadLines& file : advisory.unreadLines())
        unlisted += std::max<int64_t>(0, file.count - int64_t(file.firstLines.size()));
    return unlisted;
}

std::vector<AdvisoryErrorLine> advisoryErrorLines(const Advisory& advisory)
{
    const std::optional<VornError>& error = advisory.error();
    // An error with an empty code gives no rows at all, not even its domain.
    if (!advisory.isError() || !error || error->errorCode().empty())
        return {};
    std::vector<AdvisoryErrorLine> lines{
        {QCoreApplication::translate("vorn::AdvisorySheet", "Domain"), QString::fromStdString(error->domain())},
        {QCoreApplication::translate("vorn::AdvisorySheet", "Code"), QString::fromStdString(error->errorCode())},
    };
    // Copied into an ordered map so that the detail rows come sorted by key, whatever order
    // userInfo iterates in.
    const std::map<std::string, std::string> details(error->userInfo().begin(), error->userInfo().end());
    for (const auto& [key, value] : details)
        lines.push_back({QString::fromStdString(key), QString::fromStdString(value)});
    return lines;
}

std::optional<QString> advisoryFixTitle(const Advisory& advisory)
{
    // Only a fix the advisory centre applies gets a button: an error's
    // suggested action (locate the file, reconnect) is taken from its frame.
    switch (advisory.type()) {
    case AdvisoryType::warningTrailingCharacters:
    case AdvisoryType::warningPotentialNulls:
    case AdvisoryType::suggestionPotentialNumber:
        if (const std::optional<std::string> solution = advisory.solution())
            return QString::fromStdString(*solution);
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

std::vector<MissingDescriptionRow> missingDescriptionRows(const Document& document, const Advisory& advisory)
{
    // The cast gives null both when the document hands back no item and when the item is not a
    // DataFrame; either way there are no rows.
    const auto frame = std::dynamic_pointer_cast<DataFrame>(document.item(advisory.frameId()));
    if (!frame)
        return {};
    const MissingDescriptions missing = missingDescriptions(*frame);
    std::vector<MissingDescriptionRow> rows;
    if (missing.frameMissing)
        rows.push_back({QStringLiteral("frame"), QCoreApplication::translate("vorn::MissingDescriptionsSheet", "Dataset description"), {}});
    const std::shared_ptr<const Schema>& schema = frame->state()->schema;
    for (const std::string& column : missing.columns) {
        QString type;
        // The type is only extra information: without a schema, or with a column the schema does
        // not name, the row is still listed with an empty type.
        if (schema) {
            const auto found = std::find_if(schema->columns.begin(), schema->columns.end(),
                [&](const SchemaItem& item) { return item.name == column; });
            if (found != schema->columns.end())
                type = QString::fromStdString(typeDisplayName(found->type, found->originalTypeName));
        }
        // The prefix keeps the ids apart: a column called "frame" gets "column-frame" and does not
        // clash with the dataset's own "frame" row.
        rows.push_back({QStringLiteral("column-") + QString::fromStdString(column), QString::fromStdString(column), type});
    }
    return rows;
}

void openFrameDictionary(Document& document, const Uuid& frameId, const std::string& column)
{
    const auto frame = std::dynamic_pointer_cast<DataFrame>(document.item(frameId));
    if (!frame)
        return;
    // Asked before the tab opens: a page built as it opens finds it waiting.
    const bool built = DictionaryPage::openPage(frameId) != nullptr;
    if (!built)
        DictionaryPage::revealColumn(frameId, column);
    const DocumentTabBarItemPtr tab = DocumentTabBarItem::dictionary(*frame);
    DocumentTabBarManager* tabs = tabBarManager(document);
    if (tabs)
        tabs->openTab(tab, false);
    // A page that existed before is told only now, after its tab has been asked to open.
    if (built)
        DictionaryPage::revealColumn(frameId, column);
    else if (!tabs || !tabs->isOpen(tab))
        // No tab opened (no tabs, no page in this window): nothing is to be
        // built, so no column waits for a page a later opening would build.
        DictionaryPage::revealColumn(frameId, {});
}

} // namespace vorn
