#include "VornTrevani/DictionaryViews/DictionaryPageView.h"

#include "VornTrevani/ControlsViews/ScrollViews.h"
#include "VornTrevani/ControlsViews/SymbolIcons.h"
#include "VornTrevani/Tabs/DocumentTabBarAdapter.h"
#include "VornTrevani/Tabs/DocumentTabBarItem.h"
#include "VornTrevani/Tabs/DocumentTabBarManager.h"
#include "VornTrevani/Dictionary/DictionaryPage.h"
#include "VornTrevani/DictionaryDiscovery/DescriptionGenerationController.h"
#include "VornTrevani/DictionaryDiscovery/DocumentDescriptionModel.h"
#include "VornTrevani/Intelligence/IntelligenceProvider.h"
#include "VornTrevani/IntelligenceViews/IntelligenceConsentSheet.h"
#include "VornTrevani/Pipeline/DocumentActivityCenterManager.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/FrameController.h"

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QToolButton>
#include <QToolTip>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace vorn {

namespace {

// The state column as a small coloured chip; a description shows the
// placeholder while it has no text, and who wrote it as a small icon at its
// top trailing corner (a person, or the model's sparkles), its tool tip
// saying so.
class DictionaryRowDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static constexpr int sourceIconSide = 10;

    // Where the author's icon sits in a description cell.
    [[nodiscard]] static QRect sourceIconRect(const QRect& cell)
    {
        return {cell.right() - 2 - sourceIconSide, cell.top() + 6, sourceIconSide, sourceIconSide};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (index.column() != DictionaryColumnModel::DescriptionColumn) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem cell = option;
        initStyleOption(&cell, index);
        const QVariant source = index.data(DictionaryColumnModel::SourceRole);
        cell.rect.adjust(0, 0, source.isValid() ? -(sourceIconSide + 4) : 0, 0);
        if (cell.text.isEmpty()) {
            cell.text = DictionaryPageView::tr("Add description\u2026");
            cell.palette.setColor(QPalette::Text, option.palette.color(QPalette::PlaceholderText));
            cell.palette.setColor(QPalette::HighlightedText, option.palette.color(QPalette::PlaceholderText));
        }
        option.widget->style()->drawControl(QStyle::CE_ItemViewItem, &cell, painter, option.widget);
        if (source.isValid()) {
            const bool byModel = DescriptionSource(source.toInt()) == DescriptionSource::llm;
            QColor tertiary = option.palette.color(QPalette::PlaceholderText);
            tertiary.setAlphaF(tertiary.alphaF() * 0.8f);
            drawSymbol(*painter, byModel ? QStringLiteral("sparkles") : QStringLiteral("person.fill"),
                sourceIconRect(option.rect), tertiary);
        }
    }

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
        const QModelIndex& index) override
    {
        const QVariant source = index.data(DictionaryColumnModel::SourceRole);
        if (event->type() == QEvent::ToolTip && index.column() == DictionaryColumnModel::DescriptionColumn
            && source.isValid() && sourceIconRect(option.rect).adjusted(-2, -2, 2, 2).contains(event->pos())) {
            QToolTip::showText(event->globalPos(), DictionaryPageView::authorText(DescriptionSource(source.toInt())), view);
            return true;
        }
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    }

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

    // The header: the frame's name with the button to its tab, "Data
    // Dictionary" under it, the generate button at the trailing edge.
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("DictionaryTitle"));
    QFont titleFont = m_title->font();
    titleFont.setPixelSize(24);
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    // It may shrink below its text: showFrameName cuts the text to fit.
    m_title->setMinimumWidth(1);
    m_title->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_goToFrame = new QToolButton(this);
    m_goToFrame->setObjectName(QStringLiteral("DictionaryGoToFrame"));
    m_goToFrame->setAutoRaise(true);
    m_goToFrame->setIcon(symbolIcon(QStringLiteral("arrow.right.circle"), palette().color(QPalette::PlaceholderText), QSize(18, 18)));
    m_goToFrame->setIconSize(QSize(18, 18));
    m_goToFrame->setToolTip(tr("Go to frame"));
    m_goToFrame->setAccessibleName(tr("Go to frame"));
    auto* subtitle = new QLabel(tr("Data Dictionary"), this);
    subtitle->setObjectName(QStringLiteral("DictionarySubtitle"));
    QFont subtitleFont = subtitle->font();
    subtitleFont.setPixelSize(14);
    subtitle->setFont(subtitleFont);
    subtitle->setForegroundRole(QPalette::PlaceholderText);
    m_generate = new QPushButton(tr("Generate Missing Descriptions\u2026"), this);
    m_generate->setObjectName(QStringLiteral("GenerateDescriptions"));
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    titleRow->addWidget(m_title, 0);
    titleRow->addWidget(m_goToFrame, 0);
    titleRow->addStretch(1);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addLayout(titleRow);
    titles->addWidget(subtitle);
    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    header->addLayout(titles, 1);
    header->addWidget(m_generate, 0, Qt::AlignVCenter);

    // What the last run of the model could not do, and what to do about it.
    m_problem = new QLabel(this);
    m_problem->setObjectName(QStringLiteral("DictionaryGenerationProblem"));
    m_problem->setWordWrap(true);
    m_problem->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_problem->setStyleSheet(QStringLiteral("QLabel { background: rgba(255, 149, 0, 36); border: 1px solid rgba(255, 149, 0, 110);"
                                            " border-radius: 6px; padding: 6px 8px; margin-bottom: 8px; }"));
    m_problem->hide();

    // A section's title: 13 px semibold in the label colour.
    const auto sectionTitle = [this](const QString& text) {
        auto* label = new QLabel(text, this);
        QFont font = label->font();
        font.setPixelSize(13);
        font.setWeight(QFont::DemiBold);
        label->setFont(font);
        return label;
    };
    auto* descriptionLabel = sectionTitle(tr("Description"));
    descriptionLabel->setObjectName(QStringLiteral("DatasetDescriptionTitle"));
    auto* descriptionHint = new QLabel(tr("Describe the purpose and contents of this dataset."), this);
    descriptionHint->setObjectName(QStringLiteral("DatasetDescriptionHint"));
    descriptionHint->setWordWrap(true);
    QFont hintFont = descriptionHint->font();
    hintFont.setPixelSize(12);
    descriptionHint->setFont(hintFont);
    descriptionHint->setForegroundRole(QPalette::PlaceholderText);
    m_description = new QPlainTextEdit(this);
    m_description->setObjectName(QStringLiteral("DatasetDescription"));
    m_description->setAccessibleName(tr("Dataset description"));
    m_description->setAccessibleDescription(descriptionHint->text());
    QFont editorFont = m_description->font();
    editorFont.setPixelSize(13);
    m_description->setFont(editorFont);
    m_description->document()->setDocumentMargin(8);
    m_description->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_description->setFixedHeight(80);
    m_description->setTabChangesFocus(true);
    m_description->installEventFilter(this);
    descriptionLabel->setBuddy(m_description);

    auto* columnsLabel = sectionTitle(tr("Columns"));
    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("DictionaryColumns"));
    m_table->setAccessibleName(tr("Column descriptions"));
    m_table->setModel(m_model);
    m_table->setItemDelegate(new DictionaryRowDelegate(m_table));
    m_table->verticalHeader()->hide();
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
        | QAbstractItemView::AnyKeyPressed);
    m_table->setWordWrap(true);
    // A description that wraps makes its row taller.
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_table->verticalHeader()->setMinimumSectionSize(28);
    new OverlayScroller(*m_table);
    QHeaderView* columns = m_table->horizontalHeader();
    columns->setSectionResizeMode(DictionaryColumnModel::NameColumn, QHeaderView::Interactive);
    columns->setSectionResizeMode(DictionaryColumnModel::TypeColumn, QHeaderView::ResizeToContents);
    columns->setSectionResizeMode(DictionaryColumnModel::DescriptionColumn, QHeaderView::Stretch);
    columns->setSectionResizeMode(DictionaryColumnModel::StatusColumn, QHeaderView::ResizeToContents);
    m_table->setColumnWidth(DictionaryColumnModel::NameColumn, 180);

    // The header over a one-pixel line across the page; the sections
    // below stand 24 px in from both edges.
    auto* separator = new QFrame(this);
    separator->setObjectName(QStringLiteral("DictionaryHeaderSeparator"));
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Plain);
    separator->setFixedHeight(1);
    separator->setForegroundRole(QPalette::Mid);
    auto* headerBox = new QVBoxLayout;
    headerBox->setContentsMargins(16, 12, 16, 12);
    headerBox->addLayout(header);
    auto* sections = new QVBoxLayout;
    sections->setContentsMargins(24, 16, 24, 16);
    sections->setSpacing(0);
    sections->addWidget(m_problem);
    sections->addWidget(descriptionLabel);
    sections->addSpacing(2);
    sections->addWidget(descriptionHint);
    sections->addSpacing(8);
    sections->addWidget(m_description);
    sections->addSpacing(20);
    sections->addWidget(columnsLabel);
    sections->addSpacing(8);
    sections->addWidget(m_table, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(headerBox);
    layout->addWidget(separator);
    layout->addLayout(sections, 1);

    // Every change of the text is stored at once: a save or a close right
    // after typing keeps the last keystroke.
    connect(m_description, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_showing)
            commitDescription();
    });
    connect(m_page, &DictionaryPage::datasetDescriptionChanged, this, &DictionaryPageView::showDescription);
    connect(m_page, &DictionaryPage::columnRevealRequested, this, &DictionaryPageView::revealColumn);
    if (const auto waiting = m_page->takeColumnToReveal())
        revealColumn(*waiting);
    if (FrameController* controller = frame.controller())
        connect(controller, &FrameController::stateChanged, this, [this](FrameChanges changes) {
            if (changes & FrameChangeSets::nameDidChange)
                showFrameName();
        });
    // One click in a description starts editing it.
    connect(m_table, &QTableView::clicked, this, [this](const QModelIndex& index) {
        if (index.column() == DictionaryColumnModel::DescriptionColumn)
            m_table->edit(index);
    });
    connect(m_goToFrame, &QToolButton::clicked, this, &DictionaryPageView::goToFrame);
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
    connect(m_generation, &DescriptionGenerationController::problemChanged, this, [this] {
        const QString problem = m_generation->problem();
        m_problem->setText(problem);
        m_problem->setAccessibleName(problem);
        m_problem->setVisible(!problem.isEmpty());
    });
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
    const bool inRange = row >= 0 && size_t(row) < m_page->rows().size();
    const DictionaryColumnRow* shown = inRange ? &m_page->rows()[size_t(row)] : nullptr;
    QAction* copyDescription = menu->addAction(tr("Copy Description"));
    copyDescription->setObjectName(QStringLiteral("CopyColumnDescription"));
    copyDescription->setEnabled(shown && shown->description && !shown->description->empty());
    QAction* copyName = menu->addAction(tr("Copy Name"));
    copyName->setObjectName(QStringLiteral("CopyColumnName"));
    copyName->setEnabled(shown);
    menu->addSeparator();
    QAction* generate = menu->addAction(tr("Generate Description\u2026"));
    generate->setObjectName(QStringLiteral("GenerateColumnDescription"));
    const std::optional<QString> reason = m_generation ? m_generation->unavailableReason() : std::optional<QString>(
        tr("Generating descriptions needs the assistant's model."));
    generate->setEnabled(inRange && !reason && !m_generation->isGenerating());
    if (reason) {
        generate->setToolTip(*reason);
        menu->setToolTipsVisible(true);
    }
    if (inRange) {
        const std::string column = shown->columnName;
        const std::optional<std::string> description = shown->description;
        connect(copyDescription, &QAction::triggered, this, [description] {
            if (description && !description->empty())
                QGuiApplication::clipboard()->setText(QString::fromStdString(*description));
        });
        connect(copyName, &QAction::triggered, this,
            [column] { QGuiApplication::clipboard()->setText(QString::fromStdString(column)); });
        connect(generate, &QAction::triggered, this, [this, column] {
            if (m_generation)
                m_generation->generateDescription(column);
        });
    }
    return menu;
}

QString DictionaryPageView::authorText(DescriptionSource source)
{
    return source == DescriptionSource::llm ? tr("Generated by AI") : tr("Written by user");
}

void DictionaryPageView::revealColumn(const std::string& column)
{
    const auto& rows = m_page->rows();
    const auto found = std::find_if(rows.begin(), rows.end(), [&](const DictionaryColumnRow& row) { return row.columnName == column; });
    if (found == rows.end())
        return;
    const QModelIndex index = m_model->index(int(found - rows.begin()), DictionaryColumnModel::NameColumn);
    m_table->setCurrentIndex(index);
    m_table->scrollTo(index, QAbstractItemView::PositionAtCenter);
    // A page built just now lays its rows out later: scrolled again then.
    QTimer::singleShot(0, m_table, [table = QPointer<QTableView>(m_table), index = QPersistentModelIndex(index)] {
        if (table && index.isValid())
            table->scrollTo(index, QAbstractItemView::PositionAtCenter);
    });
}

void DictionaryPageView::goToFrame()
{
    Document* document = m_frame ? m_frame->document() : nullptr;
    if (!document)
        return;
    if (DocumentTabBarManager* tabs = tabBarManager(*document))
        tabs->openTab(DocumentTabBarItem::frame(*m_frame), false);
}

DictionaryPageView::~DictionaryPageView()
{
    commitDescription();
}

void DictionaryPageView::showFrameName()
{
    const QString name = m_frame ? QString::fromStdString(m_frame->name()) : QString();
    // A long name is cut, never pushing the buttons out.
    const int room = width() - m_generate->sizeHint().width() - m_goToFrame->sizeHint().width() - 80;
    m_title->setText(m_title->fontMetrics().elidedText(name, Qt::ElideRight, std::max(60, room)));
    m_title->setToolTip(name);
    m_title->setAccessibleName(name);
}

void DictionaryPageView::showDescription()
{
    const QString stored = m_page->datasetDescription();
    if (m_description->toPlainText().trimmed() == stored)
        return;
    const bool was = std::exchange(m_showing, true);
    m_description->setPlainText(stored);
    m_showing = was;
}

void DictionaryPageView::commitDescription()
{
    if (m_page && m_page->datasetDescription() != m_description->toPlainText().trimmed())
        m_page->commitDatasetDescription(m_description->toPlainText());
}

void DictionaryPageView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    showFrameName();
}

bool DictionaryPageView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_description && event->type() == QEvent::FocusOut)
        commitDescription();
    return QWidget::eventFilter(watched, event);
}

} // namespace vorn
