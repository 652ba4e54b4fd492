/*
 * Edits the text of either a text item or an axis title with a single set of controls. refresh and
 * showAxisLabel load them through configureTextItemPanel, which receives this panel and fills it
 * by way of the small loading methods. m_target records which of the two is being edited, so at
 * most one of currentText and currentAxis is non-null. The edit handlers try the text item first
 * and then the axis. Previews go straight to the chart, and finished edits pass through commit,
 * which hands an empty one to abandon.
 */
#include "VornTrevani/ChartPanelsViews/TextItemInspectorPanel.h"

#include "MarkSectionLayout.h"
#include "PlacementRows.h"

#include "VornTrevani/ChartPanels/LabelEditRules.h"

#include "VornTrevani/ChartInspector/InspectorSectionBuilder.h"
#include "VornTrevani/ChartInspectorViews/ColorInputView.h"
#include "VornTrevani/ChartInspectorViews/InspectorControlsView.h"
#include "VornTrevani/ChartInspectorViews/PropertyInputs.h"
#include "VornTrevani/ChartInspectorViews/SegmentedControl.h"

#include <QCheckBox>
#include <QLayout>

#include <algorithm>

namespace vorn::panels {

using namespace chart;

namespace {

inspector::InspectorControlsView* newRows()
{
    return new inspector::InspectorControlsView;
}

} // namespace

TextItemInspectorPanel::TextItemInspectorPanel(QObject* parent)
    : InspectorPanel(parent)
{
}

std::vector<inspector::CollapsibleSectionView*> TextItemInspectorPanel::makeSections()
{
    return {makeFontSection(), makeContentSection(), makeAlignmentSection(), makeRotationSection()};
}

// Font and colour.
inspector::CollapsibleSectionView* TextItemInspectorPanel::makeFontSection()
{
    // The colour row keeps plain callbacks with no receiver object, so each tests this pointer
    // before calling the panel. The font signals are tied to the panel by connect and need no such
    // test.
    const QPointer<TextItemInspectorPanel> self(this);
    auto* font = panelSection(tr("Font"), false);
    auto* fontRows = newRows();
    m_font = new FontSectionView(Font {std::string(Font::defaultFamily), 13, FontWeight::w400, false}, fontRows);
    connect(m_font, &FontSectionView::fontPreviewed, this, &TextItemInspectorPanel::fontPreviewed);
    connect(m_font, &FontSectionView::fontCommitted, this, &TextItemInspectorPanel::fontCommitted);
    connect(m_font, &FontSectionView::previewWithdrawn, this, &TextItemInspectorPanel::abandon);
    fontRows->layout()->addWidget(m_font);
    fontRows->addSeparator();
    m_color = fontRows->addColorRow(
        tr("Color"), Color::srgb(0, 0, 0, 1), true,
        [self](const Color& color) {
            if (self)
                self->colorPreviewed(color);
        },
        [self](const Color& color) {
            if (self)
                self->colorCommitted(color);
        });
    font->setContentView(fontRows);
    return font;
}

inspector::CollapsibleSectionView* TextItemInspectorPanel::makeContentSection()
{
    auto* content = panelSection(tr("Content"), false);
    auto* contentRows = newRows();
    m_text = new inspector::TextInputView(contentRows);
    m_text->setAccessibleName(tr("Text"));
    // Typing and finishing are handled apart: textTyped only previews, and textEnded commits.
    connect(m_text, &inspector::TextInputView::textEdited, this, &TextItemInspectorPanel::textTyped);
    connect(m_text, &inspector::TextInputView::editingEnded, this, &TextItemInspectorPanel::textEnded);
    contentRows->layout()->addWidget(m_text);
    content->setContentView(contentRows);
    return content;
}

// Alignment and placement.
inspector::CollapsibleSectionView* TextItemInspectorPanel::makeAlignmentSection()
{
    const QPointer<TextItemInspectorPanel> self(this);
    auto* alignment = panelSection(tr("Alignment"), false);
    auto* alignmentRows = newRows();
    // The callback receives the segment's position, here 0 for left, 1 for center and 2 for right.
    // The edit functions and selectAlignmentSegments work with the same positions, so reordering
    // the segments changes what a click means. The flag tells the two rows apart.
    m_alignment = alignmentRows->addSymbolSegmentedRow(
        {{QStringLiteral("text.alignleft"), tr("Left")}, {QStringLiteral("text.aligncenter"), tr("Center")},
            {QStringLiteral("text.alignright"), tr("Right")}},
        0, [self](int segment) {
            if (self)
                self->alignmentPicked(segment, false);
        });
    m_verticalAlignment = alignmentRows->addSymbolSegmentedRow(
        {{QStringLiteral("align.vertical.top"), tr("Top")}, {QStringLiteral("align.vertical.center"), tr("Middle")},
            {QStringLiteral("align.vertical.bottom"), tr("Bottom")}},
        0, [self](int segment) {
            if (self)
                self->alignmentPicked(segment, true);
        });
    // The placement rows sit in a view of their own so that setPositionBlockHidden can hide them,
    // separator included, in one call.
    m_positionBlock = new inspector::InspectorControlsView(alignmentRows);
    m_positionBlock->addSeparator();
    // The placement rows hold no item themselves. They ask for it, commit through this panel and
    // reach the delegate by these callbacks, which yield nothing or do nothing once the panel is
    // gone.
    const PlacementRows placement = addPlacementRows(
        m_positionBlock,
        [self]() -> std::optional<ChartItem> {
            // For an axis title currentText() is null, so the rows are given no item to place.
            if (const TextItem* item = self ? self->currentText() : nullptr)
                return ChartItem(*item);
            return std::nullopt;
        },
        [self](const std::optional<MarkEdit>& edit) {
            if (self)
                self->commit(edit);
        },
        [self](bool on) {
            if (self && self->delegate())
                self->delegate()->setShowsPinGuides(on);
        },
        [self]() -> InspectorPanelDelegate* { return self ? self->delegate() : nullptr; });
    m_positionMode = placement.mode;
    m_pins = placement.pins;
    m_guides = placement.guides;
    alignmentRows->layout()->addWidget(m_positionBlock);
    alignment->setContentView(alignmentRows);
    return alignment;
}

inspector::CollapsibleSectionView* TextItemInspectorPanel::makeRotationSection()
{
    m_rotationShell = panelSection(tr("Rotation"), false);
    m_rotation = new RotationSectionView(0);
    connect(m_rotation, &RotationSectionView::rotationPreviewed, this, &TextItemInspectorPanel::rotationPreviewed);
    connect(m_rotation, &RotationSectionView::rotationCommitted, this, &TextItemInspectorPanel::rotationCommitted);
    connect(m_rotation, &RotationSectionView::previewWithdrawn, this, &TextItemInspectorPanel::abandon);
    setSingleContent(m_rotationShell, m_rotation);
    return m_rotationShell;
}

// ---------------------------------------------------------------- loading

void TextItemInspectorPanel::refresh(const ChartItem& item)
{
    const auto* text = item.as<TextItem>();
    if (!text)
        return;
    // Must come first: the loaders below write to controls that are assigned while the sections
    // are made.
    sections();
    // The loading works from a copy, so a change to the caller's item on the way does not mix old
    // and new values in the controls.
    const TextItem shown = *text;
    inspector::configureTextItemPanel(shown, *this);
    // The loading hides the placement controls; a text item is placed from
    // here too.
    showPlacement({m_positionMode, m_pins, m_guides}, ChartItem(shown), shown.position,
        delegate() && delegate()->showsPinGuides());
    m_positionBlock->show();
}

void TextItemInspectorPanel::showAxisLabel(const AxisItem& axis)
{
    sections();
    // The same loading as a text item's; the edits then reach the axis.
    inspector::configureTextItemPanel(inspector::TextPanelContent {axis.id(), axisLabelFont(axis), axisLabelColor(axis),
                                          axis.label.value_or(std::string()), axis.style.labelAlignment,
                                          axis.style.labelVerticalAlignment, axis.style.labelRotation},
        *this);
    // Assigned after the loading because setTarget can only record a text item. Set earlier, this
    // could be overwritten, and edits would then look for a text item under the axis's id.
    m_target = AxisLabelTarget {axis.id()};
}

void TextItemInspectorPanel::setTarget(const std::string& itemId)
{
    m_target = TextTarget {itemId};
}

void TextItemInspectorPanel::loadFont(const Font& font)
{
    m_font->showFont(font);
}

void TextItemInspectorPanel::showColor(const Color& color)
{
    m_color->setValue(color);
}

void TextItemInspectorPanel::showText(const QString& text)
{
    // An equal string is not written again, so a reload during typing leaves the field untouched.
    if (m_text->text() != text)
        m_text->setText(text);
}

void TextItemInspectorPanel::selectAlignmentSegments(int horizontal, int vertical)
{
    m_alignment->setSelectedIndex(horizontal);
    m_verticalAlignment->setSelectedIndex(vertical);
}

void TextItemInspectorPanel::setPositionBlockHidden(bool hidden)
{
    m_positionBlock->setHidden(hidden);
}

void TextItemInspectorPanel::showRotation(double degrees, int)
{
    // The section shows the whole degree in its field itself.
    m_rotation->setDegrees(degrees);
}

void TextItemInspectorPanel::setRotationSectionShown(bool shown)
{
    m_rotationShell->setVisible(shown);
}

// ---------------------------------------------------------------- edits

const TextItem* TextItemInspectorPanel::currentText() const
{
    const auto* target = m_target ? std::get_if<TextTarget>(&*m_target) : nullptr;
    const ChartItem* item = target ? chartItem(target->itemId) : nullptr;
    return item ? item->as<TextItem>() : nullptr;
}

const AxisItem* TextItemInspectorPanel::currentAxis() const
{
    const auto* target = m_target ? std::get_if<AxisLabelTarget>(&*m_target) : nullptr;
    const ChartItem* item = target ? chartItem(target->axisId) : nullptr;
    return item ? item->as<AxisItem>() : nullptr;
}

// Reads the id from the target alone, without looking up the item, so it is available even when
// the item cannot be found. After the text case is ruled out, std::get relies on the target being
// an axis label.
std::optional<std::string> TextItemInspectorPanel::targetId() const
{
    if (!m_target)
        return std::nullopt;
    if (const auto* text = std::get_if<TextTarget>(&*m_target))
        return text->itemId;
    return std::get<AxisLabelTarget>(*m_target).axisId;
}

// An empty edit still has to take back what was previewed before it, hence the call to abandon.
void TextItemInspectorPanel::commit(const std::optional<MarkEdit>& edit)
{
    if (edit)
        commitItem(edit->item, edit->patch, edit->actionName);
    else
        abandon();
}

// Ends the preview and puts the controls back. Outside a live phase it returns at once, so the
// withdrawal signals may arrive when nothing was previewed.
void TextItemInspectorPanel::abandon()
{
    const auto id = targetId();
    if (!id || !isInLivePhase())
        return;
    // The phase is closed before the axis is fetched, so the controls are loaded from the axis as
    // it stands afterwards.
    endLivePhase(*id);
    // The base reloads text items; an axis's title is loaded here.
    if (const AxisItem* axis = currentAxis()) {
        // showAxisLabel replaces the target that currentAxis() was found through, so it gets its
        // own copy of the axis.
        const AxisItem shown = *axis;
        showAxisLabel(shown);
    }
}

// Both kinds of target take a small patch here, with a different property for each. With neither
// loaded the colour is dropped.
void TextItemInspectorPanel::colorPreviewed(const Color& color)
{
    if (const TextItem* text = currentText())
        sendLivePatch(PropertyPatch::color(text->id(), color));
    else if (const AxisItem* axis = currentAxis())
        sendLivePatch(PropertyPatch::labelColor(axis->id(), color));
}

void TextItemInspectorPanel::colorCommitted(const Color& color)
{
    if (const TextItem* text = currentText())
        commit(textColorEdit(*text, color));
    else if (const AxisItem* axis = currentAxis())
        commit(axisLabelColorEdit(*axis, color));
}

void TextItemInspectorPanel::textTyped(const QString& typed)
{
    const std::string text = typed.toStdString();
    if (const TextItem* item = currentText()) {
        // A text item previews its emptied text too, unlike the axis title below.
        sendLivePatch(PropertyPatch::text(item->id(), text));
    } else if (const AxisItem* axis = currentAxis()) {
        // While the title is emptied the last text stays on the chart.
        if (text.empty())
            return;
        // Typed back to the stored title: the axis is drawn as it is.
        const auto edit = axisLabelTextEdit(*axis, text);
        previewItem(edit ? edit->item : ChartItem(*axis));
    }
}

// The final text goes to the edit functions even when it is empty; the early return of textTyped
// has no counterpart here.
void TextItemInspectorPanel::textEnded(const QString& typed)
{
    const std::string text = typed.toStdString();
    if (const TextItem* item = currentText())
        commit(textContentEdit(*item, text));
    else if (const AxisItem* axis = currentAxis())
        commit(axisLabelTextEdit(*axis, text));
}

// A click on a segment is a complete edit, so it is committed without a preview. The flag selects
// the vertical or the horizontal rule, and the segment position is passed on unchanged.
void TextItemInspectorPanel::alignmentPicked(int segment, bool vertical)
{
    if (const TextItem* item = currentText())
        commit(vertical ? textVerticalAlignmentEdit(*item, segment) : textAlignmentEdit(*item, segment));
    else if (const AxisItem* axis = currentAxis())
        commit(vertical ? axisLabelVerticalAlignmentEdit(*axis, segment) : axisLabelAlignmentEdit(*axis, segment));
}

// A text item's font is sent as a patch, while an axis label's font is previewed as a whole axis.
void TextItemInspectorPanel::fontPreviewed(const Font& font)
{
    if (const TextItem* item = currentText()) {
        sendLivePatch(PropertyPatch::font(item->id(), font));
    } else if (const AxisItem* axis = currentAxis()) {
        const auto edit = axisLabelFontEdit(*axis, font);
        // When there is no edit, the axis as stored is previewed, which replaces a font shown a
        // moment earlier.
        previewItem(edit ? edit->item : ChartItem(*axis));
    }
}

void TextItemInspectorPanel::fontCommitted(const Font& font)
{
    if (const TextItem* item = currentText())
        commit(textFontEdit(*item, font));
    else if (const AxisItem* axis = currentAxis())
        commit(axisLabelFontEdit(*axis, font));
}

// RotationSectionView already emits normalized angles; normalizing again keeps the patch within a
// turn for other callers as well.
void TextItemInspectorPanel::rotationPreviewed(double degrees)
{
    if (const TextItem* item = currentText())
        sendLivePatch(PropertyPatch::rotation(item->id(), normalizedRotation(degrees)));
    else if (const AxisItem* axis = currentAxis())
        sendLivePatch(PropertyPatch::labelRotation(axis->id(), normalizedRotation(degrees)));
}

// The angle is passed to the edit functions as received. If they yield no edit, commit ends the
// preview that the turning dial began.
void TextItemInspectorPanel::rotationCommitted(double degrees)
{
    if (const TextItem* item = currentText())
        commit(textRotationEdit(*item, degrees));
    else if (const AxisItem* axis = currentAxis())
        commit(axisLabelRotationEdit(*axis, degrees));
}

} // namespace vorn::panels
