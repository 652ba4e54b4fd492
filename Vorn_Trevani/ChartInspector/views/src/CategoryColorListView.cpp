/*
 * Builds one row per category, with its title beside a colour well, under a palette menu and a
 * search field. A row's position in m_rows is its entry's index, and the signals carry that index.
 * Choosing a palette recolours the wells in that order and reports the whole list once; searching
 * only hides rows, so indices stay valid while a filter is on.
 */
#include "VornTrevani/ChartInspectorViews/CategoryColorListView.h"

#include "VornTrevani/ChartInspector/CategoryPalettes.h"
#include "VornTrevani/ChartInspectorViews/ColorPainting.h"
#include "VornTrevani/ChartInspectorViews/ColorWellButton.h"
#include "VornTrevani/ControlsViews/ElidedLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace vorn::inspector {
namespace {

// The menu picture of a palette: its colours side by side, or its ramp.
QIcon palettePreview(const CategoryColorPalette& palette)
{
    const QSize size(44, 12);
    // The pixmap has 88 × 24 device pixels; with the ratio of 2 set before painting, the painter
    // still works in 44 × 12 units.
    QPixmap pixmap(size * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    const QRectF area(QPointF(0, 0), QSizeF(size));
    if (const auto* discrete = std::get_if<CategoryColorPalette::Discrete>(&palette.source)) {
        const double count = double(discrete->size());
        // Strip widths are rounded up so neighbours overlap and leave no seams: five colours give
        // a step of 8.8 and a width of 9. The last strip's excess falls outside the pixmap. An
        // empty palette skips the loop and its division, leaving the picture transparent.
        for (size_t i = 0; i < discrete->size(); ++i)
            painter.fillRect(QRectF(area.left() + double(i) * area.width() / count, 0, std::ceil(area.width() / count), area.height()),
                toQColor((*discrete)[i]));
    } else {
        drawStops(painter, area, std::get<CategoryColorPalette::Ramp>(palette.source), false);
    }
    return QIcon(pixmap);
}

} // namespace

CategoryColorListView::CategoryColorListView(std::vector<Entry> entries, QWidget* parent)
    : QWidget(parent)
    , m_palettes(CategoryColorPalette::all())
    , m_selector(new QPushButton(tr("Choose palette…"), this))
    , m_search(new QLineEdit(this))
{
    auto* menu = new QMenu(m_selector);
    for (int i = 0; i < int(m_palettes.size()); ++i) {
        QAction* action = menu->addAction(palettePreview(m_palettes[size_t(i)]), m_palettes[size_t(i)].name);
        // The action captures a position in m_palettes, so that list must keep its order while the
        // menu exists.
        connect(action, &QAction::triggered, this, [this, i] { choosePalette(i); });
    }
    m_selector->setMenu(menu);
    m_selector->setAccessibleName(tr("Choose palette"));
    QFont small = m_selector->font();
    small.setPointSizeF(11);
    m_selector->setFont(small);
    m_search->setPlaceholderText(tr("Search categories"));
    m_search->setAccessibleName(tr("Search categories"));
    m_search->setFont(small);
    m_search->setClearButtonEnabled(true);
    // The search field appears from nine entries on; with eight or fewer it stays hidden.
    m_search->setVisible(entries.size() >= 9);

    auto* rows = new QVBoxLayout;
    rows->setSpacing(4);
    for (int index = 0; index < int(entries.size()); ++index) {
        const Entry& entry = entries[size_t(index)];
        auto* container = new QWidget(this);
        // A long category gives way to its well and ends in an ellipsis.
        auto* label = new ElidedLabel(entry.title, container);
        label->setFont(small);
        // Ignoring the text's width lets the label shrink below it; otherwise a long title would
        // set the row's minimum width.
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        auto* well = new ColorWellButton(container);
        well->setColor(entry.color);
        well->setFixedSize(56, 18);
        well->setAccessibleName(tr("Color of %1").arg(entry.title));
        auto* line = new QHBoxLayout(container);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        line->addWidget(label, 1);
        line->addWidget(well);
        rows->addWidget(container);
        // The index is captured by value, as the loop variable is gone by the time the signal
        // arrives.
        connect(well, &ColorWellButton::colorEdited, this, [this, index](const chart::Color& color) { Q_EMIT colorEdited(index, color); });
        connect(well, &ColorWellButton::colorCommitted, this,
            [this, index, well](const chart::Color&) { Q_EMIT colorCommitted(index, well->color()); });
        // Appended in entry order; choosePalette relies on this to match colours to categories.
        m_rows.push_back(Row {entry.title, well, container});
    }

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(m_selector);
    column->addWidget(m_search);
    column->addLayout(rows);
    connect(m_search, &QLineEdit::textChanged, this, &CategoryColorListView::filterRows);
}

CategoryColorListView::~CategoryColorListView() = default;

void CategoryColorListView::choosePalette(int index)
{
    if (index < 0 || index >= int(m_palettes.size()))
        return;
    // Asks for as many colours as there are rows, hidden ones included, so an active search does
    // not limit what a palette changes. The loop stops at the shorter list, so a mismatch in
    // length leaves the remaining wells as they were.
    const std::vector<chart::Color> colors = categoryColors(m_palettes[size_t(index)], int(m_rows.size()));
    for (size_t i = 0; i < colors.size() && i < m_rows.size(); ++i)
        m_rows[i].well->setColor(colors[i]);
    Q_EMIT paletteChosen(colors);
}

void CategoryColorListView::filterRows(const QString& query)
{
    // Visibility is all that changes: a filtered row keeps its well, its colour and its
    // connections.
    for (const Row& row : m_rows)
        row.container->setVisible(categoryMatchesSearch(row.title, query));
}

} // namespace vorn::inspector
