#pragma once
// The "Import Settings" sheet over a frame whose CSV or TSV file failed to
// load: discovery of the settings that read it, run by the engine off the
// main thread, shown as it goes (a progress bar, the phase, the attempt),
// then either the options found (ImportDiscoveredOptionsTableView) with
// Import, or the failure with the engine's explanation behind its
// disclosure and "Report to Vorn Trevani". Cancel stops the engine and
// closes the sheet at once; the frame stays as it was.
//
// The window keeps its top edge and its middle as it grows or shrinks with
// its state: 460 × 200 discovering, 580 × 460 with the options, 480 × 224 for
// a failure (580 × 480 with its details shown).
//
// Main thread only.

#include "VornTrevani/Import/DiscoveredOptions.h"
#include "VornTrevani/Import/ImportDiscovery.h"

#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;
class QPropertyAnimation;
class QVariantAnimation;
class QProgressBar;
class QPushButton;
class QTableView;

namespace vorn {

class DisclosureDetailView;
class Document;

// The options found, one row each: Setting (semibold), Value (monospaced)
// and Description (secondary), every cell's text wrapping and selectable
// so that a value can be copied, rows parted by a hairline.
class ImportDiscoveredOptionsTableView final : public QWidget {
    Q_OBJECT

public:
    explicit ImportDiscoveredOptionsTableView(QWidget* parent = nullptr);

    [[nodiscard]] ImportDiscoveredOptionsModel* model() const noexcept { return m_model; }
    [[nodiscard]] QTableView* tableView() const noexcept { return m_table; }
    // The label that shows a cell.
    [[nodiscard]] QLabel* cellLabel(int row, int column) const;
    void setRows(std::vector<ImportOptionRow> rows);

private:
    // Each row as high as its tallest cell's text at the column's width.
    void fitRowHeights();

    ImportDiscoveredOptionsModel* m_model = nullptr;
    QTableView* m_table = nullptr;
};

class ImportDiscoverySheet final : public QDialog {
    Q_OBJECT

public:
    // Reports a failure (the file, the engine's code and attempts) once the
    // sheet has ended: "Report to Vorn Trevani" runs it on the next turn.
    using Reporter = std::function<void(Document& document, const QString& path, const QString& errorCode,
        const QStringList& attemptSummaries)>;

    ImportDiscoverySheet(Document& document, DataFrame* frame, const QString& path, Reporter reporter,
        QWidget* parent = nullptr);

    [[nodiscard]] ImportDiscoveryController& controller() const noexcept { return *m_controller; }
    [[nodiscard]] QLabel* titleLabel() const noexcept { return m_title; }
    [[nodiscard]] QLabel* phaseLabel() const noexcept { return m_phase; }
    [[nodiscard]] QLabel* detailLabel() const noexcept { return m_detail; }
    [[nodiscard]] QProgressBar* progressBar() const noexcept { return m_progress; }
    [[nodiscard]] QLabel* lenientBanner() const noexcept { return m_lenient; }
    [[nodiscard]] ImportDiscoveredOptionsTableView* optionsTable() const noexcept { return m_options; }
    [[nodiscard]] DisclosureDetailView* failureDetails() const noexcept { return m_failureDetails; }
    [[nodiscard]] QLabel* failureTitle() const noexcept { return m_failureTitle; }
    [[nodiscard]] QPushButton* cancelButton() const noexcept { return m_cancel; }
    [[nodiscard]] QPushButton* primaryButton() const noexcept { return m_primary; }
    // The content size the sheet's state asks for.
    [[nodiscard]] QSize contentSizeForState() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void renderState();
    void applyStep();
    // Grows or shrinks to the state's size, animated, keeping the top edge
    // and the middle where they were.
    void resizeToState();
    // The success mark bounces once as it appears.
    void bounceSuccessIcon();
    void cancelClicked();
    void primaryClicked();

    QPointer<Document> m_document;
    QString m_path;
    Reporter m_reporter;
    ImportDiscoveryController* m_controller = nullptr;
    QLabel* m_icon = nullptr;
    QLabel* m_title = nullptr;
    QWidget* m_progressBox = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_phase = nullptr;
    QLabel* m_detail = nullptr;
    QWidget* m_successBox = nullptr;
    QLabel* m_lenient = nullptr;
    QLabel* m_summary = nullptr;
    ImportDiscoveredOptionsTableView* m_options = nullptr;
    QWidget* m_failureBox = nullptr;
    QLabel* m_failureTitle = nullptr;
    QLabel* m_failureBody = nullptr;
    DisclosureDetailView* m_failureDetails = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_primary = nullptr;
    QPropertyAnimation* m_resize = nullptr;
    QVariantAnimation* m_bounce = nullptr;
    bool m_started = false;
};

} // namespace vorn
