/*
 * Shows a card over a canvas with nothing to see, offering file drop instructions and an import
 * button. Item changes and changes in which sheets can be presented both lead to one refresh,
 * which recomputes visibility and the button's enabled state from the document. A click hands a
 * request to the document's sheets manager, so no importing happens here.
 */
#include "VornTrevani/CanvasViews/EmptyCanvasMessage.h"

#include "VornTrevani/ControlsViews/Appearance.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentSheetsManager.h"
#include "VornTrevani/Import/ImportSheetRequests.h"

#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace vorn {

EmptyCanvasMessage::EmptyCanvasMessage(Document& document, QWidget* parent)
    : QWidget(parent)
    , m_document(&document)
{
    setObjectName(QStringLiteral("EmptyCanvasMessage"));
    auto* drag = new QLabel(tr("Drag a .parquet, .xlsx, .csv, or .tsv onto this screen"), this);
    auto* orLabel = new QLabel(tr("Or"), this);
    m_import = new QPushButton(tr("Import Frame"), this);
    m_import->setObjectName(QStringLiteral("EmptyCanvasImportButton"));
    m_import->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->addWidget(drag, 0, Qt::AlignCenter);
    layout->addWidget(orLabel, 0, Qt::AlignCenter);
    layout->addWidget(m_import, 0, Qt::AlignCenter);
    // The effect works from what the widget paints, so the shadow follows the rounded card; alpha
    // 51 of 255 is 20 % black.
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setColor(QColor(0, 0, 0, 51));
    shadow->setBlurRadius(8);
    shadow->setOffset(0, 0);
    setGraphicsEffect(shadow);

    connect(m_import, &QPushButton::clicked, this, [this] {
        // Asked again on click, since the button's state is only as recent as the last refresh.
        if (m_document && m_document->sheetsManager()->canPresent<SourceImportItem>())
            m_document->sheetsManager()->request(SourceImportItem());
    });
    connect(&document, &Document::itemsChanged, this, &EmptyCanvasMessage::refresh);
    connect(document.sheetsManager(), &DocumentSheetsManager::presentableTypesChanged, this, &EmptyCanvasMessage::refresh);
    // The signals report later changes only, so the starting state is set here, once the button
    // exists.
    refresh();
}

bool EmptyCanvasMessage::isCanvasEmpty(const Document& document)
{
    // A frame counts even with an empty rect, other items only with a real area, and hidden items
    // and folders never: a visible 0 by 0 chart leaves the canvas empty, a 0 by 0 frame does not.
    for (const DocumentItemPtr& item : document.items())
        if (!item->isHidden() && (item->type() == DocumentItemType::Frame || !item->rect().isEmpty())
            && item->type() != DocumentItemType::Folder)
            return false;
    return true;
}

void EmptyCanvasMessage::refresh()
{
    if (!m_document)
        return;
    m_import->setEnabled(m_document->sheetsManager()->canPresent<SourceImportItem>());
    setVisible(isCanvasEmpty(*m_document));
    QWidget::update();
}

void EmptyCanvasMessage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()).adjusted(4, 4, -4, -4), 7, 7);
    painter.fillPath(card, isDarkAppearance(palette()) ? palette().color(QPalette::Window) : QColor(Qt::white));
}

} // namespace vorn
