#pragma once
// What the sheets that write a frame into a new cloud table share (Athena,
// BigQuery): the frame of the request and the accounts' cached table rows of
// one kind (nothing is listed live), the header, the "Destination" row of two
// pickers of the place and the table's name, the frame's first rows, the
// footer, and the export itself: Export closes the sheet and starts the
// export (startFrameExport) with the trimmed name. Each sheet names its
// pickers, checks its rules (CloudDestinations) and makes its config.
//
// Made by the window's sheet presenter for an ExportToCloudItem. Main
// thread only.

#include "VornTrevani/Export/CloudDestinations.h"
#include "VornTrevani/Export/FrameExportStart.h"
#include "VornTrevani/ExportViews/CloudExportServices.h"
#include "VornTrevani/ExportViews/DestinationSheetParts.h"

#include <QDialog>
#include <QPointer>

#include <memory>
#include <optional>
#include <vector>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace vorn {

class DataFrame;
class Document;

class CloudExportSheet : public QDialog {
    Q_OBJECT

public:
    [[nodiscard]] QLineEdit* tableNameField() const noexcept { return m_tableName; }
    [[nodiscard]] QWidget* previewTable() const noexcept { return m_preview; }
    [[nodiscard]] QPushButton* exportButton() const noexcept { return m_footer.exportButton; }
    // The footer's message; empty when there is none.
    [[nodiscard]] QString problem() const;

protected:
    // The sheet titled `title` beside the service's `logo`, its header laid
    // out; `accountType` names the cached rows read ("Amazon Web Services",
    // "Google"); `destination` names the service in the analytics
    // ("Athena", "BigQuery").
    CloudExportSheet(const ExportToCloudItem& request, Document& document, const CloudExportServices& services,
        const char* accountType, const QString& title, const QString& logo, QString destination, QWidget* parent);

    void showEvent(QShowEvent* event) override;

    // The "Destination" caption and the row under it: the place pickers
    // labelled `first` and `second`, then the table's name (given the
    // frame's name). The grid is handed back for the sheet's own widths.
    QGridLayout& addPlaceRow(const QString& first, const QString& second, const QString& namePlaceholder);
    // The frame's first rows under `caption`, when the frame has a preview.
    void addPreview(const QString& caption, int minimumHeight);
    // The footer; Export calls exportFrame().
    void addFooter();

    // The caption over one field of the form (a place picker, the name):
    // each service's sheet draws its own.
    [[nodiscard]] virtual QLabel* fieldLabel(const QString& text) = 0;

    // Fills a picker with `names` (their own data), `selected` chosen (none
    // when it is not among them), without signalling.
    static void fill(QComboBox& picker, const std::vector<QString>& names, const QString& selected);
    // The chosen name; empty when none is chosen.
    [[nodiscard]] static QString chosenText(const QComboBox& picker);

    // Reads the fields again and shows the first broken rule.
    virtual void update() = 0;
    // The name of the destination's table; none while there is no
    // destination (no frame).
    [[nodiscard]] virtual std::optional<QString> destinationTableName() const = 0;
    // The destination's config; asked only while there is a destination.
    [[nodiscard]] virtual DestinationExportConfigPtr exportConfig() const = 0;
    // What the export's analytics event says of it (none by default).
    [[nodiscard]] virtual QVariantMap exportedProperties() const { return {}; }

    [[nodiscard]] QVBoxLayout& column() const noexcept { return *m_layout; }
    [[nodiscard]] const std::shared_ptr<DataFrame>& frame() const noexcept { return m_frame; }
    [[nodiscard]] const std::vector<ExternalTableResult>& rows() const noexcept { return m_rows; }
    [[nodiscard]] const DestinationSheetFooter& footer() const noexcept { return m_footer; }

    QComboBox* m_first = nullptr;
    QComboBox* m_second = nullptr;
    QLineEdit* m_tableName = nullptr;

private:
    void exportFrame();

    QPointer<Document> m_document;
    QString m_analyticsName;
    bool m_shownOnce = false;
    std::shared_ptr<DataFrame> m_frame;
    std::vector<ExternalTableResult> m_rows;
    QVBoxLayout* m_layout = nullptr;
    QWidget* m_preview = nullptr;
    DestinationSheetFooter m_footer;
};

} // namespace vorn
