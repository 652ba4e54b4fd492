#pragma once
// The state of the union sheet ("Configure Union"): the two frames (frame 1
// is the request's frameIdA, the frame whose menu was opened), their
// columns, and the mapping rows with the type each output column takes.
//
// The engine suggests the rows and computes the matched rows' types on a
// worker, over snapshots of the two frames taken on the main thread, with a
// fresh copy of the credentials; the main thread never waits for it. For
// each row only the newest request's answer is applied (an older one that
// arrives late is dropped); an answer for a row an edit has removed is
// skipped. Failures are kept as a message for the sheet (and sent, scrubbed,
// to crash reporting); the row keeps its type.
//
// Main thread only. The document must outlive the model; work still running
// when the model goes is dropped.

#include "VornTrevani/ColumnOps/TransformSheetRequests.h"
#include "VornTrevani/MergeFrames/UnionMapping.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

class Document;

class UnionSheetModel : public QObject {
    Q_OBJECT

public:
    enum class LoadResult {
        loading,            // checks passed, the suggestions are on their way
        missingFrame,       // the sheet closes silently
        notComputed,        // a frame has no preview yet: closes silently
        differentLocations, // the alert was posted; the sheet closes
    };

    UnionSheetModel(Document& document, const UnionItem& request, QObject* parent = nullptr);
    ~UnionSheetModel() override;

    LoadResult start();

    [[nodiscard]] const std::string& name1() const noexcept { return m_name1; }
    [[nodiscard]] const std::string& name2() const noexcept { return m_name2; }
    [[nodiscard]] const std::vector<MergeFramesColumn>& columns1() const noexcept { return m_columns1; }
    [[nodiscard]] const std::vector<MergeFramesColumn>& columns2() const noexcept { return m_columns2; }
    [[nodiscard]] const unionMapping::Rows& rows() const noexcept { return m_rows; }

    // The suggestions or a type are being computed (the sheet's spinner).
    [[nodiscard]] bool isBusy() const noexcept { return m_loading || !m_pendingTypes.empty(); }
    [[nodiscard]] bool isLoaded() const noexcept { return m_loaded; }
    // The last engine failure, empty when the last call succeeded.
    [[nodiscard]] const QString& error() const noexcept { return m_error; }

    // An edit of a cell; the touched rows' types follow.
    void chooseColumn(const Uuid& rowId, int side, const std::optional<std::string>& column);
    // Recomputes the types of these rows: the engine's union type for a
    // matched row, the column's own type for the others.
    void updateTypes(const std::vector<Uuid>& ids);

    // "Union" is enabled once a row is matched.
    [[nodiscard]] bool canCreate() const { return m_loaded && unionMapping::hasMatchedRow(m_rows); }
    // Hands the rows to the document, which makes the union on a later turn.
    void create();

signals:
    void changed();

private:
    struct Snapshot;
    std::shared_ptr<Snapshot> snapshot();
    void fail(const QString& message);

    QPointer<Document> m_document;
    Uuid m_frame1;
    Uuid m_frame2;
    std::string m_name1;
    std::string m_name2;
    std::vector<MergeFramesColumn> m_columns1;
    std::vector<MergeFramesColumn> m_columns2;
    std::optional<std::vector<std::string>> m_schemaNames1;
    unionMapping::Rows m_rows;
    bool m_loading = false;
    bool m_loaded = false;
    QString m_error;
    // Each row's newest type request; an answer to an older one is dropped.
    std::map<Uuid, uint64_t> m_pendingTypes;
    uint64_t m_nextRequest = 1;
};

} // namespace vorn
