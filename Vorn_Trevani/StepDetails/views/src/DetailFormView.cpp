#include "VornTrevani/StepDetailsViews/DetailFormView.h"

#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QVBoxLayout>

namespace vorn {

namespace {

// The grid's symbol colour for invisible characters (orange), and the
// accents of the parts: blue for comparisons, purple for results.
const QColor symbolColor(0xF0, 0x8C, 0x00);
const QColor operatorColor(0x1E, 0x6F, 0xE0);
const QColor resultColor(0x8E, 0x44, 0xAD);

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
        QLabel* label = valueLabel(row.parts[i].text, line);
        style(label, row.parts[i].tone);
        // A long last part (a list of values) is cut at the end of the line
        // instead of widening the form.
        const bool last = i + 1 == row.parts.size();
        if (last && row.parts[i].tone != DetailTone::badge) {
            label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
            label->setMinimumWidth(1);
        }
        layout->addWidget(label, last ? 1 : 0);
    }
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
    m_layout->addStretch(1);
}

QString DetailFormView::html(const DetailText& text)
{
    QString out;
    for (const DetailText::Run& run : text.runs) {
        const QString escaped = run.text.toHtmlEscaped();
        switch (run.style) {
        case DetailText::Run::Style::plain: out += escaped; break;
        case DetailText::Run::Style::placeholder: out += QStringLiteral("<i style=\"color: gray\">%1</i>").arg(escaped); break;
        case DetailText::Run::Style::symbol:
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
    while (m_layout->count() > 1) {
        QLayoutItem* item = m_layout->takeAt(0);
        delete item->widget();
        delete item;
    }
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
                const DetailText shown = row.parts.empty() ? DetailText() : row.parts.front().text;
                QLabel* value = valueLabel(shown, box);
                // A long value (a file's reading options) is cut at the end
                // of the row rather than widening the form; the pointer
                // resting on it shows it whole.
                value->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
                value->setMinimumWidth(1);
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
                text->setTextFormat(Qt::PlainText);
                text->setText(row.parts.empty() ? QString() : row.parts.front().text.plain());
                text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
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
