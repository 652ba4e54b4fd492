#pragma once
// The split-column sheet's state: the separator, the number of new columns
// (1 to 10), whether each part is trimmed, and the live preview of the new
// columns over the frame's first 10 rows.
//
// The preview never blocks the main thread: each change takes a snapshot of
// the frame and computes on a pool thread; only the newest request's result
// is kept (an older one that ends later is dropped), and isLoading is true
// from a request until its result arrives, for the sheet's spinner. Without
// the frame, or before the frame can be read, the preview is none.
//
// "Split" (canSplit: a separator is set) appends one custom-column step per
// part as one undoable change and reports "Split Columns".
//
// Made, used and destroyed on the main thread.

#include "VornTrevani/ColumnOps/SplitColumnExpression.h"
#include "VornTrevani/ColumnOps/TransformSheetRequests.h"

#include <VornCore/Preview/MaterializedFrame.h>

#include <QObject>
#include <QPointer>

#include <memory>

namespace vorn {

class Document;

class SplitColumnSheetModel : public QObject {
    Q_OBJECT

public:
    static constexpr int maxPreviewRows = 10;
    static constexpr int minColumns = 1;
    static constexpr int maxColumns = 10;

    SplitColumnSheetModel(Document& document, SplitColumnItem item, QObject* parent = nullptr);

    [[nodiscard]] const SplitColumnItem& item() const noexcept { return m_item; }
    [[nodiscard]] const std::string& separator() const noexcept { return m_separator; }
    [[nodiscard]] int numberOfColumns() const noexcept { return m_count; }
    [[nodiscard]] bool autoTrim() const noexcept { return m_autoTrim; }

    // Each change refreshes the preview.
    void setSeparator(std::string separator);
    // Clamped to 1…10.
    void setNumberOfColumns(int count);
    void setAutoTrim(bool autoTrim);

    [[nodiscard]] std::vector<SplitColumnExpression> expressions() const;
    [[nodiscard]] bool canSplit() const noexcept { return !m_separator.empty(); }

    // Starts a preview of the current settings (the sheet calls it once on
    // screen; the setters call it on every change).
    void refreshPreview();
    [[nodiscard]] const std::shared_ptr<const OldMaterializedFrame>& preview() const noexcept { return m_preview; }
    [[nodiscard]] bool isLoading() const noexcept { return m_loading; }

    // Appends the steps when the frame is still there; the event is
    // reported either way. Answers whether steps were added.
    bool apply();

signals:
    void previewChanged();
    void loadingChanged(bool loading);

private:
    void setLoading(bool loading);

    QPointer<Document> m_document;
    SplitColumnItem m_item;
    std::string m_separator = ",";
    int m_count = 2;
    bool m_autoTrim = true;
    std::shared_ptr<const OldMaterializedFrame> m_preview;
    bool m_loading = false;
    uint64_t m_generation = 0;
};

} // namespace vorn
