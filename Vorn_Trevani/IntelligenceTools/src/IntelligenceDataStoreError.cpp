/*
 * Builds data store errors and turns them into text. A factory sets the kind and stores its
 * details in shared slots: m_texts for names and messages, m_list for alternatives or reasons,
 * m_datasets for candidates, and the two step numbers. message() then says what went wrong and
 * recoveryHint() what to try next, both choosing by kind and reading the slots back by position. A
 * factory and its cases in those two switches therefore have to agree on which slot holds what.
 */
#include "VornTrevani/IntelligenceTools/IntelligenceDataStore.h"

namespace vorn {

namespace {

// Quotes already inside the text are kept as they are.
std::string quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

// Puts the separator between items and not at the ends: a, b, c with ", " gives "a, b, c". An
// empty list gives an empty string.
std::string joined(const std::vector<std::string>& items, const std::string& separator)
{
    std::string text;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            text += separator;
        text += items[i];
    }
    return text;
}

// The wording of each entry comes from the summary's listed().
std::string listedDatasets(const std::vector<IntelligenceDatasetSummary>& datasets)
{
    std::vector<std::string> items;
    for (const IntelligenceDatasetSummary& dataset : datasets)
        items.push_back(dataset.listed());
    return joined(items, ", ");
}

} // namespace

// The available datasets are used by the hint, not the message. An empty list is allowed and
// selects a different hint.
IntelligenceDataStoreError IntelligenceDataStoreError::datasetNotFound(std::string id, std::vector<IntelligenceDatasetSummary> available)
{
    IntelligenceDataStoreError error(Kind::datasetNotFound);
    error.m_texts = {std::move(id)};
    error.m_datasets = std::move(available);
    return error;
}

IntelligenceDataStoreError IntelligenceDataStoreError::schemaUnavailable(std::string datasetName)
{
    IntelligenceDataStoreError error(Kind::schemaUnavailable);
    error.m_texts = {std::move(datasetName)};
    return error;
}

// Keeps the wrong name for the message and the existing column names for the hint, which quotes
// each of them.
IntelligenceDataStoreError IntelligenceDataStoreError::columnNotFound(std::string name, std::vector<std::string> available)
{
    IntelligenceDataStoreError error(Kind::columnNotFound);
    error.m_texts = {std::move(name)};
    error.m_list = std::move(available);
    return error;
}

// The candidates are the datasets sharing the name. The hint tells the caller to use an ID, so it
// depends on listed() showing one.
IntelligenceDataStoreError IntelligenceDataStoreError::ambiguousDataset(std::string name, std::vector<IntelligenceDatasetSummary> candidates)
{
    IntelligenceDataStoreError error(Kind::ambiguousDataset);
    error.m_texts = {std::move(name)};
    error.m_datasets = std::move(candidates);
    return error;
}

// Slot 0 is the column and slot 1 the advisory type, while message() prints them the other way
// round. The list holds the types still open on that column and may be empty.
IntelligenceDataStoreError IntelligenceDataStoreError::advisoryNotFound(std::string column, std::string typeKey, std::vector<std::string> available)
{
    IntelligenceDataStoreError error(Kind::advisoryNotFound);
    error.m_texts = {std::move(column), std::move(typeKey)};
    error.m_list = std::move(available);
    return error;
}

IntelligenceDataStoreError IntelligenceDataStoreError::unresolvableAdvisory(std::string typeKey)
{
    IntelligenceDataStoreError error(Kind::unresolvableAdvisory);
    error.m_texts = {std::move(typeKey)};
    return error;
}

// Uses the number fields in place of text. For step 7 with a maximum of 4, the message says step 7
// doesn't exist and the hint gives 0 through 4 as the valid range.
IntelligenceDataStoreError IntelligenceDataStoreError::stepOutOfRange(int64_t step, int64_t maxStep)
{
    IntelligenceDataStoreError error(Kind::stepOutOfRange);
    error.m_step = step;
    error.m_maxStep = maxStep;
    return error;
}

IntelligenceDataStoreError IntelligenceDataStoreError::duplicateColumn(std::string name)
{
    IntelligenceDataStoreError error(Kind::duplicateColumn);
    error.m_texts = {std::move(name)};
    return error;
}

IntelligenceDataStoreError IntelligenceDataStoreError::invalidColumnType(std::string type)
{
    IntelligenceDataStoreError error(Kind::invalidColumnType);
    error.m_texts = {std::move(type)};
    return error;
}

IntelligenceDataStoreError IntelligenceDataStoreError::unknownTransformOperation(std::string operation)
{
    IntelligenceDataStoreError error(Kind::unknownTransformOperation);
    error.m_texts = {std::move(operation)};
    return error;
}

// Slot 0 is the operation and slot 1 the argument it lacks; message() quotes just the argument.
IntelligenceDataStoreError IntelligenceDataStoreError::missingTransformArgument(std::string operation, std::string field)
{
    IntelligenceDataStoreError error(Kind::missingTransformArgument);
    error.m_texts = {std::move(operation), std::move(field)};
    return error;
}

// The text becomes the whole message, so it should arrive as a complete sentence.
IntelligenceDataStoreError IntelligenceDataStoreError::invalidTransformArguments(std::string message)
{
    IntelligenceDataStoreError error(Kind::invalidTransformArguments);
    error.m_texts = {std::move(message)};
    return error;
}

// The slots hold value, column and expected type in that order; message() reads them as 0, 2, 1.
IntelligenceDataStoreError IntelligenceDataStoreError::invalidTransformValue(std::string value, std::string column, std::string expectedType)
{
    IntelligenceDataStoreError error(Kind::invalidTransformValue);
    error.m_texts = {std::move(value), std::move(column), std::move(expectedType)};
    return error;
}

IntelligenceDataStoreError IntelligenceDataStoreError::invalidColumnName(std::string name)
{
    IntelligenceDataStoreError error(Kind::invalidColumnName);
    error.m_texts = {std::move(name)};
    return error;
}

// Each impact describes a later step that the deletion would break. They are joined with
// semicolons and closed with a period, so they read best without punctuation of their own.
IntelligenceDataStoreError IntelligenceDataStoreError::transformDeletionBlocked(int64_t step, std::vector<std::string> impacts)
{
    IntelligenceDataStoreError error(Kind::transformDeletionBlocked);
    error.m_step = step;
    error.m_list = std::move(impacts);
    return error;
}

IntelligenceDataStoreError IntelligenceDataStoreError::invalidPattern(std::string pattern)
{
    IntelligenceDataStoreError error(Kind::invalidPattern);
    error.m_texts = {std::move(pattern)};
    return error;
}

IntelligenceDataStoreError IntelligenceDataStoreError::queryFailed(std::string message)
{
    IntelligenceDataStoreError error(Kind::queryFailed);
    error.m_texts = {std::move(message)};
    return error;
}

// Takes several messages at once. They are joined by single spaces with no period added, so each
// should bring its own punctuation.
IntelligenceDataStoreError IntelligenceDataStoreError::invalidQuery(std::vector<std::string> messages)
{
    IntelligenceDataStoreError error(Kind::invalidQuery);
    error.m_list = std::move(messages);
    return error;
}

std::string IntelligenceDataStoreError::message() const
{
    // at() throws std::out_of_range if a factory filled fewer slots than its message reads, where
    // plain indexing would be undefined behaviour.
    const auto text = [&](size_t i) -> const std::string& { return m_texts.at(i); };
    switch (m_kind) {
    case Kind::datasetNotFound:
        return "No dataset with ID " + quoted(text(0)) + ".";
    case Kind::schemaUnavailable:
        return "The schema for " + quoted(text(0)) + " isn't loaded yet.";
    case Kind::columnNotFound:
        return "No column named " + quoted(text(0)) + ".";
    case Kind::ambiguousDataset:
        return "More than one dataset is named " + quoted(text(0)) + ".";
    // For column age and type missing_descriptions this reads: No "missing_descriptions" advisory
    // on column "age".
    case Kind::advisoryNotFound:
        return "No " + quoted(text(1)) + " advisory on column " + quoted(text(0)) + ".";
    case Kind::unresolvableAdvisory:
        return "Advisories of type " + quoted(text(0)) + " cannot be resolved by a tool.";
    case Kind::stepOutOfRange:
        return "History step " + std::to_string(m_step) + " doesn't exist.";
    case Kind::duplicateColumn:
        return "A column named " + quoted(text(0)) + " already exists.";
    case Kind::invalidColumnType:
        return quoted(text(0)) + " is not a castable column type.";
    case Kind::unknownTransformOperation:
        return quoted(text(0)) + " is not a transform operation.";
    case Kind::missingTransformArgument:
        return "The " + text(0) + " operation needs the " + quoted(text(1)) + " argument.";
    case Kind::invalidTransformArguments:
        return text(0);
    // For value abc, column age and type integer this reads: "abc" doesn't parse as integer, the
    // type of column "age".
    case Kind::invalidTransformValue:
        return quoted(text(0)) + " doesn't parse as " + text(2) + ", the type of column " + quoted(text(1)) + ".";
    case Kind::invalidColumnName:
        return quoted(text(0)) + " is not a valid column name.";
    // With step 2 and impacts a and b, the text ends in "depend on it: a; b."
    case Kind::transformDeletionBlocked:
        return "Deleting step " + std::to_string(m_step) + " would break later steps that depend on it: " + joined(m_list, "; ") + ".";
    case Kind::invalidPattern:
        return "The pattern " + quoted(text(0)) + " is not a valid regular expression.";
    case Kind::queryFailed:
        return "The query failed: " + text(0);
    case Kind::invalidQuery:
        return "The query is not valid VornSQL: " + joined(m_list, " ");
    // This kind and the two after it have fixed wording and read no slot, so they need nothing
    // beyond the kind itself.
    case Kind::documentUnavailable:
        return "The document is no longer open.";
    case Kind::missingAdvisoryDescription:
        return "Resolving a missing_descriptions advisory needs the description text.";
    case Kind::missingFrameReference:
        return "The query doesn't reference any dataset.";
    }
    // Each case returns, so this is reached just for a kind without a case. A new kind needs a
    // case here and in recoveryHint().
    return {};
}

// Returns nullopt where there is no advice to give. Several hints name other tools or arguments in
// plain text, so renaming one of those means changing the wording here as well.
std::optional<std::string> IntelligenceDataStoreError::recoveryHint() const
{
    switch (m_kind) {
    case Kind::datasetNotFound:
        // Without this test the hint would announce a list and then show nothing.
        if (m_datasets.empty())
            return "There are no datasets in this document.";
        return "Available datasets: " + listedDatasets(m_datasets) + ".";
    // Neither state can be cured by changing the call's arguments, so no hint is given.
    case Kind::schemaUnavailable:
    case Kind::documentUnavailable:
        return std::nullopt;
    case Kind::columnNotFound: {
        std::vector<std::string> names;
        for (const std::string& name : m_list)
            names.push_back(quoted(name));
        return "Available columns: " + joined(names, ", ") + ".";
    }
    case Kind::ambiguousDataset:
        return "Use the ID instead: " + listedDatasets(m_datasets) + ".";
    case Kind::advisoryNotFound:
        // An empty list means no advisory is open on the column, so the hint points to the tool
        // that lists them instead.
        if (m_list.empty())
            return "That column has no open advisories. Call get_advisories for the current list.";
        return "Open advisory types on that column: " + joined(m_list, ", ") + ".";
    case Kind::unresolvableAdvisory:
        return "Error advisories are fixed by correcting the underlying query or file, not by resolving.";
    // Both ends of the range are valid: with a maximum of 4 there are five choices, 0 to 4.
    case Kind::stepOutOfRange:
        return "Valid steps are 0 (raw source) through " + std::to_string(m_maxStep) + ". Call get_dataset_history for the list.";
    case Kind::duplicateColumn:
        return "Pick a different name, or check the schema for the existing column.";
    // These type names are written out by hand, so a change to the castable types has to be
    // repeated here.
    case Kind::invalidColumnType:
        return "Use one of: integer, bigint, float, double, string, bool, date, timestamp.";
    // Taken from intelligenceTransformOperations(), so the hint follows that list without an edit
    // here.
    case Kind::unknownTransformOperation:
        return "Valid operations: " + joined(intelligenceTransformOperations(), ", ") + ".";
    case Kind::missingTransformArgument:
        return "Call add_transform again with that argument set. The field descriptions in the tool schema say which fields "
               "each operation uses.";
    case Kind::invalidTransformArguments:
        return "Fix the arguments and try the call again.";
    case Kind::invalidTransformValue:
        return "Send the value the way the column stores it \u2014 check get_value_counts for real examples.";
    case Kind::invalidColumnName:
        return "Use a short name of letters, numbers, and underscores that isn't a SQL keyword.";
    case Kind::transformDeletionBlocked:
        return "Delete the dependent steps first (highest step number first), use rollback_to_step to remove this step and "
               "everything after it, or leave it in place.";
    case Kind::invalidPattern:
        return "Use a simple case-insensitive regex, or omit the pattern to list every value.";
    case Kind::queryFailed:
        return "Fix the SQL and try again. Use get_dataset_schema for exact column names and types; reference datasets as "
               "frame_reference('<dataset name>').";
    case Kind::invalidQuery:
        return "VornSQL is a limited subset of DuckDB. Rewrite using basic, portable functions only \u2014 no exotic or "
               "dialect-specific functions \u2014 with exact column names from get_dataset_schema.";
    case Kind::missingAdvisoryDescription:
        return "Call again with a description argument: one clear sentence about what the column contains.";
    case Kind::missingFrameReference:
        return "Reference datasets as frame_reference('<dataset_id>'), e.g. SELECT * FROM frame_reference('<dataset_id>'). "
               "Get IDs from list_datasets.";
    }
    return std::nullopt;
}

} // namespace vorn
