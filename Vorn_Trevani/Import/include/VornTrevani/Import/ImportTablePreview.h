#pragma once
// The preview of the table highlighted in the import-tables sheet: the
// table read through the document's engine with its current read options,
// its size and first rows (at most 1000), and what the viewer's footer and
// overlay say of it.
//
// ImportTablePreviewLoader reads on a pool thread, never on the main thread;
// each load() supersedes the one before (a load not started yet is dropped,
// one running finishes but is not published): the newest table shown wins.
// The frame it reads is made for the preview only and never enters the
// document.
//
// Main thread only (the reads themselves run on the pool).

#include "VornTrevani/Import/ImportTables.h"

#include <VornCore/Preview/FrameShape.h>
#include <VornCore/Preview/MaterializedFrame.h>

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

namespace vorn {

class Document;
class ProcessManager;

// Both present after a read, or both absent (the table could not be read,
// or is not a workbook's sheet).
struct TablePreview {
    std::optional<FrameShape> shape;
    std::shared_ptr<const MaterializedFrame> preview;
};

inline constexpr int importPreviewRowLimit = 1000;

// "12,345 rows, 8 columns" (counts grouped in the user's locale as the
// frame's footer groups them, the POSIX locale too; the words plural for
// every count), or "Sheet is empty, or no data could be read..."
// without a preview.
[[nodiscard]] QString importPreviewFooterText(const TablePreview& preview);
// What the overlay over the rows says, if anything: "Loading..." while
// reading, "Sheet has no rows, only columns" for a preview of no rows,
// "Sheet is empty" without a preview; none over rows.
[[nodiscard]] std::optional<QString> importPreviewOverlayText(const TablePreview& preview, bool isLoading);
// The rows the viewer's table shows: the smaller of the row count and 1000.
[[nodiscard]] int64_t importPreviewRowsShown(const TablePreview& preview);

class ImportTablePreviewLoader final : public QObject {
    Q_OBJECT

public:
    explicit ImportTablePreviewLoader(Document& document, QObject* parent = nullptr);
    ~ImportTablePreviewLoader() override;

    // Reads `table` (its shape, then its first rows). A table of another
    // source than a workbook is published at once, as unreadable.
    void load(const TableToImport& table);
    [[nodiscard]] bool isLoading() const noexcept { return m_isLoading; }
    [[nodiscard]] const TablePreview& preview() const noexcept { return m_preview; }

signals:
    void loadingChanged(bool isLoading);
    void loaded(const vorn::TablePreview& preview);

private:
    void publish(TablePreview preview);

    QPointer<Document> m_document;
    std::shared_ptr<ProcessManager> m_processes;
    bool m_isLoading = false;
    TablePreview m_preview;
};

} // namespace vorn
