/*
 * Backs a preset picker with two list models, one of categories and one of the presets in the
 * chosen category. The selection owns the preset list and the second model reads it by reference,
 * so choosing a category swaps the list inside that model's reset. Choosing a preset only emits
 * it; the size given at the start stays and serves to find the row to open on.
 */
#include "VornTrevani/ChartExport/ChartExportPresetSelection.h"

#include <algorithm>
#include <cmath>

namespace vorn {

// The smaller factor makes the shape fit both ways. 1920 × 1080 in a 30 × 30 area has 24 × 24 left
// inside the margin; the factor is min(24 / 1080, 24 / 1920) = 0.0125, giving 24 × 13.5 centred at
// (15, 15).
std::optional<QRectF> presetPreviewRect(QRectF area, QSizeF size)
{
    // Written as a negated comparison so that NaN is refused along with zero and negative sides.
    if (!(size.width() > 0) || !(size.height() > 0))
        return std::nullopt;
    const QRectF inset = area.adjusted(3, 3, -3, -3);
    const double factor = std::min(inset.height() / size.height(), inset.width() / size.width());
    QRectF shape(0, 0, size.width() * factor, size.height() * factor);
    shape.moveCenter(inset.center());
    return shape;
}

// A fraction is cut off, not rounded: 595.9 reads 595.
QString presetSizeText(QSizeF size)
{
    return QStringLiteral("%1 \u00D7 %2 pt").arg(qint64(size.width())).arg(qint64(size.height()));
}

class ChartExportPresetSelection::CategoryModel final : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent) const override
    {
        return parent.isValid() ? 0 : int(allChartExportPresetCategories.size());
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
            return {};
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
            return ChartExportPreset::title(allChartExportPresetCategories[std::size_t(index.row())]);
        return {};
    }
};

class ChartExportPresetSelection::PresetModel final : public QAbstractListModel {
public:
    PresetModel(const std::vector<ChartExportPreset>& presets, QObject* parent)
        : QAbstractListModel(parent)
        , m_presets(presets)
    {
    }

    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : int(m_presets.size()); }

    QVariant data(const QModelIndex& index, int role) const override
    {
        // Refuses a row out of range, an index with a parent and one from another model, so the
        // row can index the vector unchecked.
        if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
            return {};
        const ChartExportPreset& preset = m_presets[std::size_t(index.row())];
        switch (role) {
        case Qt::DisplayRole: return preset.name;
        case Qt::AccessibleTextRole: return preset.name + QStringLiteral(", ") + presetSizeText(preset.size);
        case sizeTextRole: return presetSizeText(preset.size);
        case sizeRole: return preset.size;
        default: return {};
        }
    }

    // The list must change between the two calls: views drop their old indexes at the first and
    // read the new rows at the second.
    void reset(auto&& change)
    {
        beginResetModel();
        change();
        endResetModel();
    }

private:
    const std::vector<ChartExportPreset>& m_presets;
};

ChartExportPresetSelection::ChartExportPresetSelection(QSizeF currentSize, QObject* parent)
    : QObject(parent)
    , m_currentSize(currentSize)
{
    // A size that matches no preset leaves the category at its default.
    if (const auto preset = ChartExportPreset::matching(currentSize.width(), currentSize.height()))
        m_category = preset->category;
    m_listed = ChartExportPreset::presets(m_category);
    m_categories = new CategoryModel(this);
    m_presets = new PresetModel(m_listed, this);
}

QAbstractListModel* ChartExportPresetSelection::categoryModel() const { return m_categories; }
QAbstractListModel* ChartExportPresetSelection::presetModel() const { return m_presets; }

int ChartExportPresetSelection::selectedCategoryRow() const
{
    const auto it = std::find(allChartExportPresetCategories.begin(), allChartExportPresetCategories.end(), m_category);
    return int(it - allChartExportPresetCategories.begin());
}

// -1 when the opening size is no preset, or when its preset belongs to a category other than the
// one now listed.
int ChartExportPresetSelection::initialPresetRow() const
{
    const auto preset = ChartExportPreset::matching(m_currentSize.width(), m_currentSize.height());
    if (!preset)
        return -1;
    const auto it = std::find(m_listed.begin(), m_listed.end(), *preset);
    return it == m_listed.end() ? -1 : int(it - m_listed.begin());
}

// Ignores a row out of range. Choosing a category emits no preset, and the list is reset even if
// the category is the same.
void ChartExportPresetSelection::selectCategory(int row)
{
    if (row < 0 || row >= int(allChartExportPresetCategories.size()))
        return;
    m_presets->reset([&] {
        m_category = allChartExportPresetCategories[std::size_t(row)];
        m_listed = ChartExportPreset::presets(m_category);
    });
}

void ChartExportPresetSelection::selectPreset(int row)
{
    if (row < 0 || row >= int(m_listed.size()))
        return;
    emit presetChosen(m_listed[std::size_t(row)]);
}

} // namespace vorn
