/*
 * Edits one part of a legend: its title, symbols, labels or gradient bar. configure() takes an
 * element id, finds the legend and builds a fresh set of rows for that part, while the sections
 * around them are made once and reused. The rows' handlers look the legend up through current()
 * and pass the rule's edit to preview() or commit(). While rows are being swapped, m_rebuilding
 * makes commit() ignore whatever the old ones still report.
 */
#include "VornTrevani/ChartPanelsViews/LegendPartInspectorPanel.h"

#include <QScopedValueRollback>

#include "ItemPanelRows.h"
#include "RowFocus.h"

#include "VornTrevani/ChartInspectorViews/ColorInputView.h"
#include "VornTrevani/ChartInspectorViews/CornerRadiusControlView.h"

#include <QApplication>
#include <QTimer>

#include <algorithm>

namespace vorn::panels {

using namespace chart;

namespace {

std::vector<std::pair<QString, LegendSymbolKind>> symbolOptions()
{
    return {{LegendPartInspectorPanel::tr("Automatic"), LegendSymbolKind::automatic},
        {LegendPartInspectorPanel::tr("Swatch"), LegendSymbolKind::swatch},
        {LegendPartInspectorPanel::tr("Line"), LegendSymbolKind::line},
        {LegendPartInspectorPanel::tr("Point"), LegendSymbolKind::point}};
}

// The default stands for the gradient bar. configure() lets only legend parts through, so other
// parts don't reach it from there.
QString partTitle(ElementPart part)
{
    switch (part) {
    case ElementPart::title:
        return LegendPartInspectorPanel::tr("Title");
    case ElementPart::symbols:
        return LegendPartInspectorPanel::tr("Symbols");
    case ElementPart::labels:
        return LegendPartInspectorPanel::tr("Labels");
    default:
        return LegendPartInspectorPanel::tr("Gradient Bar");
    }
}

} // namespace

LegendPartInspectorPanel::LegendPartInspectorPanel(QObject* parent)
    : InspectorPanel(parent)
{
}

std::vector<inspector::CollapsibleSectionView*> LegendPartInspectorPanel::makeSections()
{
    // Has no title or content yet; configure() fills in both for the chosen part.
    m_primary = panelSection(QString(), true);
    m_cornersShell = panelSection(tr("Corners"), true);
    auto* cornerRows = new inspector::InspectorControlsView;
    m_corners = new inspector::CornerRadiusControlView(CornerRadii::zero(), cornerRows);
    cornerRows->layout()->addWidget(m_corners);
    // Changes while editing are previewed and the final radii committed, both through the same
    // rule. This control is built once, so it reads the legend at the time of the signal.
    connect(m_corners, &inspector::CornerRadiusControlView::radiiChanged, this, [this](const CornerRadii& radii) {
        if (const LegendItem* legend = current())
            preview(legendGradientCornersEdit(*legend, radii));
    });
    connect(m_corners, &inspector::CornerRadiusControlView::radiiCommitted, this, [this](const CornerRadii& radii) {
        if (const LegendItem* legend = current())
            commit(legendGradientCornersEdit(*legend, radii));
    });
    m_cornersShell->setContentView(cornerRows);
    // Only the gradient bar has corners to round, so the section stays hidden until configure()
    // meets that part.
    m_cornersShell->hide();
    return {m_primary, m_cornersShell};
}

void LegendPartInspectorPanel::configure(const std::string& elementId)
{
    const ElementId parsed = parseElementId(elementId);
    // The kind is tested first because the part is dereferenced right after it. An id that fails
    // here, or whose legend can't be found, leaves the panel showing what it did before.
    if (parsed.kind != ElementIdKind::part || !isLegendPart(*parsed.part))
        return;
    const ChartItem* item = delegate() ? chartItem(parsed.itemId) : nullptr;
    const LegendItem* legend = item ? item->as<LegendItem>() : nullptr;
    if (!legend)
        return;
    sections();

    // Which row has the focus, when the same part is built again.
    const std::optional<size_t> focused = m_rows && m_legendId == parsed.itemId && m_part == parsed.part
        ? focusedControl({m_rows.data()})
        : std::nullopt;

    // Set only after the focus was noted above, since that test compares the new id and part with
    // the old ones.
    m_legendId = parsed.itemId;
    m_part = parsed.part;
    m_cornersShell->setVisible(*parsed.part == ElementPart::gradient);
    m_primary->setTitle(partTitle(*parsed.part));
    // A copy, so the rows are built from steady values even if the chart changes while the old
    // ones are being replaced.
    const LegendItem shown = *legend;
    // The old rows leave with the focus: typing they hold that was never
    // committed is not committed over what an undo or redo just put back.
    const QScopedValueRollback rebuilding(m_rebuilding, true);
    m_rows = buildRows(shown, *parsed.part);
    // Taking out a field that is being typed in can make it report the end of its edit, which
    // commit() then drops. The flag is put back when configure() returns, so it also covers the
    // restoring of the focus below.
    m_primary->setContentView(m_rows);
    if (*parsed.part == ElementPart::gradient)
        m_corners->setRadii(shown.style.gradientCornerRadius);

    restoreFocus({m_rows.data()}, focused);
}

// The legend passed in supplies only the starting values. Later edits start from current(), so a
// change to one setting does not write back old values of the others.
inspector::InspectorControlsView* LegendPartInspectorPanel::buildRows(const LegendItem& legend, ElementPart part)
{
    auto* rows = new inspector::InspectorControlsView;
    const QPointer<LegendPartInspectorPanel> self(this);
    // This helper captures by reference because it is used only during this call. The handler
    // inside it outlives the call and so holds self and which by value.
    auto number = [&](const QString& title, LegendNumber which, const std::optional<QString>& suffix) {
        addNumberRow(rows, title, legendNumberRange(which), suffix, legendNumber(legend, which), [self, which](double value) {
            if (const LegendItem* shown = self ? self->current() : nullptr)
                self->commit(legendNumberEdit(*shown, which, value));
        });
    };
    // The rule is a parameter, so title and label colours share this code, and the preview and the
    // commit always compute the same edit.
    auto color = [&](const QString& title, const Color& value, auto rule) {
        rows->addColorRow(title, value, false,
            [self, rule](const Color& edited) {
                if (const LegendItem* shown = self ? self->current() : nullptr)
                    self->preview(rule(*shown, edited));
            },
            [self, rule](const Color& committed) {
                if (const LegendItem* shown = self ? self->current() : nullptr)
                    self->commit(rule(*shown, committed));
            });
    };
    const QString pt = tr("pt");
    switch (part) {
    case ElementPart::title: {
        auto* row = new QWidget(rows);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(8);
        auto* label = new QLabel(tr("Text"), row);
        QFont font = label->font();
        font.setPointSizeF(11);
        label->setFont(font);
        label->setForegroundRole(QPalette::PlaceholderText);
        layout->addWidget(label);
        // A legend without a title shows an empty field.
        auto* text = new inspector::TextInputView(row);
        // A title is shown as typed, never read as markup.
        text->setText(QString::fromStdString(legend.title.value_or(std::string())));
        text->setAccessibleName(tr("Text"));
        label->setBuddy(text->inputTextField());
        layout->addWidget(text, 1);
        // Each change to the text is previewed, which opens a live phase; the end of editing
        // commits it. With the field as context object, both connections end when the rows are
        // replaced.
        connect(text, &inspector::TextInputView::textEdited, text, [self](const QString& typed) {
            if (const LegendItem* shown = self ? self->current() : nullptr)
                self->preview(legendTitleEdit(*shown, typed.toStdString()));
        });
        connect(text, &inspector::TextInputView::editingEnded, text, [self](const QString& typed) {
            if (const LegendItem* shown = self ? self->current() : nullptr)
                self->commit(legendTitleEdit(*shown, typed.toStdString()));
        });
        rows->layout()->addWidget(row);
        color(tr("Color"), legend.style.titleColor, &legendTitleColorEdit);
        number(tr("Size"), LegendNumber::titleSize, pt);
        break;
    }
    case ElementPart::symbols:
        rows->addPopUpRow<LegendSymbolKind>(tr("Style"), symbolOptions(), legend.symbolKind, false,
            [self](const LegendSymbolKind& kind) {
                if (const LegendItem* shown = self ? self->current() : nullptr)
                    self->commit(legendSymbolEdit(*shown, kind));
            });
        number(tr("Size"), LegendNumber::symbolSize, pt);
        number(tr("Item Spacing"), LegendNumber::itemSpacing, pt);
        break;
    case ElementPart::labels:
        color(tr("Color"), legend.style.labelColor, &legendLabelColorEdit);
        number(tr("Size"), LegendNumber::labelSize, pt);
        number(tr("Symbol Gap"), LegendNumber::symbolGap, pt);
        break;
    // The gradient bar's rows. Ticks is a count, so it alone has no unit; the corner radii are in
    // their own section.
    default:
        number(tr("Length"), LegendNumber::gradientLength, pt);
        number(tr("Thickness"), LegendNumber::gradientThickness, pt);
        number(tr("Ticks"), LegendNumber::tickCount, std::nullopt);
        break;
    }
    return rows;
}

// Null until configure() has accepted a part, and again once the legend has left the chart. The
// result points into the live chart, so don't keep it across a change.
const LegendItem* LegendPartInspectorPanel::current() const
{
    if (!m_legendId)
        return nullptr;
    const ChartItem* item = chartItem(*m_legendId);
    return item ? item->as<LegendItem>() : nullptr;
}

// Without an edit nothing is sent, and whatever was previewed before remains.
void LegendPartInspectorPanel::preview(const std::optional<MarkEdit>& edit)
{
    if (edit)
        previewItem(edit->item);
}

void LegendPartInspectorPanel::commit(const std::optional<MarkEdit>& edit)
{
    // Comes before everything else: during a rebuild even ending the live phase would be wrong, as
    // the signal comes from rows that are on their way out.
    if (m_rebuilding)
        return;
    if (edit) {
        commitItem(edit->item, edit->patch, edit->actionName);
        return;
    }
    // The value came back to where it started, as when a title is typed and then undone by hand:
    // there is nothing to commit, but the preview still has to be closed.
    if (m_legendId && isInLivePhase())
        endLivePhase(*m_legendId);
}

} // namespace vorn::panels
