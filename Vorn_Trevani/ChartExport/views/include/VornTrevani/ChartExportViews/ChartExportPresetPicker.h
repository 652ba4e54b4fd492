#pragma once
// The preset field at the top of the export panel and the picker it opens.
//
// ChartExportPresetButton: a rounded field showing a small picture of the
// size's shape, the preset's name (or "Custom") over the size, and a
// chevron; a press emits clicked() at once (no highlight, nothing on
// release), never while disabled.
//
// ChartExportPresetPopup: a pop-up window (it closes on a click outside)
// with the categories on the left and the presets of the chosen category on
// the right, opened for the canvas size of the moment. Choosing a preset row
// emits presetChosen and the pop-up stays open.
//
// Main thread only.

#include "VornTrevani/ChartExport/ChartExportPresetSelection.h"

#include <QAbstractButton>
#include <QFrame>

class QListView;

namespace vorn {

class ChartExportPresetButton final : public QAbstractButton {
    Q_OBJECT

public:
    explicit ChartExportPresetButton(QWidget* parent = nullptr);

    [[nodiscard]] QString presetName() const { return m_presetName; }
    void setPresetName(const QString& name);
    [[nodiscard]] QString subtitle() const { return m_subtitle; }
    void setSubtitle(const QString& subtitle);
    [[nodiscard]] QSizeF previewSize() const { return m_previewSize; }
    void setPreviewSize(QSizeF size);

    [[nodiscard]] QSize sizeHint() const override { return QSize(200, 44); }
    [[nodiscard]] QSize minimumSizeHint() const override { return QSize(120, 44); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString m_presetName;
    QString m_subtitle;
    QSizeF m_previewSize;
};

// The shape of a size drawn into `area` (see presetPreviewRect).
void drawPresetPreviewShape(QPainter& painter, QRectF area, QSizeF size, const QPalette& palette);

class ChartExportPresetPopup final : public QFrame {
    Q_OBJECT

public:
    ChartExportPresetPopup(QSizeF currentSize, QWidget* parent = nullptr);

    [[nodiscard]] ChartExportPresetSelection& selection() const { return *m_selection; }
    [[nodiscard]] QListView* categoryList() const { return m_categoryList; }
    [[nodiscard]] QListView* presetList() const { return m_presetList; }

    // Below `anchor`, as wide as the picker needs.
    void showBelow(QWidget* anchor);

signals:
    void presetChosen(const vorn::ChartExportPreset& preset);
    void closed();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void syncSelection();

    ChartExportPresetSelection* m_selection = nullptr;
    QListView* m_categoryList = nullptr;
    QListView* m_presetList = nullptr;
    bool m_isProgrammaticSelection = false;
};

} // namespace vorn
