/*
 * Turns a DetailForm into widgets: setForm clears the old sections and builds a heading or a group
 * box for each new one, choosing the row's widget by its kind. Text reaches the value labels
 * through html, which escapes it and styles its runs. Rows of parts go through lineWidget, which
 * picks a plain or an eliding label for each part and then applies its tone with style. The
 * eliding label measures that same HTML, so what it measures is what it shows.
 */
#include "VornTrevani/StepDetailsViews/DetailFormView.h"

#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QPalette>
#include <QTextDocument>
#include <QVBoxLayout>

namespace vorn {

namespace {

// The grid's symbol colour for invisible characters (orange), and the
// accents of the parts: blue for comparisons, purple for results.
const QColor symbolColor(0xF0, 0x8C, 0x00);
const QColor operatorColor(0x1E, 0x6F, 0xE0);
const QColor resultColor(0x8E, 0x44, 0xAD);

// The first `count` characters of a text's runs, styles kept.
DetailText leading(const DetailText& text, qsizetype count)
{
    // With the runs "abc" and "NULL" and a count of 5, the first run is taken whole and leaves 2,
    // the second gives "NU" and leaves -2, and the loop stops. left returns the whole run when
    // count exceeds its size.
    DetailText out;
    for (const DetailText::Run& run : text.runs) {
        if (count <= 0)
            break;
        out.runs.push_back({run.text.left(count), run.style});
        count -= run.text.size();
    }
    return out;
}

qsizetype length(const DetailText& text)
{
    qsizetype total = 0;
    for (const DetailText::Run& run : text.runs)
        total += run.text.size();
    return total;
}

// A value on one line that, when the line is too short for it, is cut at
// its end with an ellipsis (the pointer resting on it shows it whole),
// tokens and symbols styled as before.
class TailElidedLabel final : public QLabel {
public:
    TailElidedLabel(DetailText text, QWidget* parent)
        : QLabel(parent)
        , m_text(std::move(text))
    {
        setTextFormat(Qt::RichText);
        setWordWrap(false);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        // An explicit minimum overrides the label's own minimum size hint, so the layout may make
        // it narrower than its text; otherwise a long value would push the form wider.
        setMinimumWidth(1);
        // Screen readers get the whole text, even when the label shows a cut one.
        setAccessibleName(m_text.plain());
        elide();
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QLabel::resizeEvent(event);
        elide();
    }
    void changeEvent(QEvent* event) override
    {
        // style() sets the font after the constructor has already elided, so the cut has to be
        // worked out again for the new font.
        QLabel::changeEvent(event);
        if (event->type() == QEvent::FontChange)
            elide();
    }

private:
    [[nodiscard]] double widthOf(const QString& html) const
    {
        // A text document is laid out because plain font metrics would miss the italics and
        // markup. No text width is set, so idealWidth gives the unwrapped width, and the zero
        // margin keeps the document's default border out of it.
        QTextDocument document;
        document.setDefaultFont(font());
        document.setDocumentMargin(0);
        document.setHtml(html);
        return document.idealWidth();
    }

    void elide()
    {
        const QString whole = DetailFormView::html(m_text);
        const double room = contentsRect().width();
        // Before the first layout there may be no usable width; the whole text is set then, and
        // the next resize cuts it.
        if (room <= 1 || widthOf(whole) <= room) {
            setText(whole);
            setToolTip({});
            return;
        }
        // The most characters that fit with the ellipsis after them.
        const DetailText ellipsis(QStringLiteral("\u2026"));
        // Binary search: fits counts characters taken to fit, tooMany characters known not to.
        // With 10 characters and room for 6, the middles are 5 (fits), 7 (too many) and 6 (fits),
        // ending at 6 and 7. Zero is never measured, so a very narrow label still shows the
        // ellipsis alone.
        qsizetype fits = 0;
        qsizetype tooMany = length(m_text);
        while (tooMany - fits > 1) {
            const qsizetype middle = (fits + tooMany) / 2;
            DetailText candidate = leading(m_text, middle);
            candidate.append(ellipsis);
            (widthOf(DetailFormView::html(candidate)) <= room ? fits : tooMany) = middle;
        }
        DetailText shown = leading(m_text, fits);
        shown.append(ellipsis);
        setText(DetailFormView::html(shown));
        setToolTip(m_text.plain());
    }

    DetailText m_text;
};

QLabel* valueLabel(const DetailText& text, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::RichText);
    label->setText(DetailFormView::html(text));
    // Selectable with the mouse (and copied from its menu) without taking
    // the keyboard: the form is read, not tabbed through.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setFocusPolicy(Qt::NoFocus);
    return label;
}

// Font and palette are changed on copies and set once at the end. Of the fixed font only the
// family is taken, so names keep the label's size; captions shrink to 0.85 of it, for example from
// 10 to 8.5 points.
void style(QLabel* label, DetailTone tone)
{
    QFont font = label->font();
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    const auto caption = [&] {
        font.setPointSizeF(font.pointSizeF() * 0.85);
        font.setWeight(QFont::Medium);
    };
    QPalette palette = label->palette();
    const auto colour = [&](const QColor& c) { palette.setColor(QPalette::WindowText, c); };
    switch (tone) {
    case DetailTone::plain: break;
    case DetailTone::name: font.setFamily(fixed.family()); break;
    case DetailTone::secondaryName:
        font.setFamily(fixed.family());
        colour(palette.color(QPalette::PlaceholderText));
        break;
    case DetailTone::accentName:
        font.setFamily(fixed.family());
        font.setWeight(QFont::Medium);
        colour(resultColor);
        break;
    case DetailTone::operatorLabel: caption(); colour(operatorColor); break;
    case DetailTone::secondaryLabel: caption(); colour(palette.color(QPalette::PlaceholderText)); break;
    case DetailTone::resultLabel: caption(); colour(resultColor); break;
    case DetailTone::badge:
        caption();
        colour(resultColor);
        // The fill is resultColor in decimal (0x8E, 0x44, 0xAD is 142, 68, 173) with an alpha of
        // 26 out of 255. Change both together.
        label->setStyleSheet(QStringLiteral("QLabel { background: rgba(142, 68, 173, 26); border-radius: 3px; padding: 2px 6px; }"));
        break;
    case DetailTone::arrow: colour(palette.color(QPalette::PlaceholderText)); break;
    }
    label->setFont(font);
    label->setPalette(palette);
}

QWidget* lineWidget(const DetailRow& row, QWidget* parent)
{
    auto* line = new QWidget(parent);
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    for (size_t i = 0; i < row.parts.size(); ++i) {
        // A long last part (a list of values) is cut at the end of the line
        // with an ellipsis instead of widening the form.
        const bool last = i + 1 == row.parts.size();
        // A badge is kept whole even in last place, since cutting it would spoil a short tag.
        const bool elided = last && row.parts[i].tone != DetailTone::badge;
        QLabel* label = elided ? new TailElidedLabel(row.parts[i].text, line) : valueLabel(row.parts[i].text, line);
        if (elided) {
            // An eliding label does not come from valueLabel, so it needs the same mouse selection
            // and focus rules set here.
            label->setTextInteractionFlags(Qt::TextSelectableByMouse);
            label->setFocusPolicy(Qt::NoFocus);
        }
        style(label, row.parts[i].tone);
        layout->addWidget(label, last ? 1 : 0);
    }
    // Empty rows are tested first because back() on an empty vector is undefined.
    if (row.parts.empty() || row.parts.back().tone == DetailTone::badge)
        layout->addStretch(1);
    return line;
}

} // namespace

DetailFormView::DetailFormView(QWidget* parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(12, 12, 12, 12);
    m_layout->setSpacing(12);
    // The stretch pushes the sections to the top. setForm relies on it being the last item and
    // never removes it.
    m_layout->addStretch(1);
}

QString DetailFormView::html(const DetailText& text)
{
    QString out;
    for (const DetailText::Run& run : text.runs) {
        // Escaping comes before the markup is added, so a cell value such as <b> is shown as typed
        // and not read as a tag.
        const QString escaped = run.text.toHtmlEscaped();
        switch (run.style) {
        case DetailText::Run::Style::plain: out += escaped; break;
        case DetailText::Run::Style::placeholder: out += QStringLiteral("<i style=\"color: gray\">%1</i>").arg(escaped); break;
        case DetailText::Run::Style::symbol:
            // Both values go into one arg call, which fills the places in a single pass; with
            // chained calls, a value containing %2 could be altered.
            out += QStringLiteral("<span style=\"color: %1\">%2</span>").arg(symbolColor.name(), escaped);
            break;
        }
    }
    // Keep runs of spaces and leading spaces as they are.
    return QStringLiteral("<span style=\"white-space: pre\">%1</span>").arg(out);
}

void DetailFormView::setForm(const DetailForm& form)
{
    m_form = form;
    // Stops at the one remaining item, the closing stretch. takeAt hands over the item but does
    // not delete its widget, so both are deleted. Deletion is immediate, so setForm must not be
    // called from an event handler of one of these section widgets.
    while (m_layout->count() > 1) {
        QLayoutItem* item = m_layout->takeAt(0);
        delete item->widget();
        delete item;
    }
    // Each section goes in at the next index, which keeps the form's order and leaves the stretch
    // behind them.
    int index = 0;
    for (const DetailSection& section : form) {
        if (section.rows.empty()) {
            // A heading alone: no empty box under it.
            auto* heading = new QLabel(section.title, this);
            QFont font = heading->font();
            font.setWeight(QFont::DemiBold);
            heading->setFont(font);
            m_layout->insertWidget(index++, heading);
            continue;
        }
        auto* box = new QGroupBox(section.title, this);
        box->setObjectName(QStringLiteral("DetailSection"));
        auto* rows = new QFormLayout(box);
        rows->setLabelAlignment(Qt::AlignRight);
        rows->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
        for (const DetailRow& row : section.rows) {
            switch (row.kind) {
            case DetailRow::Kind::labelled: {
                // A labelled row shows only its first part and ignores the tone; a row without
                // parts gets an empty value.
                const DetailText shown = row.parts.empty() ? DetailText() : row.parts.front().text;
                QLabel* value = valueLabel(shown, box);
                // A long value (a file's reading options) is cut at the end
                // of the row rather than widening the form; the pointer
                // resting on it shows it whole.
                value->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
                value->setMinimumWidth(1);
                // A help text wins. Without one, a value of 41 characters gets itself as the tip,
                // while one of 40 gets none.
                value->setToolTip(row.help.isEmpty() && shown.plain().size() > 40 ? shown.plain() : row.help);
                auto* title = new QLabel(row.title, box);
                QPalette palette = title->palette();
                palette.setColor(QPalette::WindowText, palette.color(QPalette::PlaceholderText));
                title->setPalette(palette);
                title->setBuddy(value);
                rows->addRow(title, value);
                break;
            }
            case DetailRow::Kind::parts: rows->addRow(lineWidget(row, box)); break;
            case DetailRow::Kind::block: {
                auto* text = new QLabel(box);
                // Plain text keeps Qt from guessing that a block containing angle brackets is
                // HTML.
                text->setTextFormat(Qt::PlainText);
                text->setText(row.parts.empty() ? QString() : row.parts.front().text.plain());
                text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
                // Unlike the other values, a block can also be selected with the keyboard, so it
                // can take the focus when clicked.
                text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
                text->setAccessibleName(tr("Query text"));
                text->setWordWrap(false);
                rows->addRow(text);
                break;
            }
            }
        }
        m_layout->insertWidget(index++, box);
    }
}

} // namespace vorn
