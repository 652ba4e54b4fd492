#include "VornTrevani/DictionaryViews/DictionaryPageView.h"

#include "VornTrevani/ControlsViews/ScrollViews.h"
#include "VornTrevani/Dictionary/DictionaryPage.h"
#include "VornTrevani/DictionaryDiscovery/DescriptionGenerationController.h"
#include "VornTrevani/DictionaryDiscovery/DocumentDescriptionModel.h"
#include "VornTrevani/Intelligence/IntelligenceProvider.h"
#include "VornTrevani/IntelligenceViews/IntelligenceConsentSheet.h"
#include "VornTrevani/Pipeline/DocumentActivityCenterManager.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/FrameController.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace vorn {

namespace {

// The state column as a small coloured chip.
class StatusDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.column() != DictionaryColumnModel::StatusColumn)
            return;
        option->displayAlignment = Qt::AlignCenter;
        option->font.setWeight(QFont::DemiBold);
        switch (DictionaryColumnStatus(index.data(DictionaryColumnModel::StatusRole).toInt())) {
        case DictionaryColumnStatus::fresh: option->palette.setColor(QPalette::Text, QColor(0, 122, 255)); break;
        case DictionaryColumnStatus::stale: option->palette.setColor(QPalette::Text, QColor(220, 130, 20)); break;
        case DictionaryColumnStatus::upToDate: option->palette.setColor(QPalette::Text, QColor(40, 160, 70)); break;
        }
    }
};

} // namespace

DictionaryPageView::DictionaryPageView(DataFrame& frame, QWidget* parent)
    : QWidget(parent)
    , m_frame(&frame)
{
    setObjectName(QStringLiteral("DictionaryPage"));
    m_page = new DictionaryPage(frame, this);
    m_model = new DictionaryColumnModel(*m_page, this);

    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("DictionaryTitle"));
    QFont titleFont = m_title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    titleFont.setWeight(QFont::DemiBold);
    m_title->setFont(titleFont);
    m_generate = new QPushButton(tr("Generate Missing Descriptions\u2026"), this);
    m_generate->setObjectName(QStringLiteral("GenerateDescriptions"));
    auto* header = new QHBoxLayout;
    header->addWidget(m_title, 1);
    header->addWidget(m_generate);

    auto* descriptionLabel = new QLabel(tr("Description"), this);
    descriptionLabel->setForegroundRole(QPalette::PlaceholderText);
    m_description = new QPlainTextEdit(this);
    m_description->setObjectName(QStringLiteral("DatasetDescription"));
    m_description->setAccessibleName(tr("Dataset description"));
    m_description->setPlaceholderText(tr("Describe what this dataset holds"));
    m_description->setMaximumHeight(90);
    m_description->setTabChangesFocus(true);
    m_description->installEventFilter(this);
    descriptionLabel->setBuddy(m_description);

    auto* columnsLabel = new QLabel(tr("Columns"), this);
    columnsLabel->setForegroundRole(QPalette::PlaceholderText);
    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("DictionaryColumns"));
    m_table->setAccessibleName(tr("Column descriptions"));
    m_table->setModel(m_model);
    m_table->setItemDelegate(new StatusDelegate(m_table));
    m_table->verticalHeader()->hide();
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
        | QAbstractItemView::AnyKeyPressed);
    m_table->setWordWrap(true);
    new OverlayScroller(*m_table);
    QHeaderView* columns = m_table->horizontalHeader();
    columns->setSectionResizeMode(DictionaryColumnModel::NameColumn, QHeaderView::Interactive);
    columns->setSectionResizeMode(DictionaryColumnModel::TypeColumn, QHeaderView::ResizeToContents);
    columns->setSectionResizeMode(DictionaryColumnModel::DescriptionColumn, QHeaderView::Stretch);
    columns->setSectionResizeMode(DictionaryColumnModel::StatusColumn, QHeaderView::ResizeToContents);
    m_table->setColumnWidth(DictionaryColumnModel::NameColumn, 180);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(6);
    layout->addLayout(header);
    layout->addWidget(descriptionLabel);
    layout->addWidget(m_description);
    layout->addSpacing(6);
    layout->addWidget(columnsLabel);
    layout->addWidget(m_table, 1);

    // Typing is stored a moment after it stops, and at once on leaving.
    m_commitTimer.setSingleShot(true);
    m_commitTimer.setInterval(600);
    connect(&m_commitTimer, &QTimer::timeout, this, &DictionaryPageView::commitDescription);
    connect(m_description, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_showing)
            m_commitTimer.start();
    });
    connect(m_page, &DictionaryPage::datasetDescriptionChanged, this, &DictionaryPageView::showDescription);
    if (FrameController* controller = frame.controller())
        connect(controller, &FrameController::stateChanged, this, [this](FrameChanges changes) {
            if (changes & FrameChangeSets::nameDidChange)
                showFrameName();
        });
    m_table->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_table, &QWidget::customContextMenuRequested, this, [this](const QPoint& position) {
        const QModelIndex index = m_table->indexAt(position);
        if (!index.isValid())
            return;
        QMenu* menu = makeColumnMenu(index.row());
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(m_table->viewport()->mapToGlobal(position));
    });
    connect(m_generate, &QPushButton::clicked, this, [this] {
        if (!m_generation)
            return;
        commitDescription();
        if (m_generation->isGeneratingMissing())
            m_generation->cancelGeneration();
        else
            m_generation->generateMissingDescriptions();
    });

    makeGeneration();
    showFrameName();
    showDescription();
    showGenerationState();
}

void DictionaryPageView::makeGeneration()
{
    Document* document = m_frame ? m_frame->document() : nullptr;
    DocumentDescriptionModel* model = document ? documentDescriptionModel(*document) : nullptr;
    if (!model)
        return;
    DescriptionGenerationServices services;
    IntelligenceProvider* provider = &model->provider();
    services.unavailableReason = [provider](IntelligenceFeature feature) { return provider->unavailableReason(feature); };
    services.makeClient = [provider](IntelligenceFeature feature) { return provider->makeClient(feature); };
    services.requireEnabled = [this, provider, models = model->models()](std::function<void()> then) {
        return IntelligenceActivationGate::requireEnabled(window(), *provider, models, std::move(then));
    };
    services.activityCenter = activityCenterManager(*document);
    m_generation = new DescriptionGenerationController(*m_page, std::move(services), this);
    connect(m_generation, &DescriptionGenerationController::generatingChanged, this, &DictionaryPageView::showGenerationState);
    connect(model, &DocumentDescriptionModel::availabilityChanged, this, &DictionaryPageView::showGenerationState);
}

void DictionaryPageView::showGenerationState()
{
    if (!m_generation) {
        m_generate->setEnabled(false);
        m_generate->setToolTip(tr("Generating descriptions needs the assistant's model."));
        return;
    }
    if (m_generation->isGeneratingMissing()) {
        m_generate->setText(tr("Cancel"));
        m_generate->setEnabled(true);
        m_generate->setToolTip(tr("Stop generating descriptions"));
        return;
    }
    m_generate->setText(tr("Generate Missing Descriptions\u2026"));
    const std::optional<QString> reason = m_generation->unavailableReason();
    m_generate->setEnabled(!reason && !m_generation->isGenerating());
    m_generate->setToolTip(reason.value_or(tr("Ask the model to describe the frame and the columns without a description")));
}

QMenu* DictionaryPageView::makeColumnMenu(int row)
{
    auto* menu = new QMenu(this);
    QAction* generate = menu->addAction(tr("Generate Description\u2026"));
    generate->setObjectName(QStringLiteral("GenerateColumnDescription"));
    const bool inRange = row >= 0 && size_t(row) < m_page->rows().size();
    const std::optional<QString> reason = m_generation ? m_generation->unavailableReason() : std::optional<QString>(
        tr("Generating descriptions needs the assistant's model."));
    generate->setEnabled(inRange && !reason && !m_generation->isGenerating());
    if (reason) {
        generate->setToolTip(*reason);
        menu->setToolTipsVisible(true);
    }
    if (inRange) {
        const std::string column = m_page->rows()[size_t(row)].columnName;
        connect(generate, &QAction::triggered, this, [this, column] {
            if (m_generation)
                m_generation->generateDescription(column);
        });
    }
    return menu;
}

DictionaryPageView::~DictionaryPageView()
{
    commitDescription();
}

void DictionaryPageView::showFrameName()
{
    m_title->setText(m_frame ? tr("%1 — Data Dictionary").arg(QString::fromStdString(m_frame->name())) : QString());
}

void DictionaryPageView::showDescription()
{
    // Another writer's text is shown unless the user is typing.
    if (m_commitTimer.isActive())
        return;
    const QString stored = m_page->datasetDescription();
    if (m_description->toPlainText().trimmed() == stored)
        return;
    const bool was = std::exchange(m_showing, true);
    m_description->setPlainText(stored);
    m_showing = was;
}

void DictionaryPageView::commitDescription()
{
    m_commitTimer.stop();
    if (m_page && m_page->datasetDescription() != m_description->toPlainText().trimmed())
        m_page->commitDatasetDescription(m_description->toPlainText());
}

bool DictionaryPageView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_description && event->type() == QEvent::FocusOut)
        commitDescription();
    return QWidget::eventFilter(watched, event);
}

} // namespace vorn
