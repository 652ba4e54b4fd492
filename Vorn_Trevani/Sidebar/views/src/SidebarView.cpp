/*
 * Shows a row of section buttons above a stack of three panes and keeps both on the section that
 * the document's layout manager holds. A click runs from the picker through chooseSection to the
 * layout manager, and showLayoutSection then reads the section back and sets the stack and the
 * picker from it. The same path serves a change made elsewhere, through the manager's signal. One
 * table fixes the order of buttons and panes.
 */
#include "VornTrevani/SidebarViews/SidebarView.h"

#include "VornTrevani/ControlsViews/CustomPicker.h"
#include "VornTrevani/DictionaryViews/AdvisoryCenterView.h"
#include "VornTrevani/DictionaryViews/DictionaryNavigatorView.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentLayoutManager.h"
#include "VornTrevani/SidebarViews/DocumentNavigatorView.h"

#include <QFrame>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace vorn {

namespace {

struct SectionButton {
    SidebarSectionType section;
    const char* iconOn;
    const char* iconOff;
    const char* helpText;
    const char* objectName;
};

// The row number here is both the button's index in the picker and the page's index in the stack,
// so the constructor must add the panes in this order. The dictionary, for instance, is row 2 and
// page 2.
constexpr std::array<SectionButton, 3> sectionButtons{{
    {SidebarSectionType::document, "folder.fill", "folder", QT_TRANSLATE_NOOP("vorn::SidebarView", "Document navigator"),
        "SidebarPickerNavigator"},
    {SidebarSectionType::advisory, "exclamationmark.triangle.fill", "exclamationmark.triangle",
        QT_TRANSLATE_NOOP("vorn::SidebarView", "Advisory Center"), "SidebarPickerAdvisories"},
    {SidebarSectionType::dictionary, "book.closed.fill", "book.closed",
        QT_TRANSLATE_NOOP("vorn::SidebarView", "Data Dictionary"), "SidebarPickerDictionary"},
}};

// A section missing from the table gives 0, the document row, so the result is always a usable
// index.
int indexOf(SidebarSectionType section)
{
    for (size_t i = 0; i < sectionButtons.size(); ++i)
        if (sectionButtons[i].section == section)
            return int(i);
    return 0;
}

} // namespace

SidebarView::SidebarView(Document& document, QWidget* parent)
    : QWidget(parent)
    , m_document(&document)
{
    setObjectName(QStringLiteral("Sidebar"));
    // The section picker: 10 points between its buttons, in a row 26 high.
    m_picker = new CustomPicker(10, this);
    m_picker->setObjectName(QStringLiteral("SidebarPicker"));
    m_picker->setFixedHeight(26);
    QList<CustomPickerItem> items;
    // Each item's key is the section's enum value, not its row; the chosen handler casts the key
    // back. The help text is only marked for translation in the table and is translated here.
    for (const SectionButton& entry : sectionButtons)
        items.append({int(entry.section), QString::fromLatin1(entry.iconOn), QString::fromLatin1(entry.iconOff),
            tr(entry.helpText), QString::fromLatin1(entry.objectName)});
    m_picker->setItems(items);
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);

    m_stack = new QStackedWidget(this);
    m_navigator = new DocumentNavigatorView(document, {}, m_stack);
    m_advisories = new AdvisoryCenterView(document, m_stack);
    m_dictionary = new DictionaryNavigatorView(document, m_stack);
    m_stack->addWidget(m_navigator);
    m_stack->addWidget(m_advisories);
    m_stack->addWidget(m_dictionary);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_picker);
    layout->addWidget(divider);
    layout->addWidget(m_stack, 1);

    connect(m_picker, &CustomPicker::chosen, this, [this](const QVariant& key) {
        const auto section = SidebarSectionType(key.toInt());
        // Which panes people open, also the one already showing.
        if (m_document && section == SidebarSectionType::advisory)
            m_document->services().track(QStringLiteral("Show Project Issue Pane"));
        else if (m_document && section == SidebarSectionType::document)
            m_document->services().track(QStringLiteral("Show Project Documents Pane"));
        chooseSection(indexOf(section));
    });
    // Replacing the managers leaves the view tied to the old layout manager, so the binding is
    // made again each time, and once now for the first one.
    connect(&document, &Document::managersReplaced, this, &SidebarView::bindLayout);
    bindLayout();
}

QToolButton* SidebarView::sectionButton(SidebarSectionType section) const
{
    return m_picker->button(indexOf(section));
}

bool SidebarView::isSectionShownSelected(SidebarSectionType section) const
{
    return m_picker->isShownSelected(indexOf(section));
}

QWidget* SidebarView::currentSection() const
{
    return m_stack->currentWidget();
}

void SidebarView::bindLayout()
{
    // Dropped first, so that a layout manager no longer in use can't move the sidebar. Without a
    // new manager nothing is connected.
    disconnect(m_layoutConnection);
    if (DocumentLayoutManager* layout = m_document ? m_document->layoutManager() : nullptr)
        m_layoutConnection = connect(layout, &DocumentLayoutManager::sidebarSectionChanged, this,
            &SidebarView::showLayoutSection);
    // The manager just bound may already hold another section without signalling it.
    showLayoutSection();
}

void SidebarView::showLayoutSection()
{
    DocumentLayoutManager* layout = m_document ? m_document->layoutManager() : nullptr;
    const int shown = indexOf(layout ? layout->sidebarSection() : SidebarSectionType::document);
    m_stack->setCurrentIndex(shown);
    // The picker is set by key and the stack by row, hence the way back through the table.
    m_picker->setSelection(int(sectionButtons[size_t(shown)].section));
}

void SidebarView::chooseSection(int index)
{
    if (index < 0 || index >= int(sectionButtons.size()))
        return;
    if (DocumentLayoutManager* layout = m_document ? m_document->layoutManager() : nullptr)
        layout->setSidebarSection(sectionButtons[size_t(index)].section);
    // Runs whether or not the setter signalled a change. Without a layout manager it puts the
    // stack and picker back on the document section.
    showLayoutSection();
}

} // namespace vorn
