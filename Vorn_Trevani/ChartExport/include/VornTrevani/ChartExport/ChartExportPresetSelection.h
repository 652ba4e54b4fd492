#pragma once
// The preset picker without its widgets: the category list and the presets
// of the chosen category as item models, and what a click does. Opened for
// the canvas size of the moment, it starts on the category of the matching
// preset (Presentation when none matches) with that preset's row selected;
// a click on a category lists its presets and chooses nothing, a click on a
// preset row hands that preset on (presetChosen) and the picker stays open.
//
// Main thread only.

#include "VornTrevani/Charts/ChartExportSettings.h"

#include <QAbstractListModel>
#include <QRectF>
#include <QSizeF>

#include <optional>
#include <vector>

namespace vorn {

// The little picture of a size's shape: inside `area` less 3 points a side,
// the size scaled to fit and centred; none for a size without area.
[[nodiscard]] std::optional<QRectF> presetPreviewRect(QRectF area, QSizeF size);

// "842 × 595 pt": a preset's size in whole points, whatever unit the panel shows.
[[nodiscard]] QString presetSizeText(QSizeF size);

class ChartExportPresetSelection final : public QObject {
    Q_OBJECT

public:
    // Rows of the preset list: the name (display), the size line and the size.
    enum Role { sizeTextRole = Qt::UserRole + 1, sizeRole };

    explicit ChartExportPresetSelection(QSizeF currentSize, QObject* parent = nullptr);

    [[nodiscard]] QAbstractListModel* categoryModel() const;
    [[nodiscard]] QAbstractListModel* presetModel() const;

    [[nodiscard]] ChartExportPreset::Category selectedCategory() const noexcept { return m_category; }
    [[nodiscard]] int selectedCategoryRow() const;
    // The row of the preset matching the size the picker opened for, when it
    // is in the listed category; −1 otherwise.
    [[nodiscard]] int initialPresetRow() const;
    [[nodiscard]] const std::vector<ChartExportPreset>& listedPresets() const noexcept { return m_listed; }

    // A row outside the lists does nothing.
    void selectCategory(int row);
    void selectPreset(int row);

signals:
    void presetChosen(const vorn::ChartExportPreset& preset);

private:
    class CategoryModel;
    class PresetModel;

    QSizeF m_currentSize;
    ChartExportPreset::Category m_category = ChartExportPreset::Category::presentation;
    std::vector<ChartExportPreset> m_listed;
    CategoryModel* m_categories = nullptr;
    PresetModel* m_presets = nullptr;
};

} // namespace vorn
