#pragma once
// Adding elements to a chart tab's chart: the toolbar's element group,
// dropped elements and picture files, the text tool (T) and the annotations
// the page lets the user draw. Each insertion is one undo step; only the new
// item goes to the page (it keeps everything else) and is selected there.
// Pictures are read and decoded off the main thread and stored in the
// document's assets when they decode ("Couldn't Add Image" otherwise).
//
// Main thread only. Made and owned by the tab's controller (its outlet),
// beside the roles it is given, none of which it touches as it goes; the
// document and the chart view core are held weakly.

#include "VornTrevani/Assets/DocumentAsset.h"
#include "VornTrevani/Exploration/ElementInsertion.h"
#include "VornTrevani/Platform/AlertPresenter.h"

#include <ChartSpec/Chart/Chart.h>

#include <QByteArray>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QMimeData;

namespace vorn::charts {
class ChartViewCore;
class InlineTextSession;
}

namespace vorn {

class Document;
class ExplorationChartCommit;
class ExplorationChartOutlet;

class ExplorationElementInsertion final : public QObject {
    Q_OBJECT

public:
    ExplorationElementInsertion(ExplorationChartOutlet& outlet, ExplorationChartCommit& commit, Document& document,
        charts::ChartViewCore& chartView);

    // A text (the given one, else "Text"), a legend (what the chart can
    // explain; without that the "No Encoding to Show" alert and nothing
    // added) or an annotation (its default geometry; the position is not
    // used) at the position: the new item's id. An image asks for its file
    // (chooseImage) and answers none. None without a chart.
    std::optional<std::string> insertElement(ExplorationElementKind kind, const chart::ItemPosition& position,
        const std::optional<QString>& text = std::nullopt);
    // The page's finished annotation placement ("Add Annotation"); nothing
    // with too few or unusable values.
    void addAnnotation(chart::AnnotationKind kind, chart::AnnotationAxis axis, const std::vector<double>& values);
    // The toolbar's element buttons: annotations start their placement on
    // the page (ending the text tool), the others are inserted at once (a
    // legend 16 points in from the top right, text and images centred).
    void activateElementTool(ExplorationElementKind kind);
    // A dropped element: an annotation kind starts its placement (true);
    // any other kind does nothing (false).
    bool startAnnotationPlacement(ExplorationElementKind kind);
    // The text tool: while on, a click on the chart types a new text there.
    // It goes on only in editing mode; the toolbar's button toggles it (off
    // also outside editing mode), T switches it on.
    void toggleTextTool();
    bool activateTextTool();
    void deactivateTextTool();
    [[nodiscard]] bool isTextToolActive() const noexcept { return m_textToolActive; }
    // The in-place editor new texts are typed in (the chart view's); not owned.
    void setTextPlacementEditor(charts::InlineTextSession* editor) { m_textPlacementEditor = editor; }
    // A click with the text tool on: the text tool ends and an editor opens
    // at the point (the chart view's coordinates); typed text that is not
    // blank becomes a text item at the position.
    void beginTextPlacement(const chart::ItemPosition& position, QPointF point);
    void commitTextPlacement(const QString& text, const chart::ItemPosition& position);

    // ---- pictures ("Add Image"): the bytes become a document asset when
    // they decode as an image (otherwise "Couldn't Add Image"), the item
    // shows it at its natural size up to 240 points, centred unless placed.
    std::optional<std::string> insertImage(const QByteArray& bytes, const std::optional<QString>& hint,
        const std::optional<chart::ItemPosition>& placement = std::nullopt,
        const std::optional<QString>& name = std::nullopt);
    // A picture already decoded (off the main thread, say) stored and placed
    // as a new image item; none when nothing was added.
    std::optional<std::string> insertImageAsset(const DocumentAsset& asset,
        const std::optional<chart::ItemPosition>& placement = std::nullopt);
    // The clipboard's picture: an image file, else PNG, else TIFF data,
    // decoded off the main thread. False when it holds none of them (or
    // data too large to be a picture); true once one is taken.
    bool pasteImage();
    // Whether a clipboard holds a picture pasteImage can take.
    [[nodiscard]] static bool holdsImage(const QMimeData& mime);
    // Asks for an image file (imageFileRequested); the owner answers with
    // insertImageFile.
    void chooseImage(const std::optional<chart::ItemPosition>& placement = std::nullopt);
    // A chosen or dropped file, read off the main thread (at most
    // maximumImageFileBytes), then inserted; one that cannot be read gets
    // the alert with its name.
    void insertImageFile(const QString& path, const std::optional<chart::ItemPosition>& placement);
    static Alert noEncodingAlert();

signals:
    // The text tool went on or off (the toolbar's button, the overlay).
    void textToolChanged(bool active);
    // An alert for the user (shown as a sheet of the tab's window).
    void alertRequested(const vorn::Alert& alert);
    // Image insertion asks for a file; insertImageFile answers.
    void imageFileRequested(const std::optional<vorn::chart::ItemPosition>& placement);

private:
    // Commits the chart with the new item as one step, the item pushed on
    // its own, then selects it; false when not committed.
    bool commitInsertion(const chart::Chart& chart, const chart::ChartItem& item, const QString& actionName);
    [[nodiscard]] std::optional<std::pair<double, double>> columnStatistics(const std::string& column) const;
    // Runs decode on the background pool, then inserts its picture here, or
    // shows the "Couldn't Add Image" alert naming name.
    void insertDecodedImage(std::function<std::optional<DocumentAsset>()> decode,
        const std::optional<chart::ItemPosition>& placement, const std::optional<QString>& name);

    ExplorationChartOutlet& m_outlet;
    ExplorationChartCommit& m_commit;
    QPointer<Document> m_document;
    QPointer<charts::ChartViewCore> m_chartView;
    bool m_textToolActive = false;
    charts::InlineTextSession* m_textPlacementEditor = nullptr;
};

} // namespace vorn
