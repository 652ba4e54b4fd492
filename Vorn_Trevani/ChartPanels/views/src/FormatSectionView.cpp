/*
 * Edits how a value is written out, as a kind with its own settings plus a prefix and a suffix
 * around the value. A one-line text field holds the prefix, a drawn token and the suffix; the
 * section around it keeps everything in m_state and builds its rows from that. Edits change
 * m_state and end in commit(), which sends formatCommitted with the built format. A button shows
 * the format's sample text and opens the section in a popup, passing its commits on as
 * formatChanged. Rows are rebuilt when a choice changes which settings apply, and the text field
 * is carried over from one set of rows to the next.
 */
#include "VornTrevani/ChartPanelsViews/FormatSectionView.h"

#include "ItemPanelRows.h"

#include "VornTrevani/ChartInspectorViews/AnchoredPopup.h"
#include "VornTrevani/ChartInspectorViews/InspectorControlsView.h"
#include "VornTrevani/ChartInspectorViews/PropertyInputs.h"
#include "VornTrevani/ControlsViews/TextWidth.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QFontMetricsF>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QTextBlock>
#include <QTextObjectInterface>
#include <QTimeZone>

#include <cmath>

namespace vorn::panels {

using namespace chart;

namespace {

// Qt leaves object types from UserObject upwards to applications. The same number must be used to
// register the handler and in the character format that marks the token.
constexpr int pillObjectType = QTextFormat::UserObject + 1;
// This character holds the token's place in the document's text, so parts() can split on it.
// Ordinary text must not contain it, which is why cleanedPaste() strips it.
const QChar pillCharacter = QChar::ObjectReplacementCharacter;

QFont pillFont()
{
    QFont font = QApplication::font();
    font.setPointSizeF(10);
    font.setWeight(QFont::Medium);
    return font;
}

// Both measuring and drawing call this, so the token's width fits the translated word.
QString pillWord()
{
    return QCoreApplication::translate("FormatSectionView", "value");
}

// Draws the "value" token of the template field.
class ValuePill final : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    using QObject::QObject;

    QSizeF intrinsicSize(QTextDocument*, int, const QTextFormat&) override
    {
        // Seven pixels of room on either side of the word: a word 24 wide gives a token 38 by 15.
        return QSizeF(textWidth(pillFont(), pillWord()) + 14, 15);
    }
    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument*, int, const QTextFormat&) override
    {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // Pulled in by half a pixel on each side so the smoothed edge stays inside the token's
        // rectangle. From a height of 15 this leaves 14, and a radius of 7 makes the ends fully
        // round.
        const QRectF pill = rect.adjusted(0.5, 0.5, -0.5, -0.5);
        QColor fill = QApplication::palette().color(QPalette::Highlight);
        fill.setAlphaF(0.25f);
        painter->setPen(Qt::NoPen);
        painter->setBrush(fill);
        painter->drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
        painter->setPen(QApplication::palette().color(QPalette::WindowText));
        painter->setFont(pillFont());
        painter->drawText(rect, Qt::AlignCenter, pillWord());
        painter->restore();
    }
};

// Keeps pasted text on one line and free of token characters. Line breaks are removed without a
// space in their place, so "a" and "b" on two lines become "ab".
QString cleanedPaste(QString text)
{
    text.remove(pillCharacter);
    text.remove(QLatin1Char('\n'));
    text.remove(QLatin1Char('\r'));
    text.remove(QChar::LineSeparator);
    text.remove(QChar::ParagraphSeparator);
    return text;
}

// 2026-01-15 15:04 in the current time zone: the date the Style items show.
vorn::Date styleSampleDate()
{
    const QDateTime local(QDate(2026, 1, 15), QTime(15, 4), QTimeZone::systemTimeZone());
    // A local time can fail to resolve in the system's zone; the styles are then shown with the
    // epoch instead.
    if (!local.isValid())
        return vorn::Date::fromSecondsSince1970(0);
    return vorn::Date::fromSecondsSince1970(double(local.toSecsSinceEpoch()));
}

} // namespace

// --- TemplateField ---

TemplateField::TemplateField(QWidget* parent)
    : QTextEdit(parent)
{
    setAcceptRichText(false);
    setLineWrapMode(QTextEdit::NoWrap);
    setWordWrapMode(QTextOption::NoWrap);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
    QFont small = font();
    small.setPointSizeF(11);
    setFont(small);
    document()->setDocumentMargin(3);
    // The layout does not own its handlers. Making the field the parent keeps the handler alive as
    // long as the field.
    document()->documentLayout()->registerHandler(pillObjectType, new ValuePill(this));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // sizeHint() measures the current font, so this has to follow setFont().
    setFixedHeight(sizeHint().height());
    setAccessibleName(QCoreApplication::translate("FormatSectionView", "Prefix and suffix"));
    connect(this, &QTextEdit::textChanged, this, &TemplateField::contentChanged);
}

QSize TemplateField::sizeHint() const
{
    // The line height is rounded up before the margin is added: 14.2 gives 15 + 12 = 27.
    return QSize(120, int(std::ceil(QFontMetricsF(font()).height())) + 12);
}

QSize TemplateField::minimumSizeHint() const
{
    return QSize(60, sizeHint().height());
}

// Replaces the whole text with prefix, token and suffix. m_settingText keeps contentChanged() from
// taking the steps in between, such as the empty text after clear(), for a user deleting the
// token.
void TemplateField::setTemplate(const QString& prefix, const QString& suffix)
{
    m_settingText = true;
    clear();
    QTextCursor cursor(document());
    cursor.insertText(prefix, QTextCharFormat());
    QTextCharFormat pill;
    pill.setObjectType(pillObjectType);
    cursor.insertText(QString(pillCharacter), pill);
    // The plain format is given explicitly so the suffix does not take on the token's object type
    // from the character before it.
    cursor.insertText(suffix, QTextCharFormat());
    m_settingText = false;
}

// Splits at the first token: "$", token, " USD" gives "$" and " USD". Further tokens are dropped
// from the suffix, and text without a token counts as prefix.
std::pair<QString, QString> TemplateField::parts() const
{
    const QString text = toPlainText();
    const auto pill = text.indexOf(pillCharacter);
    if (pill < 0)
        return {text, QString()};
    QString suffix = text.mid(pill + 1);
    suffix.remove(pillCharacter);
    return {text.left(pill), suffix};
}

void TemplateField::contentChanged()
{
    if (m_settingText)
        return;
    // Set for user edits alone, as setTemplate() returns above. focusOutEvent() uses it to tell
    // whether there is anything to report.
    m_edited = true;
    if (!toPlainText().contains(pillCharacter)) {
        // The pill was deleted: it comes back after everything left.
        const QString prefix = toPlainText();
        // The old suffix joins the prefix: deleting the token from "$", token, " k" leaves the
        // prefix "$ k" and an empty suffix. The caret is set at the end of that prefix, just
        // before the new token.
        setTemplate(prefix, QString());
        QTextCursor caret(document());
        caret.setPosition(int(prefix.size()));
        setTextCursor(caret);
    }
    // Sent after the repair, so a listener calling parts() finds the token in place.
    Q_EMIT templateEdited();
}

// Return ends the edit and is not passed on, which keeps line breaks out of the field. m_edited is
// cleared first so that losing focus afterwards does not report the same edit again.
void TemplateField::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        m_edited = false;
        Q_EMIT editingEnded();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void TemplateField::focusOutEvent(QFocusEvent* event)
{
    QTextEdit::focusOutEvent(event);
    if (m_edited) {
        m_edited = false;
        Q_EMIT editingEnded();
    }
}

bool TemplateField::canInsertFromMimeData(const QMimeData* source) const
{
    return source->hasText();
}

// Pasted and dropped content comes through here. It is inserted as cleaned text in a plain format,
// so it cannot bring in a token or pick up the token's format.
void TemplateField::insertFromMimeData(const QMimeData* source)
{
    if (source->hasText())
        textCursor().insertText(cleanedPaste(source->text()), QTextCharFormat());
}

// --- FormatSectionView ---

FormatSectionView::FormatSectionView(QWidget* parent)
    : QWidget(parent)
{
    m_stack = new QVBoxLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->setSpacing(8);
    auto* pill = new QFrame(this);
    pill->setObjectName(QStringLiteral("formatPreviewPill"));
    pill->setFrameShape(QFrame::StyledPanel);
    pill->setAutoFillBackground(true);
    pill->setBackgroundRole(QPalette::Base);
    auto* pillLayout = new QHBoxLayout(pill);
    pillLayout->setContentsMargins(8, 5, 8, 5);
    m_preview = new QLabel(pill);
    m_preview->setTextFormat(Qt::PlainText);
    m_preview->setAlignment(Qt::AlignCenter);
    QFont medium = m_preview->font();
    medium.setPointSizeF(12);
    medium.setWeight(QFont::Medium);
    m_preview->setFont(medium);
    // The label's text has no say in the section's width, so a long sample cannot stretch it.
    m_preview->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    pillLayout->addWidget(m_preview);
    m_stack->addWidget(pill);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    m_stack->addWidget(line);

    // Created once and kept for the life of the section; rebuildControls() moves it between hosts.
    m_template = new TemplateField(this);
    // While typing, the state and the sample above follow, but nothing is committed until the edit
    // ends.
    connect(m_template, &TemplateField::templateEdited, this, [this] {
        if (m_rebuilding)
            return;
        const auto [prefix, suffix] = m_template->parts();
        m_state.prefix = prefix.toStdString();
        m_state.suffix = suffix.toStdString();
        updatePreview();
    });
    connect(m_template, &TemplateField::editingEnded, this, [this] {
        const auto [prefix, suffix] = m_template->parts();
        m_state.prefix = prefix.toStdString();
        m_state.suffix = suffix.toStdString();
        // The text is stored before this check on purpose. When rebuildControls() takes the focus
        // away, the typed prefix and suffix still reach m_state, and the handler that asked for
        // the rebuild commits them with its own change.
        if (m_rebuilding)
            return;
        m_template->setTemplate(QString::fromStdString(m_state.prefix), QString::fromStdString(m_state.suffix));
        commit();
    });
    rebuildControls();
    updatePreview();
}

QWidget* FormatSectionView::controlsHost() const
{
    return m_host.data();
}

void FormatSectionView::load(const TickFormat& format, const FormatPreviewSample& sample)
{
    // The old case and the comparison with the built format must both be taken before m_sample and
    // m_state are overwritten.
    const auto oldCase = m_sample.sampleCase();
    m_sample = sample;
    const bool same = m_state.built() == format;
    m_state.apply(format, sample.sampleCase());
    // Rows are kept when neither the format nor the kind of sample changed, so a new sample value
    // alone just refreshes the preview. They are also kept while commit() is sending its signal:
    // an owner that answers by loading the format back would otherwise replace the very control
    // the user is working in.
    if (!m_committing && !(same && oldCase == sample.sampleCase()))
        rebuildControls();
    updatePreview();
}

void FormatSectionView::addLabelledRow(inspector::InspectorControlsView* host, const QString& title, QWidget* control)
{
    auto* row = new QWidget(host);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    addProminentRowTitle(layout, title, row);
    // Gives an owner to controls that were created without a parent, such as the decimals input.
    control->setParent(row);
    layout->addWidget(control);
    host->layout()->addWidget(row);
}

// The member pointer lets one row serve both decimals and unitDecimals, which are kept apart in
// the state.
void FormatSectionView::addDecimalsRow(inspector::InspectorControlsView* host, int64_t FormatEditState::*field)
{
    auto* input = new inspector::NumberInputView;
    input->setMinimumValue(0);
    input->setMaximumValue(6);
    input->setStepValue(1);
    input->setShowsDecimal(false);
    input->setSuffixText(std::nullopt);
    input->setFontSize(11);
    input->setValue(double(m_state.*field));
    input->setAccessibleName(tr("Decimals"));
    input->setFixedWidth(70);
    connect(input, &inspector::NumberInputView::valueCommitted, this, [this, field](double value) {
        // Cuts the fraction off instead of rounding: 2.9 is stored as 2.
        m_state.*field = int64_t(std::trunc(value));
        commit();
    });
    addLabelledRow(host, tr("Decimals"), input);
}

void FormatSectionView::addUnitRows(inspector::InspectorControlsView* host)
{
    std::vector<std::pair<QString, UnitDimension>> families;
    for (const auto& [dimension, name] : EnumText<UnitDimension>::cases)
        families.emplace_back(dimensionTitle(dimension), dimension);
    host->addPopUpRow<UnitDimension>(tr("Measure"), families, m_state.dimension, true, [this](const UnitDimension& chosen) {
        if (chosen == m_state.dimension)
            return;
        m_state.chooseDimension(chosen);
        // The unit lists and chosen units depend on the dimension, so the rows are made anew. This
        // has to be done here, as a load() answering the commit leaves the rows alone.
        rebuildControls();
        commit();
    });
    std::vector<std::pair<QString, std::string>> stored;
    // Display may be left to an empty optional, shown as "Automatic". The stored unit has no such
    // entry because it says what the numbers already are.
    std::vector<std::pair<QString, std::optional<std::string>>> shown {{tr("Automatic"), std::nullopt}};
    for (const auto& unit : units(m_state.dimension)) {
        stored.emplace_back(unitTitle(unit.id), std::string(unit.id));
        shown.emplace_back(unitTitle(unit.id), std::string(unit.id));
    }
    host->addPopUpRow<std::string>(tr("Values are in"), stored, m_state.storedUnit, true, [this](const std::string& id) {
        m_state.storedUnit = id;
        commit();
    });
    host->addPopUpRow<std::optional<std::string>>(tr("Display as"), shown, m_state.displayUnit, true,
        [this](const std::optional<std::string>& id) {
            m_state.displayUnit = id;
            commit();
        });
    addDecimalsRow(host, &FormatEditState::unitDecimals);
}

// Replaces all rows with ones made from m_state. The order matters: a running text edit is ended
// first so its text reaches m_state, the field is then taken out of the old host so it is not
// deleted with it, and afterwards the new rows are filled and the field is moved in.
void FormatSectionView::rebuildControls()
{
    m_rebuilding = true;
    if (m_template->hasFocus())
        m_template->clearFocus(); // ends its edit while m_rebuilding holds
    m_template->setParent(this);
    m_template->hide();
    if (m_host) {
        // The pop-up that asked for this rebuild may still be in its own signal.
        m_stack->removeWidget(m_host);
        m_host->hide();
        m_host->deleteLater();
    }
    auto* host = new inspector::InspectorControlsView(this);
    m_host = host;
    // It pointed into the old host. addKindRow() sets it again if the new rows have a kind menu.
    m_kindPopUp = nullptr;
    addKindRow(*host);
    addKindOptionRows(*host);
    host->addSeparator();
    m_template->setTemplate(QString::fromStdString(m_state.prefix), QString::fromStdString(m_state.suffix));
    // Undoes the hide() above. A widget hidden explicitly would stay hidden when the row it moves
    // into is shown.
    m_template->show();
    auto* customize = new QLabel(tr("Customize"), host);
    customize->setTextFormat(Qt::PlainText);
    auto* row = new QWidget(host);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(customize);
    m_template->setParent(row);
    layout->addWidget(m_template, 1);
    host->layout()->addWidget(row);
    m_stack->addWidget(host);
    m_rebuilding = false;
}

// The format's kind, when there is more than one to choose from.
void FormatSectionView::addKindRow(inspector::InspectorControlsView& host)
{
    auto offered = availableKinds(m_sample.sampleCase());
    // The menu needs an entry for the kind in use, so a held custom format adds its own.
    if (m_state.kind == FormatKind::custom)
        offered.push_back(FormatKind::custom);
    // With a single kind there is nothing to choose, so no row is added and m_kindPopUp stays
    // null.
    if (offered.size() >= 2) {
        std::vector<std::pair<QString, FormatKind>> kinds;
        for (const FormatKind kind : offered)
            kinds.emplace_back(formatKindTitle(kind), kind);
        m_kindPopUp = host.addPopUpRow<FormatKind>(std::nullopt, kinds, m_state.kind, false, [this](const FormatKind& kind) {
            if (kind == m_state.kind)
                return;
            // The rows for the new kind are built from the state this call leaves, so it must come
            // before the rebuild.
            m_state.chooseKind(kind);
            rebuildControls();
            commit();
        });
        // "Custom" is shown while a format is held, never offered: picking it changes nothing.
        m_kindPopUp->setAccessibleName(tr("Format"));
        host.layout()->addItem(new QSpacerItem(0, 6, QSizePolicy::Minimum, QSizePolicy::Fixed));
    }
}

// The rows of the chosen kind's own settings.
void FormatSectionView::addKindOptionRows(inspector::InspectorControlsView& host)
{
    switch (m_state.kind) {
    case FormatKind::automatic:
    case FormatKind::custom:
        break;
    case FormatKind::number:
        host.addCheckboxRow(tr("Compact"), m_state.compact, true, [this](bool on) {
            m_state.compact = on;
            // The decimals row is present just while compact is off, so the rows must be rebuilt
            // to add or remove it.
            rebuildControls();
            commit();
        });
        if (!m_state.compact)
            addDecimalsRow(&host, &FormatEditState::decimals);
        break;
    case FormatKind::currency: {
        auto* symbol = new inspector::TextInputView;
        symbol->setText(QString::fromStdString(m_state.currencySymbol));
        symbol->setLabel(QString());
        symbol->setFixedWidth(80);
        symbol->setAccessibleName(tr("Symbol"));
        connect(symbol, &inspector::TextInputView::editingEnded, this, [this](const QString& text) {
            m_state.currencySymbol = text.toStdString();
            commit();
        });
        addLabelledRow(&host, tr("Symbol"), symbol);
        addDecimalsRow(&host, &FormatEditState::decimals);
        break;
    }
    case FormatKind::percent:
        addDecimalsRow(&host, &FormatEditState::decimals);
        break;
    case FormatKind::unit:
        addUnitRows(&host);
        break;
    case FormatKind::date: {
        std::vector<std::pair<QString, DatePresetStyle>> styles;
        const vorn::Date example = styleSampleDate();
        // Each style is titled with the sample date written in that style and the current locale,
        // so the menu shows results in place of style names.
        for (const auto& [style, name] : EnumText<DatePresetStyle>::cases)
            styles.emplace_back(
                QString::fromStdString(TickFormat::dateStyle(style).formatDate(example, currentLocaleName())), style);
        host.addPopUpRow<DatePresetStyle>(tr("Style"), styles, m_state.dateStyle, true, [this](const DatePresetStyle& style) {
            m_state.dateStyle = style;
            commit();
        });
        break;
    }
    }
}

void FormatSectionView::updatePreview()
{
    // Uses the state being edited, not the last committed format, so a prefix shows up here while
    // it is typed.
    m_preview->setText(sampleText(m_sample, m_state.built(), currentLocaleName()));
}

void FormatSectionView::commit()
{
    updatePreview();
    // Covers the time listeners run, so a load() made from the signal finds the flag set and keeps
    // the rows.
    m_committing = true;
    Q_EMIT formatCommitted(m_state.built());
    m_committing = false;
}

// --- FormatInputView ---

FormatInputView::FormatInputView(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_well = new QPushButton(this);
    QFont small = m_well->font();
    small.setPointSizeF(11);
    m_well->setFont(small);
    m_well->setMinimumWidth(88);
    m_well->setMaximumWidth(150);
    m_well->setAccessibleName(tr("Format"));
    layout->addWidget(m_well);
    connect(m_well, &QPushButton::clicked, this, &FormatInputView::openEditor);
    retitle();
}

// Text shares the return after the switch, which also serves as the fallback.
QString FormatInputView::popoverTitle(FormatPreviewSample::Case sample)
{
    switch (sample) {
    case FormatPreviewSample::Case::number:
        return tr("Format Number for Display");
    case FormatPreviewSample::Case::date:
        return tr("Format Date for Display");
    case FormatPreviewSample::Case::text:
        break;
    }
    return tr("Format Text for Display");
}

void FormatInputView::setFormat(const TickFormat& format, const FormatPreviewSample& sample)
{
    m_format = format;
    m_sample = sample;
    retitle();
    // An existing editor follows formats set from outside. This is also the way back when an owner
    // answers formatChanged with setFormat(); the section is still committing then and keeps its
    // rows.
    if (m_section)
        m_section->load(format, sample);
}

void FormatInputView::retitle()
{
    const QString text = sampleText(m_sample, m_format, currentLocaleName());
    m_well->setToolTip(text);
    // The button is at most 150 wide and 16 of that is kept for its edges, so longer text is cut
    // to 134 with an ellipsis. The tooltip has it in full.
    m_well->setText(QFontMetricsF(m_well->font()).elidedText(text, Qt::ElideRight, 150 - 16));
}

// The button works as a toggle: a click while the popup is visible hides it and stops there.
// Otherwise any earlier popup is discarded and a new one is built, so the title and rows match the
// current sample and format.
void FormatInputView::openEditor()
{
    if (m_popover && m_popover->isVisible()) {
        m_popover->hide();
        return;
    }
    if (m_popover)
        m_popover->deleteLater();
    auto* container = new QWidget;
    auto* layout = new QVBoxLayout(container);
    layout->setContentsMargins(12, 9, 12, 12);
    layout->setSpacing(0);
    auto* title = new QLabel(popoverTitle(m_sample.sampleCase()), container);
    title->setTextFormat(Qt::PlainText);
    title->setAlignment(Qt::AlignCenter);
    QFont semibold = title->font();
    semibold.setPointSizeF(12);
    semibold.setWeight(QFont::DemiBold);
    title->setFont(semibold);
    layout->addWidget(title);
    layout->addSpacing(8);
    auto* line = new QFrame(container);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);
    layout->addSpacing(12);
    auto* section = new FormatSectionView(container);
    section->setFixedWidth(248);
    // Filled before the signal is connected, so setting up the editor cannot report a change.
    section->load(m_format, m_sample);
    connect(section, &FormatSectionView::formatCommitted, this, [this](const TickFormat& format) {
        m_format = format;
        retitle();
        Q_EMIT formatChanged(format);
    });
    layout->addWidget(section);
    m_section = section;
    m_popover = new inspector::AnchoredPopup(container, m_well);
    m_popover->showAtAnchor();
}

} // namespace vorn::panels

#include "FormatSectionView.moc"
