#pragma once
// One query the assistant's model wrote, over the document's frames: what
// the engine needs to answer it (the query frame, the check of its text
// against the frames' columns, the row limit), what it answers (the column
// titles, rows of cell texts, the total row count, the check's warnings)
// and how it fails.
//
// answerAssistantQuery is the engine's part of a query. It runs in the
// query's own process (QuerySandbox.h). A frame the query reads from a
// remote service, whose credentials only the application holds, is first
// copied there into a Parquet file within a row and a byte budget
// (remoteFramesOf, readingCopies, PreviewEngine::copyRows); the query then
// reads the copy in its process like any local file.
//
// Plain values; answerAssistantQuery runs synchronously on the caller's
// thread.

#include <VornCore/Credentials/ExternalCredentials.h>
#include <VornCore/Frame/FlowDataFrame.h>
#include <VornCore/Preview/AnalysisFrame.h>
#include <VornCore/Preview/Schema.h>

#include <cstdint>
#include <exception>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

class PreviewEngine;

// The text of a query checked against the columns of the frames it reads,
// by frame id, before it runs.
struct AssistantQueryCheck {
    std::string sql;
    std::map<std::string, Schema> schemas;
};

struct AssistantQueryAnswer {
    // Each cell is cut to its first this many user-perceived characters.
    static constexpr int maxCellLength = 500;
    // At most this many of the check's errors fail a query, and this many
    // distinct warnings come with its answer.
    static constexpr size_t maxErrors = 5;
    static constexpr size_t maxWarnings = 3;

    std::vector<std::string> columnTitles;
    // A SQL NULL is "NULL"; a cell that could not be read is empty.
    std::vector<std::vector<std::string>> rows;
    std::optional<int64_t> totalRowCount;
    std::vector<std::string> warnings;

    friend bool operator==(const AssistantQueryAnswer&, const AssistantQueryAnswer&) = default;
};

class AssistantQueryFailure : public std::exception {
public:
    enum class Kind {
        // The check found errors in the text (messages: the first few).
        invalidQuery,
        // The engine failed (message: its text).
        engine,
        // The query needed more memory than it may use.
        outOfMemory,
        // The query ran past its time limit and was stopped.
        timedOut,
        // The run was stopped.
        cancelled,
        // The answer was larger than it may be.
        tooLarge,
        // The query's process could not start, or ended without an answer
        // (message: what happened).
        processFailed,
    };

    AssistantQueryFailure(Kind kind, std::vector<std::string> messages = {});

    [[nodiscard]] Kind kind() const noexcept { return m_kind; }
    [[nodiscard]] const std::vector<std::string>& messages() const noexcept { return m_messages; }
    // The first message, or the kind's name.
    [[nodiscard]] const char* what() const noexcept override { return m_what.c_str(); }

    // The kind's name in the process's answers ("invalidQuery", …) and back.
    [[nodiscard]] static const char* nameOf(Kind kind) noexcept;
    [[nodiscard]] static std::optional<Kind> kindNamed(const std::string& name);

private:
    Kind m_kind;
    std::vector<std::string> m_messages;
    std::string m_what;
};

// Checks the query's text (when `check` is given: its errors fail the query,
// its warnings come with the answer), then reads the query frame's first
// `rowLimit` rows and the number of all its rows, once more when the first
// try fails on a schema the engine had not read yet. Throws
// AssistantQueryFailure: invalidQuery, engine, outOfMemory.
[[nodiscard]] AssistantQueryAnswer answerAssistantQuery(const AnalysisFrame& frame,
    const std::optional<AssistantQueryCheck>& check, int32_t rowLimit, const PreviewEngine& engine,
    const ExternalCredentials& credentials);

// Whether `frame`, or a frame it reads, reads a table of a remote service.
[[nodiscard]] bool readsRemoteTables(const FlowDataFrame& frame);

// The frames the query frame `query` (a user-query source) reads that read a
// remote service's table, themselves or through a frame they read: each
// once, in the order the query first reads them.
[[nodiscard]] std::vector<FlowDataFramePtr> remoteFramesOf(const FlowDataFrame& query);
// `query` reading, in place of each frame whose id `copies` holds, a frame
// of the same id and name over the Parquet file it names (the frame's rows
// copied); the query's text and its other frames are the same.
[[nodiscard]] FlowDataFramePtr readingCopies(const FlowDataFrame& query, const std::map<Uuid, std::string>& copies);

} // namespace vorn
