// The store's view of the document's advisories: the open list, one
// column's details, and their resolution through the advisory centre's own
// fixes or a description the assistant wrote (main thread).

#include "VornTrevani/IntelligenceTools/DocumentIntelligenceDataStore.h"

#include "MainThreadCall.h"

#include <VornTrevani/Dictionary/DocumentAdvisoryCenterManager.h>
#include <VornTrevani/Dictionary/FrameDictionaries.h>
#include <VornTrevani/Dictionary/FrameDictionary.h>
#include <VornTrevani/Document/DataFrame.h>
#include <VornTrevani/Document/Document.h>
#include <VornTrevani/Document/FrameState.h>

#include <VornCore/Foundation/UndoManager.h>

#include <QString>

namespace vorn {

namespace {

using Error = IntelligenceDataStoreError;

// Ties an advisory type to the key the model sees and sends back, and says whether
// resolveAdvisory() may apply a fix to it.
struct AdvisoryKind {
    AdvisoryType type;
    const char* key;
    bool resolvable;
};

// Positions matter: kindOf() falls back to index 4, the compute_error row, so rows inserted or
// moved ahead of it change that fallback.
constexpr AdvisoryKind advisoryKinds[] = {{AdvisoryType::warningTrailingCharacters, "trailing_characters", true},
    {AdvisoryType::warningPotentialNulls, "potential_nulls", true},
    {AdvisoryType::suggestionFloatToIntCastPotential, "cast_to_integer", true},
    {AdvisoryType::suggestionPotentialNumber, "cast_to_number", true}, {AdvisoryType::errorCompute, "compute_error", false},
    {AdvisoryType::errorFilter, "filter_error", false}, {AdvisoryType::errorCustomColumn, "custom_column_error", false},
    {AdvisoryType::optimizationMissingDescriptions, "missing_descriptions", true},
    {AdvisoryType::warningUnreadLines, "unread_lines", false}};

// A type without a row is reported as compute_error. That row is not resolvable, so
// resolveAdvisory() refuses such an advisory instead of trying a fix.
const AdvisoryKind& kindOf(AdvisoryType type)
{
    for (const AdvisoryKind& kind : advisoryKinds)
        if (kind.type == type)
            return kind;
    return advisoryKinds[4];
}

std::string flowName(const DataFrame& frame)
{
    return frame.flowDataFrame() ? frame.flowDataFrame()->name() : frame.name();
}

// Turns a missing manager into an exception, so callers can use the reference without a null test.
DocumentAdvisoryCenterManager& centre(Document& document)
{
    auto* manager = document.manager<DocumentAdvisoryCenterManager>();
    if (!manager)
        throw Error::documentUnavailable();
    return *manager;
}

// Returns copies, which lets resolveAdvisory() keep using an entry after the centre has changed
// its own list. The column name must match exactly.
std::vector<Advisory> columnAdvisories(Document& document, const DataFrame& frame, const std::string& column)
{
    std::vector<Advisory> found;
    for (const Advisory& advisory : centre(document).advisories())
        if (advisory.frameId() == frame.id() && advisory.columnName() == column)
            found.push_back(advisory);
    return found;
}

// Every value with its count, as far as both lists reach.
std::string affectedValues(const Advisory& advisory)
{
    // Stops at the shorter list so neither index runs out of range. Values "N/A" and null with
    // counts 12 and 3 give "N/A (12), NULL (3)"; a third value without a count is left out.
    const size_t pairs = std::min(advisory.values().size(), advisory.counts().size());
    std::string text;
    for (size_t i = 0; i < pairs; ++i) {
        const auto& value = advisory.values()[i];
        text += (i > 0 ? ", " : "") + (value ? value->toString() : std::string("NULL")) + " (" + std::to_string(advisory.counts()[i]) + ")";
    }
    return text;
}

} // namespace

IntelligenceTable DocumentIntelligenceDataStore::advisories(const std::optional<std::string>& dataset)
{
    // The document is tested inside the lambda, so the test and the reads that depend on it run
    // together on the main thread.
    return onMainThread([&] {
        if (!m_document)
            throw Error::documentUnavailable();
        // The name is resolved once and rows are compared by id, so two datasets with the same
        // name are not mixed up.
        std::optional<Uuid> only;
        if (dataset)
            only = resolveDataset(*dataset)->id();
        IntelligenceTable table;
        table.columnTitles = {"Dataset", "Column", "Type", "Title", "Resolvable"};
        for (const Advisory& advisory : centre(*m_document).advisories()) {
            if (only && advisory.frameId() != *only)
                continue;
            const AdvisoryKind& kind = kindOf(advisory.type());
            table.rows.push_back({advisory.frameName(), advisory.columnName(), kind.key, advisory.title(), kind.resolvable ? "yes" : "no"});
        }
        if (table.rows.empty())
            table.caption = "No open advisories.";
        table.totalRowCount = static_cast<int64_t>(table.rows.size());
        return table;
    });
}

IntelligenceTable DocumentIntelligenceDataStore::advisoryDetails(const std::string& dataset, const std::string& column)
{
    return onMainThread([&] {
        if (!m_document)
            throw Error::documentUnavailable();
        const auto frame = resolveDataset(dataset);
        const auto found = columnAdvisories(*m_document, *frame, column);
        // A column without advisories is an error here, whereas advisories() answers an empty
        // result with a caption.
        if (found.empty())
            throw Error::advisoryNotFound(column, "any", {});
        IntelligenceTable table;
        table.caption = "Advisories on \"" + column + "\" in " + flowName(*frame);
        table.columnTitles = {"Type", "Detail", "Fix", "Affected values"};
        for (const Advisory& advisory : found) {
            const AdvisoryKind& kind = kindOf(advisory.type());
            // The advisory's own solution comes first. A missing description has a fixed text as
            // fallback because its fix is input from the caller; other types show "None".
            const std::string fix = advisory.solution().value_or(
                advisory.type() == AdvisoryType::optimizationMissingDescriptions ? "Provide a description" : "None");
            table.rows.push_back({kind.key, advisory.description(), fix, affectedValues(advisory)});
        }
        table.totalRowCount = static_cast<int64_t>(table.rows.size());
        return table;
    });
}

std::string DocumentIntelligenceDataStore::resolveAdvisory(const std::string& typeKey, const std::string& column,
    const std::string& dataset, const std::optional<std::string>& description)
{
    return onMainThread([&]() -> std::string {
        if (!m_document)
            throw Error::documentUnavailable();
        const auto frame = resolveDataset(dataset);
        const auto open = columnAdvisories(*m_document, *frame, column);
        // Compares the key's characters, not pointers, since typeKey is a std::string. The first
        // match is taken if a column has several advisories of one type.
        const auto found = std::find_if(open.begin(), open.end(), [&](const Advisory& advisory) { return kindOf(advisory.type()).key == typeKey; });

        // Shared by two paths below: a missing-description advisory that is open, and a
        // description for a column that has none.
        const auto describe = [&]() -> std::string {
            // Trimming serves only the blank test; the text is stored as received, with any outer
            // blanks.
            if (!description || QString::fromStdString(*description).trimmed().isEmpty())
                throw Error::missingAdvisoryDescription();
            std::vector<std::string> names;
            // A frame without a schema leaves the list empty, so the check below rejects the
            // column rather than storing a description that no column owns.
            if (const auto schema = frame->state()->schema)
                for (const SchemaItem& item : schema->columns)
                    names.push_back(item.name);
            if (std::find(names.begin(), names.end(), column) == names.end())
                throw Error::columnNotFound(column, names);
            // Has to be read before the new text is written, or undo would restore the new text.
            // The entry is copied because the closure outlives this dictionary.
            const auto dictionary = readFrameDictionary(*frame);
            std::optional<DescriptionEntry> previous;
            if (dictionary)
                if (const DescriptionEntry* entry = dictionary->entry(column))
                    previous = *entry;
            setFrameDescription(*frame, DescriptionEntryType::column(column), *description, DescriptionSource::llm);
            // The undo step can outlive both frame and document, so it holds neither strongly and
            // checks each before use.
            std::weak_ptr<DataFrame> weak = frame;
            Document* document = m_document;
            document->undoManager().registerUndo(frame.get(), [weak, previous, column, document = QPointer<Document>(document)] {
                const auto target = weak.lock();
                if (!target)
                    return;
                // With no earlier entry, undo writes an empty optional, which takes the text away
                // again. An entry without a recorded source comes back as a user one.
                setFrameDescription(*target, DescriptionEntryType::column(column),
                    previous ? previous->description : std::nullopt, previous ? previous->source.value_or(DescriptionSource::user) : DescriptionSource::user);
                // Undo changes the description behind the centre's back, so its advisory is
                // refreshed here just as after the first write.
                if (document)
                    if (auto* advisories = document->manager<DocumentAdvisoryCenterManager>())
                        advisories->refreshDescriptionAdvisory(*target);
            });
            centre(*m_document).refreshDescriptionAdvisory(*frame);
            return "Described \"" + column + "\" in " + flowName(*frame) + ".";
        };

        // A description may be given without an open advisory. For other keys the error lists
        // those open on the column, so the model can retry with a valid one.
        if (found == open.end()) {
            if (typeKey == "missing_descriptions")
                return describe();
            std::vector<std::string> keys;
            for (const Advisory& advisory : open)
                keys.emplace_back(kindOf(advisory.type()).key);
            throw Error::advisoryNotFound(column, typeKey, keys);
        }
        const AdvisoryKind& kind = kindOf(found->type());
        // Handled before the general fix because it needs text from the caller, which
        // resolveAdvisories() is not given.
        if (found->type() == AdvisoryType::optimizationMissingDescriptions)
            return describe();
        // Refused before noteEdit(), so a rejected request is not noted as an edit.
        if (!kind.resolvable)
            throw Error::unresolvableAdvisory(typeKey);
        noteEdit(*frame);
        centre(*m_document).resolveAdvisories({*found});
        // found points into the local copies, so it is still valid after the centre has resolved
        // the advisory.
        return "Resolved " + typeKey + " on \"" + column + "\" in " + flowName(*frame) + ": " + found->solution().value_or(found->title()) + ".";
    });
}

} // namespace vorn
