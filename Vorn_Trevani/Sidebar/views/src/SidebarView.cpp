#include "VornTrevani/SidebarViews/SidebarView.h"

#include "VornTrevani/ControlsViews/SymbolIcons.h"
#include "VornTrevani/DictionaryViews/AdvisoryCenterView.h"
#include "VornTrevani/DictionaryViews/DictionaryNavigatorView.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentLayoutManager.h"
#include "VornTrevani/SidebarViews/DocumentNavigatorView.h"

#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QStackedWidget>
#include <QToolButton>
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

constexpr std::array<SectionButton, 3> sectionButtons{{
    {SidebarSectionType::document, "folder.fill", "folder", QT_TRANSLATE_NOOP("vorn::SidebarView", "Document navigator"),
        "SidebarPickerNavigator"},
    {SidebarSectionType::advisory, "exclamationmark.triangle.fill", "exclamationmark.triangle",
        QT_TRANSLATE_NOOP("vorn::SidebarView", "Advisory Center"), "SidebarPickerAdvisories"},
    {SidebarSectionType::dictionary, "book.closed.fill", "book.closed",
        QT_TRANSLATE_NOOP("vorn::SidebarView", "Data Dictionary"), "SidebarPickerDictionary"},
}};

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
    m_group = new QButtonGroup(this);
    m_group->setExclusive(true);
    auto* picker = new QHBoxLayout;
    picker->setContentsMargins(0, 1, 0, 1);
    picker->setSpacing(10);
    picker->addStretch(1);
    for (size_t i = 0; i < sectionButtons.size(); ++i) {
        const SectionButton& entry = sectionButtons[i];
        auto* button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(entry.objectName));
        button->setCheckable(true);
        button->setAutoRaise(true);
        button->setFixedSize(24, 24);
        button->setToolTip(tr(entry.helpText));
        button->setAccessibleName(tr(entry.helpText));
        m_group->addButton(button, int(i));
        m_buttons[i] = button;
        picker->addWidget(button);
    }
    picker->addStretch(1);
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
    layout->addLayout(picker);
    layout->addWidget(divider);
    layout->addWidget(m_stack, 1);

    connect(m_group, &QButtonGroup::idClicked, this, &SidebarView::chooseSection);
    connect(&document, &Document::managersReplaced, this, &SidebarView::bindLayout);
    bindLayout();
}

QToolButton* SidebarView::sectionButton(SidebarSectionType section) const
{
    return m_buttons[size_t(indexOf(section))];
}

QWidget* SidebarView::currentSection() const
{
    return m_stack->currentWidget();
}

void SidebarView::bindLayout()
{
    disconnect(m_layoutConnection);
    if (DocumentLayoutManager* layout = m_document ? m_document->layoutManager() : nullptr)
        m_layoutConnection = connect(layout, &DocumentLayoutManager::sidebarSectionChanged, this,
            &SidebarView::showLayoutSection);
    showLayoutSection();
}

void SidebarView::showLayoutSection()
{
    DocumentLayoutManager* layout = m_document ? m_document->layoutManager() : nullptr;
    const int shown = indexOf(layout ? layout->sidebarSection() : SidebarSectionType::document);
    m_stack->setCurrentIndex(shown);
    const QColor color = palette().color(QPalette::ButtonText);
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        const bool on = int(i) == shown;
        m_buttons[i]->setChecked(on);
        m_buttons[i]->setIcon(symbolIcon(QString::fromLatin1(on ? sectionButtons[i].iconOn : sectionButtons[i].iconOff), color));
    }
}

void SidebarView::chooseSection(int index)
{
    if (index < 0 || index >= int(sectionButtons.size()))
        return;
    if (DocumentLayoutManager* layout = m_document ? m_document->layoutManager() : nullptr)
        layout->setSidebarSection(sectionButtons[size_t(index)].section);
    showLayoutSection();
}

} // namespace vorn
