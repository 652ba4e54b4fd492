/*
 * Edits one font through several controls that share the working copy m_font. Browsing a menu,
 * typing a size or dragging the slider sends fontPreviewed, while a finished choice goes through
 * commit(), which copies m_font into m_settled and sends fontCommitted. An abandoned size edit
 * restores m_settled first. A dismissed menu just sends previewWithdrawn, since browsing works on
 * a copy and leaves m_font alone. Handlers for finished choices change m_font, then call
 * refreshControls(), then commit(), so the controls already agree with each other when listeners
 * hear of the change.
 */
#include "VornTrevani/ChartPanelsViews/FontSectionView.h"

#include "VornTrevani/ChartInspector/InspectorSectionBuilder.h"
#include "VornTrevani/ControlsViews/SymbolIcons.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace vorn::panels {

using namespace chart;

namespace {

// The weight entries: their titles shown as they stand, each drawn in its weight.
struct WeightEntry {
    const char* title;
    FontWeight weight;
    QFont::Weight drawn;
};
// The position in this table is also the row in the typeface menu: the menu is filled in this
// order and its handlers index straight back into the table. Row 3, for example, is Regular and
// stores w400.
constexpr std::array<WeightEntry, 9> weightEntries {{
    {"Thin", FontWeight::w100, QFont::Thin},
    {"Extra Light", FontWeight::w200, QFont::ExtraLight},
    {"Light", FontWeight::w300, QFont::Light},
    {"Regular", FontWeight::w400, QFont::Normal},
    {"Medium", FontWeight::w500, QFont::Medium},
    {"Semi Bold", FontWeight::w600, QFont::DemiBold},
    {"Bold", FontWeight::w700, QFont::Bold},
    {"Extra Bold", FontWeight::w800, QFont::ExtraBold},
    {"Black", FontWeight::w900, QFont::Black},
}};

// The system font appears in the list under a display title that is not a family name, so it is
// mapped to Font::defaultFamily before it is stored. Other titles are stored as they are.
// refreshControls() goes the other way with familyDisplayTitle().
std::string familyOfTitle(const QString& title)
{
    return title == InspectorSectionBuilder::systemFontTitle() ? std::string(Font::defaultFamily) : title.toStdString();
}

QHBoxLayout* rowLayout()
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    return row;
}

} // namespace

FontSectionView::FontSectionView(const Font& initial, QWidget* parent)
    : QWidget(parent)
    , m_font(initial)
    , m_settled(initial)
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(8);
    makeFamilySelector();
    stack->addWidget(m_family);
    stack->addLayout(makeTypefaceAndSizeRow());
    stack->addLayout(makeSizeSliderRow());
    stack->addLayout(makeStyleRow());
    // Must come last, because it writes to the controls that the calls above create.
    refreshControls();
}

void FontSectionView::makeFamilySelector()
{
    m_family = new inspector::FontFamilySelector(inspector::fontFamilyNames(), this);
    m_family->setToolTip(tr("Font Family"));
    m_family->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    connect(m_family, &inspector::FontFamilySelector::familyChosen, this, [this](const QString& title) {
        // The list's closing may have queued a withdrawal in eventFilter(). Clearing the flag
        // cancels it, so previewWithdrawn does not follow the commit made here.
        m_pendingMenuRevert = false;
        m_font.family = familyOfTitle(title);
        refreshControls();
        commit();
    });
    // Browsing the open list shows each family on the chart.
    connect(m_family, &QComboBox::highlighted, this, [this](int index) {
        // Previews are limited to an open list because it is the list's hiding that withdraws
        // them. One sent while the list is closed would have nothing to take it back.
        if (!m_family->view()->isVisible() || index < 0)
            return;
        // The browsed family goes into a copy. m_font keeps the chosen one, so a dismissed list
        // needs no restoring here.
        Font browsed = m_font;
        browsed.family = familyOfTitle(m_family->itemText(index));
        Q_EMIT fontPreviewed(browsed);
    });
    m_family->view()->installEventFilter(this);
}

// The typeface menu beside the size field.
QHBoxLayout* FontSectionView::makeTypefaceAndSizeRow()
{
    auto* second = rowLayout();
    m_weight = new QComboBox(this);
    m_weight->setToolTip(tr("Typeface"));
    m_weight->setAccessibleName(tr("Typeface"));
    m_weight->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    for (const auto& entry : weightEntries) {
        m_weight->addItem(QString::fromLatin1(entry.title), int(entry.weight));
        QFont face = m_weight->font();
        face.setPointSizeF(14);
        face.setWeight(entry.drawn);
        // The item just added is the last one, hence count() - 1. Its font role makes the list
        // draw each title in its own weight.
        m_weight->setItemData(m_weight->count() - 1, face, Qt::FontRole);
    }
    connect(m_weight, &QComboBox::activated, this, [this](int index) {
        // Cleared before the index check, so a queued withdrawal is dropped for a pick that is
        // turned away as well.
        m_pendingMenuRevert = false;
        if (index < 0 || size_t(index) >= weightEntries.size())
            return;
        m_font.weight = weightEntries[size_t(index)].weight;
        refreshControls();
        commit();
    });
    // Works like the family list: a copy with the browsed weight is previewed while the list is
    // open, and eventFilter() withdraws it on dismissal.
    connect(m_weight, &QComboBox::highlighted, this, [this](int index) {
        if (!m_weight->view()->isVisible() || index < 0 || size_t(index) >= weightEntries.size())
            return;
        Font browsed = m_font;
        browsed.weight = weightEntries[size_t(index)].weight;
        Q_EMIT fontPreviewed(browsed);
    });
    m_weight->view()->installEventFilter(this);
    second->addWidget(m_weight, 1);
    m_size = new inspector::NumberComboInputView(this);
    m_size->setMinimumValue(1);
    m_size->setMaximumValue(400);
    m_size->setShowsDecimal(false);
    m_size->setSuffixText(QStringLiteral("px"));
    m_size->setFontSize(13);
    m_size->setPresets({9, 10, 11, 12, 13, 14, 18, 24, 36, 48, 64, 72, 96, 144, 288});
    m_size->setToolTip(tr("Font Size"));
    m_size->setAccessibleName(tr("Font Size"));
    m_size->setFixedWidth(92);
    connect(m_size, &inspector::NumberComboInputView::valueEdited, this, [this](double size) {
        m_font.size = size;
        {
            // The slider ends at 100 while this field goes up to 400. Without the blocker, typing
            // 288 would move the slider to 100, and its valueChanged handler would write 100 back
            // into m_font.size.
            const QSignalBlocker quiet(m_slider);
            m_slider->setValue(int(std::lround(size)));
        }
        Q_EMIT fontPreviewed(m_font);
    });
    connect(m_size, &inspector::NumberComboInputView::valueCommitted, this, [this](double size) {
        m_font.size = size;
        refreshControls();
        commit();
    });
    // Typing previewed each size that read; an end on text that does not read
    // must not leave the last of them drawn while the stored size stays.
    connect(m_size, &inspector::NumberComboInputView::editAbandoned, this, &FontSectionView::withdrawPreview);
    second->addWidget(m_size);
    return second;
}

// The size slider between a small and a large "T".
QHBoxLayout* FontSectionView::makeSizeSliderRow()
{
    auto* third = rowLayout();
    const auto letter = [this](double size) {
        auto* label = new QLabel(QStringLiteral("T"), this);
        QFont face = label->font();
        face.setPointSizeF(size);
        label->setFont(face);
        label->setForegroundRole(QPalette::PlaceholderText);
        label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        return label;
    };
    third->addWidget(letter(10));
    m_slider = new inspector::CommittingSlider(Qt::Horizontal, this);
    m_slider->setRange(1, 100);
    m_slider->setAccessibleName(tr("Font Size"));
    connect(m_slider, &QSlider::valueChanged, this, [this](int size) {
        // valueChanged also fires when code moves the slider. Values set during refreshControls()
        // are not edits and must not replace a stored size that is fractional or above 100.
        if (m_refreshing)
            return;
        m_font.size = size;
        m_size->setValue(size);
        Q_EMIT fontPreviewed(m_font);
    });
    // The drag has already put its last value into m_font.size, so the end of the edit has nothing
    // to read from the slider and just settles it.
    connect(m_slider, &inspector::CommittingSlider::editEnded, this, [this] {
        refreshControls();
        commit();
    });
    connect(m_slider, &inspector::CommittingSlider::editAbandoned, this, &FontSectionView::withdrawPreview);
    third->addWidget(m_slider, 1);
    third->addWidget(letter(17));
    return third;
}

// Bold, italic, underline, strikethrough and the options menu.
QHBoxLayout* FontSectionView::makeStyleRow()
{
    auto* fourth = rowLayout();
    fourth->setSpacing(0);
    const std::array<std::pair<QString, QString>, 4> styles {{
        {QStringLiteral("B"), tr("Bold")},
        {QStringLiteral("I"), tr("Italic")},
        {QStringLiteral("U"), tr("Underline")},
        {QStringLiteral("S"), tr("Strikethrough")},
    }};
    // The index ties three places together: the face set here, the button stored in m_styles and
    // the branch taken in styleToggled(). Reordering the styles means changing refreshControls()
    // and styleToggled() too.
    for (size_t index = 0; index < styles.size(); ++index) {
        auto* button = new QToolButton(this);
        button->setText(styles[index].first);
        button->setAccessibleName(styles[index].second);
        button->setToolTip(styles[index].second);
        button->setCheckable(true);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        QFont face = button->font();
        face.setBold(index == 0);
        face.setItalic(index == 1);
        face.setUnderline(index == 2);
        face.setStrikeOut(index == 3);
        button->setFont(face);
        // Labels draw neither underline nor strikethrough.
        button->setEnabled(index < 2);
        connect(button, &QToolButton::clicked, this, [this, index](bool on) { styleToggled(int(index), on); });
        fourth->addWidget(button, 1);
        m_styles[index] = button;
    }
    fourth->addSpacing(8);
    m_options = new QToolButton(this);
    m_options->setIcon(symbolIcon(QStringLiteral("gearshape"), palette().color(QPalette::ButtonText)));
    m_options->setAccessibleName(tr("Font Options"));
    m_options->setToolTip(tr("Font Options"));
    m_options->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(m_options);
    m_reset = menu->addAction(tr("Reset Formatting"), this, &FontSectionView::resetFormatting);
    m_options->setMenu(menu);
    fourth->addWidget(m_options);
    return fourth;
}

// Takes a font from outside as both the working and the settled value, and emits neither a preview
// nor a commit. Dropping the pending revert keeps a list that closed just before from withdrawing
// a preview after the new font has arrived.
void FontSectionView::showFont(const Font& font)
{
    m_font = font;
    m_settled = font;
    m_pendingMenuRevert = false;
    refreshControls();
}

void FontSectionView::refreshControls()
{
    m_refreshing = true;
    m_family->setValue(InspectorSectionBuilder::familyDisplayTitle(m_font.family));
    // A weight that matches no entry leaves the menu on the row it had.
    for (size_t index = 0; index < weightEntries.size(); ++index)
        if (weightEntries[index].weight == m_font.weight)
            m_weight->setCurrentIndex(int(index));
    m_size->setValue(m_font.size);
    {
        const QSignalBlocker quiet(m_slider);
        // Clamped and rounded for the slider alone: a size of 12.6 puts it at 13 and 288 puts it
        // at 100, while m_font.size and the number field keep the real value.
        m_slider->setValue(int(std::lround(std::clamp(m_font.size, 1.0, 100.0))));
    }
    // The comparison is strict, so Medium leaves the button unchecked while Semi Bold checks it.
    m_styles[0]->setChecked(int(m_font.weight) > int(FontWeight::w500));
    m_styles[1]->setChecked(m_font.italic);
    m_refreshing = false;
}

// m_settled is updated before the signal, so a listener that calls showFont() in reply has the
// last word on both values.
void FontSectionView::commit()
{
    m_settled = m_font;
    Q_EMIT fontCommitted(m_font);
}

// Goes back to the last font committed or shown. The controls are put right before the signal, as
// the slider and number field may still hold the abandoned size.
void FontSectionView::withdrawPreview()
{
    m_font = m_settled;
    refreshControls();
    Q_EMIT previewWithdrawn();
}

// Switching bold off gives Regular, not the weight held before: Light becomes Bold on the first
// click and Regular on the second. Indexes other than 0 and 1 change nothing and send no commit.
void FontSectionView::styleToggled(int index, bool on)
{
    if (index == 0)
        m_font.weight = on ? FontWeight::w700 : FontWeight::w400;
    else if (index == 1)
        m_font.italic = on;
    else
        return;
    refreshControls();
    commit();
}

// The size is left as it is; family, weight and italic go back to their defaults.
void FontSectionView::resetFormatting()
{
    m_font.family = std::string(Font::defaultFamily);
    m_font.weight = FontWeight::w400;
    m_font.italic = false;
    refreshControls();
    commit();
}

// Tells a pick from a dismissal after a list hides. The flag is raised at once, but the
// zero-length timer reads it when control is back in the event loop. A pick's handler has cleared
// it by then, so nothing is sent; after a dismissal it still stands and the preview is withdrawn.
// The event itself is passed on.
bool FontSectionView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Hide && (watched == m_family->view() || watched == m_weight->view())) {
        // A pick reports before this turns; a dismissal withdraws the browse.
        m_pendingMenuRevert = true;
        QTimer::singleShot(0, this, [self = QPointer<FontSectionView>(this)] {
            if (self && self->m_pendingMenuRevert) {
                self->m_pendingMenuRevert = false;
                Q_EMIT self->previewWithdrawn();
            }
        });
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace vorn::panels
