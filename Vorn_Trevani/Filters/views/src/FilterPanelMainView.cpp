/*
 * Shows the filter of one column: a mode menu, the view of the chosen mode, and the Clear and
 * Apply buttons. setUpModes() fills the menu from the column's kind and opens the remembered mode
 * through showView(), which asks the store for a reader and swaps in the view made by makeView().
 * Without a reader, a busy bar stands in until the frame reports its distributions. Edits in the
 * view only update the buttons; the stored rule changes in apply() and clear(), which then call
 * onRuleChanged.
 */
#include "VornTrevani/FiltersViews/FilterPanelMainView.h"

#include "VornTrevani/FiltersViews/ArrayFilterView.h"
#include "VornTrevani/FiltersViews/BoolFilterView.h"
#include "VornTrevani/FiltersViews/DateFilterView.h"
#include "VornTrevani/FiltersViews/NumberFilterView.h"
#include "VornTrevani/FiltersViews/StringFilterView.h"
#include "VornTrevani/FiltersViews/TimeFilterView.h"
#include "VornTrevani/FiltersViews/ValueCheckboxListView.h"

#include <VornTrevani/Document/DataFrame.h>
#include <VornTrevani/Document/FrameController.h>
#include <VornTrevani/Filters/DataFrameFilterRuleStore.h>
#include <VornTrevani/Filters/TypedFilterRules.h>

#include <VornCore/Analyses/DistributionChartData.h>
#include <VornCore/Analyses/DistributionReader.h>

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

namespace vorn {

namespace {

std::function<std::unique_ptr<QSettings>()>& settingsFactory()
{
    // One factory shared by all panels, returned by reference so that setSettingsFactory() can
    // replace it.
    static std::function<std::unique_ptr<QSettings>()> factory = [] { return std::make_unique<QSettings>(); };
    return factory;
}

bool isDateKind(const DistributionReader& reader)
{
    const CastableTypeId id = reader.type().id;
    // Times of day are ruled out by name, so the values list does not treat them as dates.
    return CastableType(id).isDate() && id != CastableTypeId::Time && id != CastableTypeId::TimeTZ;
}

} // namespace

void FilterPanelMainView::setSettingsFactory(std::function<std::unique_ptr<QSettings>()> factory)
{
    // An empty function brings the default QSettings back rather than leaving a factory that
    // cannot be called.
    settingsFactory() = factory ? std::move(factory) : [] { return std::make_unique<QSettings>(); };
}

FilterPanelMainView::FilterPanelMainView(DataFrame& frame, std::string columnName, QWidget* parent)
    : FilterPanelMainView(std::make_unique<DataFrameFilterRuleStore>(frame), frame, std::move(columnName),
          FilterPanelStyle::standard, parent)
{
}

// The kind is worked out from the member m_columnName, since the argument has been moved from by
// then; the member must be initialised before m_kind. The frame's distributions are dereferenced
// here, so they must exist, even if they hold no values yet.
FilterPanelMainView::FilterPanelMainView(std::unique_ptr<FilterRuleStore> store, DataFrame& frame, std::string columnName,
    FilterPanelStyle style, QWidget* parent)
    : QWidget(parent)
    , m_store(std::move(store))
    , m_frame(&frame)
    , m_columnName(std::move(columnName))
    , m_style(style)
    , m_kind(columnFilterDataType(m_columnName, *frame.state()->distributions))
    , m_headerLabel(new QLabel(tr("Filter"), this))
    , m_modePopup(new QComboBox(this))
    , m_content(new QWidget(this))
    , m_contentLayout(new QVBoxLayout(m_content))
    , m_clearButton(new QPushButton(tr("Clear"), this))
    , m_applyButton(new QPushButton(tr("Apply"), this))
{
    setAccessibleName(tr("Filter of %1").arg(QString::fromStdString(m_columnName)));
    QFont headerFont = m_headerLabel->font();
    headerFont.setBold(true);
    headerFont.setPointSizeF(headerFont.pointSizeF() * 1.1);
    m_headerLabel->setFont(headerFont);
    m_modePopup->setAccessibleName(tr("Filter mode"));
    m_contentLayout->setContentsMargins(0, 0, 0, 0);
    m_applyButton->setDefault(true);
    m_applyButton->setAutoDefault(true);

    auto* separator = new QFrame(this);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);

    auto* footer = new QHBoxLayout;
    footer->setSpacing(8);
    footer->addStretch(1);
    footer->addWidget(m_clearButton);
    footer->addWidget(m_applyButton);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->setSpacing(10);
    layout->addWidget(m_headerLabel);
    layout->addWidget(m_modePopup);
    layout->addWidget(separator);
    layout->addWidget(m_content, 1);
    layout->addLayout(footer);

    connect(m_clearButton, &QPushButton::clicked, this, &FilterPanelMainView::clear);
    connect(m_applyButton, &QPushButton::clicked, this, &FilterPanelMainView::apply);
    setUpModes();
}

FilterPanelMainView::~FilterPanelMainView()
{
    // Done before the members go: QObject's own destructor would cut the connection only after
    // m_store is destroyed, and the handler uses m_store.
    QObject::disconnect(m_waitConnection);
}

// Runs at construction, and once more from waitForValues() if the column's kind was unknown until
// its values arrived. It connects the menu each time, so a second run needs the earlier connection
// removed first.
void FilterPanelMainView::setUpModes()
{
    const std::vector<FilterModeDescriptor> modes = filterModes(m_kind);
    {
        const QSignalBlocker blocker(m_modePopup);
        m_modePopup->clear();
        for (const FilterModeDescriptor& mode : modes)
            m_modePopup->addItem(mode.title, mode.tag);
    }
    // A menu with a single mode offers no choice and is hidden.
    m_modePopup->setVisible(modes.size() >= 2);
    const int tag = rememberedModeTag(*settingsFactory()(), m_kind);
    m_modePopup->setCurrentIndex(std::max(0, m_modePopup->findData(tag)));
    // activated fires for a choice by the user and not for setCurrentIndex(), so the calls that
    // set the index in code do not come back into chooseMode().
    connect(m_modePopup, &QComboBox::activated, this, [this](int index) { chooseMode(m_modePopup->itemData(index).toInt()); });
    showView(tag);
}

int FilterPanelMainView::currentModeTag() const
{
    const QVariant tag = m_modePopup->currentData();
    // An empty menu has no current data; the values list is then the mode.
    return tag.isValid() ? tag.toInt() : valuesMode;
}

void FilterPanelMainView::chooseMode(int tag)
{
    const int index = m_modePopup->findData(tag);
    // A tag this column's menu does not offer is ignored, and so is never remembered.
    if (index < 0)
        return;
    m_modePopup->setCurrentIndex(index);
    // Remembered per kind of column, not per column: the choice made here is what the next column
    // of the same kind starts from.
    rememberModeTag(*settingsFactory()(), m_kind, tag);
    showView(tag);
}

BaseFilterView* FilterPanelMainView::makeView(int tag, std::shared_ptr<DistributionReader> reader)
{
    // Read afresh for each view, so after a mode switch the new view gets the rule as last
    // applied, without unapplied edits of the old view.
    const std::optional<FilterRule> stored = m_store->rule(m_columnName);
    switch (tag) {
    case rangeMode:
        return new NumberFilterView(reader, stored, NumberFilterView::Mode::rangeSlider, m_kind == ColumnFilterDataType::float_);
    case dateRangeMode: return new DateFilterView(reader, stored, DateFilterView::Mode::range);
    case dateLookupMode: return new DateFilterView(reader, stored, DateFilterView::Mode::lookup);
    case exactDateMode: return new DateFilterView(reader, stored, DateFilterView::Mode::exact);
    case datePartMode: return new DateFilterView(reader, stored, DateFilterView::Mode::parts);
    case exactTimeMode: return new TimeFilterView(reader, stored, TimeFilterView::Mode::exact);
    case timeRangeMode: return new TimeFilterView(reader, stored, TimeFilterView::Mode::range);
    case textMode: return new StringFilterView(reader, stored);
    case trueFalseMode: return new BoolFilterView(reader, stored);
    default: break;
    }
    // Tags without a case above end here, the values mode among them; arrays get their own wrapper
    // around the same list.
    if (m_kind == ColumnFilterDataType::array)
        return new ArrayFilterView(reader, stored);
    return new ValueCheckboxListView(reader, stored, isDateKind(*reader));
}

void FilterPanelMainView::showView(int tag)
{
    // Hidden at once so that two views are never seen together, but deleted later from the event
    // loop, when no call into the old view can still be running.
    if (m_currentView) {
        m_currentView->hide();
        m_currentView->deleteLater();
        m_currentView = nullptr;
    }
    std::shared_ptr<DistributionReader> reader = m_store->reader(m_columnName);
    // With the view pointer already null, the button update sees that there is nothing to apply.
    if (!reader) {
        waitForValues();
        updateButtonStates();
        return;
    }
    // The values have arrived: the busy bar goes and the wait ends, or each later change of the
    // distributions would rebuild the view and drop what the user has entered.
    if (m_spinner) {
        m_spinner->deleteLater();
        m_spinner = nullptr;
        QObject::disconnect(m_waitConnection);
    }
    BaseFilterView* view = makeView(tag, std::move(reader));
    view->setParent(m_content);
    // The style is set before it is applied, because a view's applyPanelStyle() may read it back,
    // as ArrayFilterView's does.
    view->setPanelStyle(m_style);
    view->applyPanelStyle();
    m_contentLayout->addWidget(view);
    m_currentView = view;
    connect(view, &BaseFilterView::changed, this, &FilterPanelMainView::updateButtonStates);
    updateButtonStates();
    view->show();
    // During construction the panel is not visible yet; showEvent() sets the focus then.
    if (QWidget* focus = view->preferredFirstResponder(); focus && isVisible())
        focus->setFocus(Qt::OtherFocusReason);
    emit contentSizeChanged();
}

void FilterPanelMainView::waitForValues()
{
    // Choosing another mode while waiting comes here again; one busy bar and one connection are
    // enough.
    if (m_spinner)
        return;
    auto* spinner = new QProgressBar(m_content);
    // An empty range makes the bar a busy indicator without a percentage.
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setMaximumHeight(6);
    spinner->setAccessibleName(tr("Loading values"));
    m_contentLayout->addWidget(spinner, 0, Qt::AlignTop);
    m_spinner = spinner;
    // The value counts may still be computing: the view follows them.
    if (m_frame) {
        if (FrameController* controller = m_frame->controller()) {
            m_waitConnection = connect(controller, &FrameController::stateChanged, this, [this](FrameChanges changes) {
                // Other frame changes are ignored, and so are distributions that still have no
                // reader for this column.
                if (changes.testFlag(FrameChange::distributions) && m_store->reader(m_columnName)) {
                    if (m_kind == ColumnFilterDataType::unknown && m_frame) {
                        m_kind = columnFilterDataType(m_columnName, *m_frame->state()->distributions);
                        // setUpModes() connects the menu again; with the old connection left in
                        // place, one choice would run chooseMode() twice.
                        QObject::disconnect(m_modePopup, &QComboBox::activated, this, nullptr);
                        setUpModes();
                        return;
                    }
                    // The menu's current tag is used, not the one the wait began with, as the user
                    // may have switched modes meanwhile.
                    showView(currentModeTag());
                }
            });
        }
    }
}

void FilterPanelMainView::apply()
{
    if (!m_currentView)
        return;
    const std::optional<FilterRule> rule = m_currentView->currentRule();
    // Incomplete input yields no rule and leaves the stored one alone; removing a rule is left to
    // clear().
    if (!rule)
        return;
    // Stored first, so that the buttons are compared with the new rule and the callback finds it
    // in place.
    m_store->setRule(rule, m_columnName);
    updateButtonStates();
    if (onRuleChanged)
        onRuleChanged();
}

void FilterPanelMainView::clear()
{
    m_store->clearRule(m_columnName);
    // The view's reset may be silent, as BoolFilterView's is, so the buttons are updated
    // explicitly below.
    if (m_currentView)
        m_currentView->reset();
    updateButtonStates();
    if (onRuleChanged)
        onRuleChanged();
}

void FilterPanelMainView::updateButtonStates()
{
    // Weighs the rule the view would give now against the stored one; it therefore has to run
    // after a change to either.
    const FilterPanelButtons buttons = filterPanelButtons(
        m_currentView != nullptr, m_currentView ? m_currentView->currentRule() : std::nullopt, m_store->rule(m_columnName));
    m_applyButton->setEnabled(buttons.applyEnabled);
    m_clearButton->setEnabled(buttons.clearEnabled);
}

void FilterPanelMainView::keyPressEvent(QKeyEvent* event)
{
    // A default QPushButton answers Return only inside a QDialog, so in a plain window the key is
    // handled here, once the focused child has let it pass.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        apply();
        return;
    }
    QWidget::keyPressEvent(event);
}

void FilterPanelMainView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Covers the view built before the panel was shown, for which showView() skipped the focus.
    if (m_currentView)
        if (QWidget* focus = m_currentView->preferredFirstResponder())
            focus->setFocus(Qt::OtherFocusReason);
}

} // namespace vorn
