/*
 * Builds a help card for one symbol and shows it in a popup next to a word. The view takes its own
 * info and theme and builds its labels from them once, in its constructor, so another symbol or
 * theme needs a new view. The local helpers each make one piece as a child of the widget they are
 * given, and the layouts then place the pieces. Widths are fixed, which lets the height follow
 * from the wrapped text: the popup measures that height each time it is shown, before it picks its
 * place on the screen.
 */
#include "VornEditor/Views/QuickHelpPopover.h"

#include "VornEditor/Views/EditorPalette.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace vorn::editor {

namespace {

QFont systemFont(int pointSize, QFont::Weight weight = QFont::Normal)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSize(pointSize);
    font.setWeight(weight);
    return font;
}

// The colour goes into the palette's WindowText role, which QLabel uses for plain text. The parent
// owns the label.
QLabel* label(const QString& text, const QFont& font, const QColor& colour, QWidget* parent)
{
    auto* result = new QLabel(text, parent);
    result->setFont(font);
    result->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QPalette colours = result->palette();
    colours.setColor(QPalette::WindowText, colour);
    result->setPalette(colours);
    return result;
}

// The fixed width gives the wrapped text a definite height, which showBelow depends on when it
// measures the card.
QLabel* wrapping(const QString& text, const QFont& font, const QColor& colour, QWidget* parent)
{
    QLabel* result = label(text, font, colour, parent);
    result->setWordWrap(true);
    result->setFixedWidth(QuickHelpPopoverView::contentWidth);
    return result;
}

// A QFrame without a frame shape, so all that shows is its background fill: one pixel high, at 31
// of 255 or about 12 percent opacity.
QWidget* divider(bool dark, QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFixedSize(QuickHelpPopoverView::contentWidth, 1);
    line->setAutoFillBackground(true);
    QPalette colours = line->palette();
    colours.setColor(QPalette::Window, dark ? QColor(255, 255, 255, 31) : QColor(0, 0, 0, 31));
    line->setPalette(colours);
    return line;
}

// A kind's badge at the header's trailing end: aggregates and expanding
// functions have one, in their name's colour.
QLabel* kindBadge(const QuickHelpInfo& info, const VornEditorTheme& theme, bool dark, QWidget* parent)
{
    // Any kind other than aggregateFunction would come out as "Expand", so the caller has to check
    // the kind first, as header() does.
    const bool aggregate = info.kind == QuickHelpInfo::Kind::aggregateFunction;
    const QColor style = toQColor(aggregate ? theme.aggregateFunctionNameStyle.color : theme.expandFunctionNameStyle.color);
    // One theme colour serves at three strengths: full for the text, partly transparent for the
    // border and fainter still for the fill. Dark panels use the stronger values.
    QColor background = style;
    background.setAlphaF(dark ? 0.18f : 0.14f);
    QColor border = style;
    border.setAlphaF(dark ? 0.6f : 0.45f);
    QLabel* badge = label(aggregate ? QuickHelpPopoverView::tr("Aggregate") : QuickHelpPopoverView::tr("Expand"),
        systemFont(10, QFont::DemiBold), style, parent);
    badge->setObjectName(QStringLiteral("QuickHelpKindBadge"));
    // Undoes the text selection that label() switched on.
    badge->setTextInteractionFlags(Qt::NoTextInteraction);
    badge->setContentsMargins(6, 2, 6, 2);
    badge->setStyleSheet(QStringLiteral("QLabel { background: rgba(%1,%2,%3,%4); border: 1px solid rgba(%5,%6,%7,%8); border-radius: 4px; }")
                             .arg(background.red()).arg(background.green()).arg(background.blue()).arg(background.alphaF())
                             .arg(border.red()).arg(border.green()).arg(border.blue()).arg(border.alphaF()));
    return badge;
}

// The header: the symbol's name, then its kind's badge if it has one. The
// badge keeps its width; a name too long for what is left is cut at its
// end (the whole name in its tooltip).
QWidget* header(const QuickHelpInfo& info, const VornEditorTheme& theme, bool dark, const QColor& text, QWidget* parent)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    const QFont nameFont = systemFont(17, QFont::Bold);
    QLabel* name = label(info.symbolName, nameFont, text, parent);
    name->setObjectName(QStringLiteral("QuickHelpName"));
    row->addWidget(name);
    int room = QuickHelpPopoverView::contentWidth;
    if (info.kind == QuickHelpInfo::Kind::aggregateFunction || info.kind == QuickHelpInfo::Kind::expandFunction) {
        QLabel* badge = kindBadge(info, theme, dark, parent);
        badge->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        // What the badge and the gap take is lost to the name: a badge 60 wide leaves the name
        // contentWidth - 68.
        room -= badge->sizeHint().width() + row->spacing();
        row->addStretch(1);
        row->addWidget(badge);
    }
    // Measured in the label's own font, as another one would cut at the wrong place. A name that
    // fits comes back unchanged, which is how the next test knows whether it was cut.
    const QString shown = QFontMetrics(nameFont).elidedText(info.symbolName, Qt::ElideRight, room);
    if (shown != info.symbolName) {
        name->setText(shown);
        name->setToolTip(info.symbolName);
    }
    name->setMaximumWidth(room);
    auto* box = new QWidget(parent);
    // setLayout gives the row to the box and makes the box the parent of the name and the badge,
    // which were created under the outer parent.
    box->setLayout(row);
    row->setContentsMargins(0, 0, 0, 0);
    box->setFixedWidth(QuickHelpPopoverView::contentWidth);
    return box;
}

// The signature in a selectable block of its own.
QLabel* signatureBlock(const QString& html, bool dark, QWidget* parent)
{
    auto* block = new QLabel(parent);
    block->setObjectName(QStringLiteral("QuickHelpSignature"));
    block->setTextFormat(Qt::RichText);
    block->setText(html);
    block->setWordWrap(true);
    block->setTextInteractionFlags(Qt::TextSelectableByMouse);
    block->setContentsMargins(10, 8, 10, 8);
    block->setFixedWidth(QuickHelpPopoverView::contentWidth);
    const QColor background = dark ? QColor(30, 32, 40) : Qt::white;
    // The selector matches by object name, so the name set above and the one in this style sheet
    // have to change together.
    block->setStyleSheet(QStringLiteral("QLabel#QuickHelpSignature { background: %1; border-radius: 4px; }").arg(background.name()));
    return block;
}

// A parameter's name in bold fixed type over its description.
QLayout* parameterRow(const QuickHelpInfo::Parameter& parameter, const QColor& text, QWidget* parent)
{
    // The row has no parent yet: the caller's addLayout takes ownership of it. The labels belong
    // to the parent from the start.
    auto* row = new QVBoxLayout;
    row->setSpacing(2);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPointSize(13);
    mono.setBold(true);
    row->addWidget(label(parameter.name, mono, text, parent));
    row->addWidget(wrapping(parameter.description.isEmpty() ? QuickHelpPopoverView::tr("No description.") : parameter.description,
        systemFont(13), text, parent));
    return row;
}

} // namespace

QuickHelpPopoverView::QuickHelpPopoverView(QuickHelpInfo info, VornEditorTheme theme, QWidget* parent)
    : QWidget(parent)
    , m_info(std::move(info))
    , m_theme(std::move(theme))
{
    setObjectName(QStringLiteral("QuickHelpPopoverView"));
    // Reads m_info because the parameter has already been moved from. buildContent() likewise
    // needs both members to be set.
    setAccessibleName(tr("Quick help for %1").arg(m_info.symbolName));
    buildContent();
}

// Reads the titles back from the finished labels, so it finds only headings with the object name
// that buildContent gives them.
QStringList QuickHelpPopoverView::sectionTitles() const
{
    QStringList titles;
    for (const QLabel* section : findChildren<QLabel*>(QStringLiteral("QuickHelpSectionTitle")))
        titles.append(section->text());
    return titles;
}

// To be run once per view: it installs the layout, and a widget can hold only one. Optional parts
// that are absent add no widget, and so no gap.
void QuickHelpPopoverView::buildContent()
{
    const bool dark = m_theme.panelTheme == AutocompletePanelTheme::dark;
    const QColor text = dark ? Qt::white : Qt::black;
    m_stack = new QVBoxLayout(this);
    m_stack->setContentsMargins(16, 16, 16, 16);
    m_stack->setSpacing(10);
    m_stack->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_stack->addWidget(header(m_info, m_theme, dark, text, this));
    if (m_info.summary)
        m_stack->addWidget(wrapping(*m_info.summary, systemFont(13), text, this));
    if (m_info.signature)
        m_stack->addWidget(signatureBlock(toHtml(*m_info.signature), dark, this));
    const auto section = [&](const QString& title) {
        m_stack->addWidget(divider(dark, this));
        QLabel* heading = label(title, systemFont(14, QFont::Bold), text, this);
        heading->setObjectName(QStringLiteral("QuickHelpSectionTitle"));
        m_stack->addWidget(heading);
    };
    // One described parameter is enough to list them all. If only the second of two has a
    // description, both get a row and the first says "No description."; if neither has one, the
    // section is left out.
    const bool describedParameter = std::any_of(m_info.parameters.begin(), m_info.parameters.end(),
        [](const QuickHelpInfo::Parameter& parameter) { return !parameter.description.isEmpty(); });
    if (describedParameter) {
        section(tr("Parameters"));
        for (const QuickHelpInfo::Parameter& parameter : m_info.parameters)
            m_stack->addLayout(parameterRow(parameter, text, this));
    }
    if (m_info.returnDescription) {
        section(tr("Return Value"));
        m_stack->addWidget(wrapping(*m_info.returnDescription, systemFont(13), text, this));
    }
    if (m_info.discussion) {
        section(tr("Discussion"));
        m_stack->addWidget(wrapping(*m_info.discussion, systemFont(13), text, this));
    }
    // The 16 pixel margins on both sides count towards this width.
    setFixedWidth(popoverWidth);
}

QuickHelpPopover::QuickHelpPopover(QuickHelpInfo info, VornEditorTheme theme, QWidget* owner)
    : QFrame(owner, Qt::Popup | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("QuickHelpPopover"));
    setAccessibleName(tr("Quick help"));
    // Closing only hides the popup, so it can be shown again. It lives until its owner deletes it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // Has to be read before the theme is moved into the view below.
    const bool dark = theme.panelTheme == AutocompletePanelTheme::dark;
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, dark ? QColor(40, 42, 50) : QColor(246, 246, 246));
    setPalette(colours);
    setFrameShape(QFrame::StyledPanel);
    m_content = new QuickHelpPopoverView(std::move(info), std::move(theme), this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_content);
}

// wordRect must be in global screen coordinates: it is compared with screen geometry and used to
// move a top-level window.
void QuickHelpPopover::showBelow(const QRect& wordRect)
{
    // As high as the wrapped texts need at the fixed width.
    QLayout* content = m_content->layout();
    // The plain size hint does not reflect how the texts wrap at this width, so the layout is
    // asked for its height at popoverWidth when it can tell.
    const int contentHeight = content->hasHeightForWidth()
        ? content->totalHeightForWidth(QuickHelpPopoverView::popoverWidth)
        : m_content->sizeHint().height();
    m_content->setFixedHeight(contentHeight);
    adjustSize();
    // Centred under the word with a gap of 4: a word centred on x 300 puts a popup 400 wide at x
    // 100.
    QPoint topLeft(wordRect.center().x() - width() / 2, wordRect.bottom() + 4);
    if (const QScreen* screen = QGuiApplication::screenAt(wordRect.center())) {
        const QRect area = screen->availableGeometry();
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // does not allow. A popup wider than the screen thus starts at the left edge.
        topLeft.setX(std::clamp(topLeft.x(), area.left(), std::max(area.left(), area.right() - width())));
        // Without room below, it goes above the word: with the word's top at 700 and a height of
        // 300, it starts at 396. If that is too high as well, it is held at the top of the screen
        // area and may cover the word.
        if (topLeft.y() + height() > area.bottom())
            topLeft.setY(std::max(area.top(), wordRect.top() - 4 - height()));
    }
    move(topLeft);
    show();
}

} // namespace vorn::editor
