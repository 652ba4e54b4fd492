#pragma once
// The colours of a channel bound to a categorical column: one row per
// category (its title and a colour well), a search field once there are 9
// or more, and a "Choose palette…" pull-down that recolours every category
// at once from a named palette (fixed colours repeated, or a ramp sampled).
// A well reports colorEdited / colorCommitted with its category's index in
// the creation list (the search never changes it); a palette reports
// paletteChosen with one colour per category.
//
// Main thread only.

#include "ChartSpec/Values/Color.h"

#include <QString>
#include <QWidget>

#include <vector>

class QLineEdit;
class QPushButton;

namespace vorn::inspector {

class ColorWellButton;
struct CategoryColorPalette;

class CategoryColorListView : public QWidget {
    Q_OBJECT

public:
    struct Entry {
        QString title;
        chart::Color color;
    };

    explicit CategoryColorListView(std::vector<Entry> entries, QWidget* parent = nullptr);
    ~CategoryColorListView() override;

    [[nodiscard]] QPushButton* paletteSelector() const { return m_selector; }
    [[nodiscard]] QLineEdit* searchField() const { return m_search; }
    [[nodiscard]] ColorWellButton* well(int index) const { return m_rows[size_t(index)].well; }
    [[nodiscard]] QWidget* row(int index) const { return m_rows[size_t(index)].container; }
    [[nodiscard]] int entryCount() const { return int(m_rows.size()); }
    // Chooses the palette at `index` of the menu (the title is not one).
    void choosePalette(int index);

Q_SIGNALS:
    void colorEdited(int category, const vorn::chart::Color& color);
    void colorCommitted(int category, const vorn::chart::Color& color);
    void paletteChosen(const std::vector<vorn::chart::Color>& colors);

private:
    struct Row {
        QString title;
        ColorWellButton* well = nullptr;
        QWidget* container = nullptr;
    };

    void filterRows(const QString& query);

    std::vector<CategoryColorPalette> m_palettes;
    std::vector<Row> m_rows;
    QPushButton* m_selector = nullptr;
    QLineEdit* m_search = nullptr;
};

} // namespace vorn::inspector
