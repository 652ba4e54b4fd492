/*
 * Wraps combo boxes for picking an enum case, a string or a font family, and supplies the font
 * names. User choices arrive through QComboBox::activated, which programmatic index changes do not
 * emit, so setting a value from code reports nothing. The font selector holds a single item until
 * it is first opened, and the name list is computed once, optionally ahead of time on the
 * background pool.
 */
#include "VornTrevani/ChartInspectorViews/ChoiceInputs.h"

#include "VornTrevani/ChartInspector/InspectorSectionBuilder.h"
#include "VornTrevani/Platform/BackgroundPool.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QThreadPool>

#include <atomic>

namespace vorn::inspector {

EnumPropertyInput::EnumPropertyInput(const QString& label, std::vector<Case> cases, QWidget* parent)
    : QWidget(parent)
    , m_cases(std::move(cases))
    , m_label(new QLabel(label, this))
    , m_popup(new QComboBox(this))
{
    QFont medium = m_label->font();
    medium.setPointSizeF(13);
    medium.setWeight(QFont::Medium);
    m_label->setFont(medium);
    m_label->setForegroundRole(QPalette::PlaceholderText);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(m_label);
    row->addStretch(1);
    row->addWidget(m_popup);
    for (const auto& [title, value] : m_cases)
        m_popup->addItem(title, value);
    // Adding the first item to an empty combo box selects it, so this returns to no selection
    // until a value is set.
    m_popup->setCurrentIndex(-1);
    m_popup->setAccessibleName(label);
    connect(m_popup, &QComboBox::activated, this, [this](int index) {
        if (index < 0 || index >= int(m_cases.size()))
            return;
        m_value = m_cases[size_t(index)].second;
        Q_EMIT valueChosen(*m_value);
    });
}

void EnumPropertyInput::setValue(const std::optional<QVariant>& value)
{
    // The value is kept even when no case matches it; the pop-up then shows no selection. With
    // duplicate values the first case wins.
    m_value = value;
    int index = -1;
    for (size_t i = 0; value && i < m_cases.size(); ++i) {
        if (m_cases[i].second == *value) {
            index = int(i);
            break;
        }
    }
    m_popup->setCurrentIndex(index);
}

StringListInput::StringListInput(const QStringList& options, QWidget* parent)
    : QWidget(parent)
    , m_popup(new QComboBox(this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(m_popup);
    setOptions(options);
    connect(m_popup, &QComboBox::activated, this, [this](int index) {
        if (index < 0)
            return;
        m_value = m_popup->itemText(index);
        Q_EMIT selectionChosen(*m_value);
    });
}

void StringListInput::setOptions(const QStringList& options)
{
    m_popup->clear();
    m_popup->addItems(options);
    // A selection missing from the new options is shown as none but stays in m_value, so it
    // reappears if later options contain it. With "b" selected, {"a", "b"} gives index 1 and {"a",
    // "c"} gives -1.
    m_popup->setCurrentIndex(m_value ? int(options.indexOf(*m_value)) : -1);
}

FontFamilySelector::FontFamilySelector(QStringList names, QWidget* parent)
    : QComboBox(parent)
    , m_names(std::move(names))
{
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(8);
    setAccessibleName(tr("Font family"));
    if (!m_names.isEmpty())
        setValue(m_names.first());
    // The first name is only displayed; clearing the value that setValue stored leaves no family
    // counted as chosen.
    m_value.reset();
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (index < 0)
            return;
        m_value = itemText(index);
        Q_EMIT familyChosen(*m_value);
    });
}

void FontFamilySelector::addFamily(const QString& name)
{
    addItem(name);
    // Each family is drawn in its own face; the system font in the system's.
    QFont face = font();
    face.setPointSizeF(14);
    if (name != InspectorSectionBuilder::systemFontTitle())
        face.setFamilies({name});
    setItemData(count() - 1, face, Qt::FontRole);
}

void FontFamilySelector::setValue(const QString& name)
{
    m_value = name;
    // Once the list is filled, an unknown name is appended and selected. Before that, the single
    // item is replaced, so closed selectors avoid building a font for each family.
    if (m_populated) {
        int index = findText(name, Qt::MatchExactly);
        if (index < 0) {
            addFamily(name);
            index = count() - 1;
        }
        setCurrentIndex(index);
        return;
    }
    clear();
    addFamily(name);
    setCurrentIndex(0);
}

void FontFamilySelector::showPopup()
{
    if (!m_populated) {
        m_populated = true;
        // Taken before clear, which would lose it. The name is selected again after filling, and
        // appended if m_names lacks it, so opening the list does not change what is shown.
        const QString shown = currentText();
        clear();
        for (const QString& name : m_names)
            addFamily(name);
        if (!shown.isEmpty()) {
            if (findText(shown, Qt::MatchExactly) < 0)
                addFamily(shown);
            setCurrentIndex(findText(shown, Qt::MatchExactly));
        }
    }
    QComboBox::showPopup();
}

namespace {
// Atomic because the pool's thread writes it while other threads may read it.
std::atomic<bool> familyNamesRequested {false};
} // namespace

const QStringList& fontFamilyNames()
{
    // Set before the names are computed, so it means that they were asked for, not that they are
    // ready.
    familyNamesRequested = true;
    // A function-local static: one computation, and a reader that comes
    // while the warm-up runs waits for it.
    static const QStringList names = InspectorSectionBuilder::fontFamilyNames(QFontDatabase::families());
    return names;
}

void prewarmFontFamilyNames()
{
    // Set here as well, so the request shows at once rather than when the pool gets to the task.
    familyNamesRequested = true;
    backgroundPool().start([] { (void)fontFamilyNames(); });
}

bool fontFamilyNamesRequested() { return familyNamesRequested; }

} // namespace vorn::inspector
