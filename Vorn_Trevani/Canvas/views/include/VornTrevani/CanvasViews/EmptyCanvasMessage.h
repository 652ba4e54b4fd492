#pragma once
// The card the canvas shows while nothing is on it: "Drag a .parquet,
// .xlsx, .csv, or .tsv onto this screen", "Or", and "Import Frame", which
// opens the source picker (disabled while the window has none). It shows
// itself exactly while no item is on the canvas (a frame, or another item
// the canvas draws, that is not hidden) and follows the document's items.
//
// Main thread only.

#include <QPointer>
#include <QWidget>

class QPushButton;

namespace vorn {

class Document;

class EmptyCanvasMessage final : public QWidget {
    Q_OBJECT

public:
    explicit EmptyCanvasMessage(Document& document, QWidget* parent = nullptr);

    [[nodiscard]] QPushButton* importButton() const noexcept { return m_import; }
    // Whether the document has nothing on its canvas.
    [[nodiscard]] static bool isCanvasEmpty(const Document& document);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    QPointer<Document> m_document;
    QPushButton* m_import = nullptr;
};

} // namespace vorn
