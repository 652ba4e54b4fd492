/*
 * Shows the controls for one part of an axis: width and colour for its line, font, format, colour
 * and sizing for its ticks. configure() parses the element id and builds new rows in one or two
 * section shells; the callbacks fetch the axis through current() and hand an edit to commit().
 * Colour and font preview live until they are committed or abandon() ends the live phase. The
 * format view alone is not rebuilt: it moves from row to row, so configure() must detach it before
 * the old rows go.
 */
#include "VornTrevani/ChartPanelsViews/AxisPartInspectorPanel.h"

#include "ItemPanelRows.h"
#include "MarkSectionLayout.h"
#include "RowFocus.h"

#include "VornTrevani/ChartInspectorViews/ColorInputView.h"
#include "VornTrevani/ChartInspectorViews/PropertyInputs.h"
#include "VornTrevani/ChartInspectorViews/SegmentedControl.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace vorn::panels {

using namespace chart;

namespace {

} // namespace

AxisPartInspectorPanel::AxisPartInspectorPanel(QObject* parent)
    : InspectorPanel(parent)
    , m_format(new FormatInputView)
{
    connect(m_format, &FormatInputView::formatChanged, this, [this](const TickFormat& format) {
        // A commit can bring the host back to configure() for the same part, which would take the
        // format view out of its row while it is still emitting. configure() returns at once while
        // this is set, and the guard clears it however the handler ends.
        m_committingFormat = true;
        const auto done = qScopeGuard([this] { m_committingFormat = false; });
        if (const AxisItem* axis = current())
            commit(axisTickFormatEdit(*axis, format));
    });
}

// Once buildFont() has put the format view in a row, that row owns and deletes it; only a view
// without a parent is left to the panel. The guarded pointer is null if the view is already gone.
AxisPartInspectorPanel::~AxisPartInspectorPanel()
{
    // Not in a section's rows (a line part shown last): the panel's own.
    if (m_format && !m_format->parent())
        delete m_format.data();
}

std::vector<inspector::CollapsibleSectionView*> AxisPartInspectorPanel::makeSections()
{
    // Both shells start hidden and untitled; configure() names and shows the ones a part needs.
    m_shell1 = panelSection(QString(), false);
    m_shell2 = panelSection(QString(), false);
    m_shell1->hide();
    m_shell2->hide();
    return {m_shell1, m_shell2};
}

void AxisPartInspectorPanel::configure(const std::string& elementId)
{
    if (m_committingFormat)
        return;
    const ElementId parsed = parseElementId(elementId);
    // Order matters here: parsed.part is read only once the kind says there is one. An id of
    // another sort leaves the panel as it was.
    if (parsed.kind != ElementIdKind::part || !isAxisPart(*parsed.part))
        return;
    const ChartItem* item = delegate() ? chartItem(parsed.itemId) : nullptr;
    const AxisItem* found = item ? item->as<AxisItem>() : nullptr;
    if (!found)
        return;
    sections();
    const AxisItem axis = *found;

    // Which row has the focus, when the same part is built again.
    // The rows of the part's shown sections, in order.
    const auto shownRows = [this](ElementPart part) -> std::vector<QPointer<QWidget>> {
        if (part == ElementPart::ticks)
            return {m_rows1.data(), m_rows2.data()};
        return {m_rows1.data()};
    };
    // Read before the ids and rows change. shownRows() looks at the members when it is called, so
    // it gives the old rows here and the new ones at the end. On the first call m_rows1 is null
    // and there is no focus to keep.
    const std::optional<size_t> focused = m_axisId == parsed.itemId && m_part == parsed.part && m_rows1
        ? focusedControl(shownRows(*parsed.part))
        : std::nullopt;

    // A row of the old rows that loses the focus as they go ends its edit:
    // what is being shown (an undo, a commit) wins over it.
    const QScopedValueRollback configuring(m_configuring, true);
    // From here on current() answers the new axis. The guard above has to be up already, or an
    // edit ended by an old row would be applied to the wrong axis.
    m_axisId = parsed.itemId;
    m_part = parsed.part;
    // The format well stays the panel's while the new rows are built.
    if (m_format && m_format->parent())
        m_format->setParent(nullptr);
    switch (*parsed.part) {
    case ElementPart::line:
        m_shell1->setTitle(tr("Line"));
        m_rows1 = buildLine(axis);
        m_shell1->setContentView(m_rows1);
        m_shell1->show();
        m_shell2->hide();
        break;
    case ElementPart::ticks:
        m_shell1->setTitle(tr("Font"));
        m_rows1 = buildFont(axis);
        m_shell1->setContentView(m_rows1);
        m_shell2->setTitle(tr("Sizing"));
        m_rows2 = buildSizing(axis);
        m_shell2->setContentView(m_rows2);
        m_shell1->show();
        m_shell2->show();
        break;
    default: // the title: the text panel's
        m_shell1->hide();
        m_shell2->hide();
        break;
    }

    // Nothing is built for the label, and m_rows1 may still hold the rows of the part shown
    // before, which are hidden and must not get the focus.
    if (*parsed.part != ElementPart::label)
        restoreFocus(shownRows(*parsed.part), focused);
}

// Range and step come from axisNumberRow(). The callback keeps only which number it edits and not
// the axis, so the edit is made from the axis as it is when the field reports.
void AxisPartInspectorPanel::addNumber(inspector::InspectorControlsView* rows, const QString& title, AxisNumber number,
    const AxisItem& axis)
{
    const AxisNumberRow spec = axisNumberRow(number);
    const QPointer<AxisPartInspectorPanel> self(this);
    addNumberRow(rows, title, spec.range, tr("pt"), axisNumber(axis, number),
        [self, number](double value) {
            if (const AxisItem* shown = self ? self->current() : nullptr)
                self->commit(axisNumberEdit(*shown, number, value));
        },
        {true, spec.step});
}

inspector::InspectorControlsView* AxisPartInspectorPanel::buildLine(const AxisItem& axis)
{
    auto* rows = new inspector::InspectorControlsView;
    const QPointer<AxisPartInspectorPanel> self(this);
    addNumber(rows, tr("Width"), AxisNumber::width, axis);
    rows->addColorRow(tr("Color"), axis.style.axisColor, true,
        [self](const Color& color) {
            if (const AxisItem* shown = self ? self->current() : nullptr)
                self->sendLivePatch(PropertyPatch::axisColor(shown->id(), color));
        },
        [self](const Color& color) {
            if (const AxisItem* shown = self ? self->current() : nullptr)
                self->commit(axisLineColorEdit(*shown, color));
        });
    return rows;
}

inspector::InspectorControlsView* AxisPartInspectorPanel::buildFont(const AxisItem& axis)
{
    auto* rows = new inspector::InspectorControlsView;
    const QPointer<AxisPartInspectorPanel> self(this);
    m_font = new FontSectionView(axisTickFont(axis), rows);
    // The font is previewed as a whole changed item, where the colours send a single patch. Both
    // are taken back in the same way, through abandon().
    connect(m_font, &FontSectionView::fontPreviewed, this, [this](const Font& font) {
        // A step back to the stored font draws the axis as it is.
        if (const AxisItem* shown = current()) {
            const auto edit = axisTickFontEdit(*shown, font);
            previewItem(edit ? edit->item : ChartItem(*shown));
        }
    });
    connect(m_font, &FontSectionView::fontCommitted, this, [this](const Font& font) {
        if (const AxisItem* shown = current())
            commit(axisTickFontEdit(*shown, font));
    });
    connect(m_font, &FontSectionView::previewWithdrawn, this, &AxisPartInspectorPanel::abandon);
    rows->layout()->addWidget(m_font);
    rows->addSeparator();

    auto* formatRow = new QWidget(rows);
    auto* formatLayout = new QHBoxLayout(formatRow);
    formatLayout->setContentsMargins(0, 0, 0, 0);
    formatLayout->setSpacing(8);
    addProminentRowTitle(formatLayout, tr("Format"), formatRow);
    // Runs while m_configuring is set, so a formatChanged raised by setting the format would
    // commit nothing.
    m_format->setFormat(axis.tickFormat,
        axisFormatSample(axis, delegate() ? delegate()->reportedAxisDomain(axis.id()) : std::nullopt));
    m_format->setParent(formatRow);
    formatLayout->addWidget(m_format);
    // Qt hides a widget when its parent changes, so the view has to be shown again after each move
    // into a new row.
    m_format->show();
    rows->layout()->addWidget(formatRow);
    rows->addSeparator();

    rows->addColorRow(tr("Color"), axis.style.textColor, true,
        [self](const Color& color) {
            if (const AxisItem* shown = self ? self->current() : nullptr)
                self->sendLivePatch(PropertyPatch::textColor(shown->id(), color));
        },
        [self](const Color& color) {
            if (const AxisItem* shown = self ? self->current() : nullptr)
                self->commit(axisTickColorEdit(*shown, color));
        });
    return rows;
}

inspector::InspectorControlsView* AxisPartInspectorPanel::buildSizing(const AxisItem& axis)
{
    auto* rows = new inspector::InspectorControlsView;
    const QPointer<AxisPartInspectorPanel> self(this);
    addNumber(rows, tr("Tick Length"), AxisNumber::tickLength, axis);
    addNumber(rows, tr("Spacing"), AxisNumber::spacing, axis);
    rows->addSegmentedRow(tr("Anchor"), {tr("Start"), tr("Center"), tr("End")}, tickAnchorIndex(axis.style.tickTextAnchor),
        [self](int index) {
            const AxisItem* shown = self ? self->current() : nullptr;
            // The segment's position is used directly on tickAnchorOptions, so that list has to
            // keep the order Start, Center, End. An index outside it, such as -1, is ignored.
            if (shown && index >= 0 && size_t(index) < tickAnchorOptions.size())
                self->commit(axisTickAnchorEdit(*shown, tickAnchorOptions[size_t(index)]));
        });
    // A rotation that tickRotationIndex() finds no place for is passed as -1, which matches none
    // of the four segments.
    rows->addSegmentedRow(tr("Rotation"), {tr("Auto"), QStringLiteral("0°"), QStringLiteral("45°"), QStringLiteral("90°")},
        tickRotationIndex(axis.style.tickRotation).value_or(-1), [self](int index) {
            if (const AxisItem* shown = self ? self->current() : nullptr)
                self->commit(axisTickRotationEdit(*shown, index));
        });
    return rows;
}

// Null before the first configure(), or when the id leads to no axis; the callbacks then make no
// edit.
const AxisItem* AxisPartInspectorPanel::current() const
{
    if (!m_axisId)
        return nullptr;
    const ChartItem* item = chartItem(*m_axisId);
    return item ? item->as<AxisItem>() : nullptr;
}

// During configure() this does nothing, not even end a live phase. Otherwise a missing edit means
// that nothing would change, and what was previewed on the way is withdrawn.
void AxisPartInspectorPanel::commit(const std::optional<MarkEdit>& edit)
{
    if (m_configuring)
        return;
    if (edit) {
        commitItem(edit->item, edit->patch, edit->actionName);
        return;
    }
    abandon();
}

// Also connected straight to the font view's previewWithdrawn, so it can run without the check in
// commit(). Outside a live phase it has no effect.
void AxisPartInspectorPanel::abandon()
{
    // Back where it began: what a drag or browse showed is taken back.
    if (m_axisId && isInLivePhase())
        endLivePhase(*m_axisId);
}

} // namespace vorn::panels
