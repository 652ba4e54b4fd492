/*
 * Builds a fixed-width summary of one column: its name with a dictionary button, its type, and its
 * description or a prompt to add one. The details are laid out once, in the constructor, and there
 * is no way here to change them later. The dictionary button, the prompt's link and a click on the
 * prompt, which the event filter picks up, all end in openDictionary(), which runs the callback
 * given at construction.
 */
#include "VornTrevani/ControlsViews/ColumnDetailView.h"

#include "VornTrevani/ControlsViews/SymbolIcons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace vorn {

namespace {

// The colour of type names: teal on dark, purple on light.
QColor dataTypeColor(const QPalette& palette)
{
    // Lightness runs from 0 to 255, so a window colour of (32, 32, 32) counts as dark and white as
    // light.
    const bool dark = palette.color(QPalette::Window).lightness() < 128;
    return dark ? QColor(0, 160, 190) : QColor(108, 54, 169);
}

// The font comes in by value, so family and other traits of the label's own font carry over and
// only size and weight change.
QFont sized(QFont font, qreal points, QFont::Weight weight = QFont::Normal)
{
    font.setPointSizeF(points);
    font.setWeight(weight);
    return font;
}

} // namespace

ColumnDetailView::ColumnDetailView(ColumnDetails details, std::function<void()> openDictionary, QWidget* parent)
    : QWidget(parent)
    , m_openDictionary(std::move(openDictionary))
{
    setObjectName(QStringLiteral("ColumnDetailView"));
    setFixedWidth(280);
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(2);

    auto* nameRow = new QHBoxLayout;
    auto* name = new QLabel(details.name, this);
    name->setFont(sized(name->font(), 13, QFont::DemiBold));
    name->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_dictionary = new QToolButton(this);
    m_dictionary->setObjectName(QStringLiteral("ColumnDetailDictionaryButton"));
    m_dictionary->setIcon(symbolIcon(QStringLiteral("book.closed"), palette().color(QPalette::ButtonText)));
    m_dictionary->setAutoRaise(true);
    m_dictionary->setFocusPolicy(Qt::NoFocus);
    m_dictionary->setAccessibleName(tr("Open Dictionary"));
    m_dictionary->setToolTip(tr("Open in Data Dictionary"));
    nameRow->addWidget(name, 1);
    nameRow->addWidget(m_dictionary, 0, Qt::AlignVCenter);
    stack->addLayout(nameRow);

    auto* type = new QLabel(details.typeText, this);
    type->setObjectName(QStringLiteral("ColumnDetailType"));
    type->setFont(sized(type->font(), 11, QFont::Medium));
    QPalette typePalette = type->palette();
    typePalette.setColor(QPalette::WindowText, dataTypeColor(palette()));
    type->setPalette(typePalette);
    stack->addWidget(type);
    stack->addSpacing(4);

    // A description of nothing but whitespace counts as missing and gets the prompt; otherwise the
    // text is shown untrimmed.
    const bool described = details.description && !details.description->trimmed().isEmpty();
    m_description = new QLabel(this);
    m_description->setObjectName(QStringLiteral("ColumnDetailDescription"));
    m_description->setWordWrap(true);
    m_description->setMaximumWidth(280);
    m_description->setForegroundRole(QPalette::PlaceholderText);
    if (described) {
        m_description->setFont(sized(m_description->font(), 12));
        m_description->setText(*details.description);
        // Plain text keeps a description such as "<b>id</b>" from being read as markup.
        m_description->setTextFormat(Qt::PlainText);
    } else {
        QFont italic = sized(m_description->font(), 12);
        italic.setItalic(true);
        m_description->setFont(italic);
        m_description->setTextFormat(Qt::RichText);
        // The translations are escaped because they are placed inside rich text, where a "<" or
        // "&" would be taken as markup. The link target is not looked at: the connected slot takes
        // no argument.
        m_description->setText(tr("No description provided. ").toHtmlEscaped() + QStringLiteral("<a href=\"dictionary\">")
            + tr("Add one…").toHtmlEscaped() + QStringLiteral("</a>"));
        m_description->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        // A click anywhere on the prompt opens the dictionary (the filter
        // takes the mouse); the link itself is what the keyboard reaches.
        m_description->installEventFilter(this);
        connect(m_description, &QLabel::linkActivated, this, &ColumnDetailView::openDictionary);
    }
    stack->addWidget(m_description);
    connect(m_dictionary, &QToolButton::clicked, this, &ColumnDetailView::openDictionary);
}

void ColumnDetailView::openDictionary()
{
    // Calling an empty std::function throws, so without a callback the clicks do nothing.
    if (m_openDictionary)
        m_openDictionary();
}

bool ColumnDetailView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_description)
        return QWidget::eventFilter(watched, event);
    // Stays null for anything but a release, which sends all other events on to the base class and
    // the label.
    const auto* mouse = event->type() == QEvent::MouseButtonRelease ? static_cast<QMouseEvent*>(event) : nullptr;
    // Qt sends the release to the widget that was pressed even when the pointer has left it, so
    // dragging off the prompt before letting go cancels the click.
    if (mouse && mouse->button() == Qt::LeftButton && m_description->rect().contains(mouse->position().toPoint())) {
        openDictionary();
        // Consuming the release keeps the label from also activating its link, which would open
        // the dictionary a second time for the same click.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace vorn
