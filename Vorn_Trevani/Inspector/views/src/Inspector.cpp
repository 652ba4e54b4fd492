/*
 * Builds the inspector: a tab picker above a body with one section for one frame, and a pane that
 * can swap its content for another view. The layout manager holds the chosen tab: a pick is only
 * written there, and its signal then moves both the picker and the body. The body takes its frame
 * from the state object and builds a new section when the frame or the tab changes. After the
 * document replaces its managers, both widgets have to connect to the new layout manager.
 */
#include "VornTrevani/InspectorViews/Inspector.h"

#include "VornTrevani/ControlsViews/CustomPicker.h"
#include "VornTrevani/ControlsViews/DecorativeViews.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Inspector/InspectorBodyState.h"
#include "VornTrevani/Inspector/InspectorTabs.h"
#include "VornTrevani/InspectorViews/ColumnInfoSection.h"
#include "VornTrevani/InspectorViews/FrameSettingsSection.h"
#include "VornTrevani/InspectorViews/PreviewContentSection.h"
#include "VornTrevani/PagesViews/DocumentPageRegistry.h"

#include <VornCore/Preview/MaterializedFrame.h>

#include <QLabel>
#include <QVBoxLayout>

namespace vorn {

// ----- InspectorBody -----

InspectorBody::InspectorBody(Document& document, QWidget* parent)
    : DocumentWidget(document, parent)
    , m_state(new InspectorBodyState(document, nullptr, this,
          [](const Document& owner, const Uuid& tabId) { return DocumentPageRegistry::application().itemOfTab(owner, tabId); }))
{
    setObjectName(QStringLiteral("InspectorBody"));
    m_box = new QVBoxLayout(this);
    m_box->setContentsMargins(0, 0, 0, 0);
    m_box->setSpacing(0);
    m_placeholder = new QLabel(this);
    m_placeholder->setObjectName(QStringLiteral("InspectorPlaceholder"));
    m_placeholder->setAlignment(Qt::AlignCenter);
    m_placeholder->setForegroundRole(QPalette::PlaceholderText);
    QFont headline = m_placeholder->font();
    headline.setBold(true);
    m_placeholder->setFont(headline);
    m_box->addWidget(m_placeholder, 1);

    connect(m_state, &InspectorBodyState::selectedFramesChanged, this, &InspectorBody::showCurrent);
    // A new cell text does not rebuild the section, because showCurrent() compares only frame and
    // tab. With another section open the text is dropped here; the next preview reads it from the
    // state when it is built.
    connect(m_state, &InspectorBodyState::selectedCellTextChanged, this, [this] {
        if (PreviewContentSection* preview = previewContentSection())
            preview->setTextValue(m_state->selectedCellText());
    });
    // A project read replaces the layout manager and the tabs.
    connect(&document, &Document::managersReplaced, this, [this] {
        // The new layout manager has to be in place first, since showCurrent() reads the tab from
        // it.
        followLayout();
        m_state->refresh();
        showCurrent();
    });
    followLayout();
    showCurrent();
}

InspectorBody::~InspectorBody() = default;

// Leaves the old manager before joining the present one. Without the disconnect, a second call
// with the same manager would run showCurrent() twice for one change.
void InspectorBody::followLayout()
{
    if (m_layout)
        disconnect(m_layout, nullptr, this, nullptr);
    m_layout = document().layoutManager();
    if (m_layout)
        connect(m_layout, &DocumentLayoutManager::inspectorSectionChanged, this, &InspectorBody::showCurrent);
}

QString InspectorBody::placeholderText() const
{
    // The hidden label keeps its last text, so an open section is answered with an empty string
    // instead.
    return m_section ? QString() : m_placeholder->text();
}

ColumnInfoSection* InspectorBody::columnInfoSection() const
{
    return qobject_cast<ColumnInfoSection*>(m_section.data());
}

PreviewContentSection* InspectorBody::previewContentSection() const
{
    return qobject_cast<PreviewContentSection*>(m_section.data());
}

FrameSettingsSection* InspectorBody::frameSettingsSection() const
{
    return qobject_cast<FrameSettingsSection*>(m_section.data());
}

void InspectorBody::showEvent(QShowEvent* event)
{
    DocumentWidget::showEvent(event);
    // Each time the body comes into view: the selected tab's frame, else the selection's.
    m_state->refresh();
}

void InspectorBody::showCurrent()
{
    const DataFramePtr frame = m_state->shownFrame();
    // With no layout manager the body falls back to the columns section.
    const InspectorSectionType type = m_layout ? m_layout->inspectorSection() : InspectorSectionType::columns;
    // Keeps the open section, and what the user has going in it, when nothing changed. Without a
    // frame there is no early return: the placeholder may have to go from "No Selection" to
    // "Multiple Selection".
    if (frame && m_section && m_sectionFrame == frame->id() && m_sectionType == type)
        return;
    if (QWidget* old = m_section.data()) {
        // Later: the change may come from inside the old section.
        old->hide();
        m_box->removeWidget(old);
        old->deleteLater();
        // The old widget lives on until the event loop deletes it. Cleared here, it can no longer
        // be returned by columnInfoSection() and its siblings.
        m_section.clear();
    }
    m_sectionFrame.reset();
    m_sectionType.reset();
    if (!frame) {
        // No single frame but a selection that is not empty is shown as a multiple selection.
        m_placeholder->setText(m_state->selectedFrames().empty() ? tr("No Selection") : tr("Multiple Selection"));
        m_placeholder->show();
        return;
    }
    m_placeholder->hide();
    QWidget* section = nullptr;
    switch (type) {
    case InspectorSectionType::columns: section = new ColumnInfoSection(*frame, *m_state, this); break;
    case InspectorSectionType::preview: section = new PreviewContentSection(m_state->selectedCellText(), true, this); break;
    case InspectorSectionType::settings: section = new FrameSettingsSection(*frame, this); break;
    }
    m_box->addWidget(section, 1);
    // Shown now, not on the layout's later turn: the tab is usable at once.
    section->show();
    m_section = section;
    m_sectionFrame = frame->id();
    m_sectionType = type;
}

// ----- Inspector -----

Inspector::Inspector(Document& document, QWidget* parent)
    : DocumentWidget(document, parent)
{
    setObjectName(QStringLiteral("Inspector"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new HorizontalDivider(this));
    m_picker = new CustomPicker(10, this);
    m_picker->setObjectName(QStringLiteral("InspectorPicker"));
    m_picker->setFixedHeight(pickerHeight);
    QList<CustomPickerItem> items;
    // The key of each item is the section's enum value as an int; the chosen handler casts it
    // back.
    for (const InspectorTab& tab : inspectorTabs())
        items.append({int(tab.section), tab.iconOn, tab.iconOff, tab.helpText, tab.accessibilityIdentifier});
    m_picker->setItems(items);
    layout->addWidget(m_picker);
    layout->addWidget(new HorizontalDivider(this));
    m_body = new InspectorBody(document, this);
    layout->addWidget(m_body, 1);

    connect(m_picker, &CustomPicker::chosen, this, [this](const QVariant& key) {
        if (m_layout)
            m_layout->setInspectorSection(InspectorSectionType(key.toInt()));
    });
    connect(&document, &Document::managersReplaced, this, &Inspector::followLayout);
    followLayout();
}

void Inspector::followLayout()
{
    if (m_layout)
        disconnect(m_layout, nullptr, this, nullptr);
    m_layout = document().layoutManager();
    const auto show = [this] {
        if (m_layout)
            m_picker->setSelection(int(m_layout->inspectorSection()));
    };
    if (m_layout)
        connect(m_layout, &DocumentLayoutManager::inspectorSectionChanged, this, show);
    // The signal tells only of later changes, so the tab the manager already holds is shown by
    // hand.
    show();
}

// ----- DocumentInspectorViewController -----

DocumentInspectorViewController::DocumentInspectorViewController(QWidget* defaultContentView, QWidget* parent)
    : QWidget(parent)
    , m_defaultContent(defaultContentView)
{
    setObjectName(QStringLiteral("InspectorPane"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    if (defaultContentView)
        pinContentView(defaultContentView);
}

void DocumentInspectorViewController::pinContentView(QWidget* view)
{
    // Setting a parent hides a widget in Qt, hence the show() at the end. The pane now owns the
    // view.
    view->setParent(this);
    m_layout->addWidget(view);
    view->show();
}

void DocumentInspectorViewController::setOverrideViewController(QWidget* view)
{
    if (QWidget* shown = m_override.data()) {
        m_layout->removeWidget(shown);
        shown->hide();
        // Without a parent the old override is no longer deleted with the pane; it belongs to the
        // caller again.
        shown->setParent(nullptr);
        m_override.clear();
    }
    if (view) {
        // The default content is only hidden and stays a child, so the same widget comes back
        // later.
        if (QWidget* content = m_defaultContent.data()) {
            m_layout->removeWidget(content);
            content->hide();
        }
        pinContentView(view);
        m_override = view;
        return;
    }
    // The index test keeps a clear without an override from adding the content twice.
    if (QWidget* content = m_defaultContent.data(); content && m_layout->indexOf(content) < 0)
        pinContentView(content);
}

} // namespace vorn
