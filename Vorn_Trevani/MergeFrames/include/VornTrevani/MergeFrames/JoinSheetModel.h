#pragma once
// The state of the two sheets that describe a join: "Configure Join" (two
// frames become their join) and "Configure Incoming Columns" (columns of one
// frame are brought into another by a join). Both edit a list of key
// conditions (side 1 names a column of the first frame — the join's frame 1,
// or the frame supplying the columns — side 2 one of the second) and a join
// kind; the sheets only lay this out.
//
// load() finds the frames and fills names and columns, then suggests the
// first key; confirm() hands keys and kind to the document command on a
// later turn of the main queue (after the sheet has closed), which finds the
// frames again and does nothing when one is gone.
//
// Main thread only. The document must outlive the model.

#include "VornTrevani/ColumnOps/TransformSheetRequests.h"

#include <VornCore/Sources/FrameJoinComparison.h>
#include <VornCore/Sources/FrameJoinType.h>

#include <QObject>
#include <QPointer>

#include <optional>
#include <string>
#include <vector>

namespace vorn {

class Document;

class JoinSheetModel : public QObject {
    Q_OBJECT

public:
    enum class LoadResult {
        loaded,
        missingFrame,       // a frame is gone or not a frame: the sheet closes silently
        notComputed,        // a frame has no preview (join) or schema (insert) yet: closes silently
        differentLocations, // join only: the alert was posted, the sheet closes
    };

    // Frame 1 = the request's frameIdA (the frame whose menu was opened).
    JoinSheetModel(Document& document, const JoinItem& request, QObject* parent = nullptr);
    // Side 1 = the supplying frame, side 2 = the receiving frame.
    JoinSheetModel(Document& document, const InsertColumnsItem& request, QObject* parent = nullptr);

    [[nodiscard]] bool isInsertingColumns() const noexcept { return m_insert.has_value(); }
    LoadResult load();

    [[nodiscard]] const std::string& name1() const noexcept { return m_name1; }
    [[nodiscard]] const std::string& name2() const noexcept { return m_name2; }
    [[nodiscard]] const std::vector<MergeFramesColumn>& columns1() const noexcept { return m_columns1; }
    [[nodiscard]] const std::vector<MergeFramesColumn>& columns2() const noexcept { return m_columns2; }
    [[nodiscard]] const std::vector<FrameJoinComparison>& keys() const noexcept { return m_keys; }
    [[nodiscard]] FrameJoinType joinType() const noexcept { return m_joinType; }

    // "plus": appends the suggested key, if any.
    void addKey();
    // "minus": removes every key with that id.
    void removeKey(const Uuid& id);
    void setColumn(const Uuid& keyId, int side, const std::string& name);
    void setComparator(const Uuid& keyId, JoinComparator comparator);
    void setJoinType(FrameJoinType type);

    // "Join" is enabled while there is a key.
    [[nodiscard]] bool canConfirm() const noexcept { return !m_keys.empty(); }
    // Schedules the document command with the current keys and kind.
    void confirm();

signals:
    // Keys or kind changed.
    void changed();

private:
    FrameJoinComparison* key(const Uuid& id);

    QPointer<Document> m_document;
    Uuid m_frame1;
    Uuid m_frame2;
    std::optional<InsertColumnsItem> m_insert;
    std::string m_name1;
    std::string m_name2;
    std::vector<MergeFramesColumn> m_columns1;
    std::vector<MergeFramesColumn> m_columns2;
    std::vector<FrameJoinComparison> m_keys;
    FrameJoinType m_joinType = FrameJoinType::inner;
};

} // namespace vorn
