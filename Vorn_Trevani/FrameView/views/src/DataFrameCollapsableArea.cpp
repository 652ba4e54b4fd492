#include "VornTrevani/FrameViewViews/DataFrameCollapsableArea.h"

#include "VornTrevani/ControlsViews/DecorativeViews.h"
#include "VornTrevani/Document/DataFrame.h"

#include "VornEditor/Views/PillTextView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace vorn {

DataFrameEditorBody::DataFrameEditorBody(DataFrame& frame, QWidget* parent)
    : DataFrameWidget(frame, parent)
{
    setObjectName(QStringLiteral("DataFrameEditorBody"));
    m_textView = new editor::PillTextView(QString::fromStdString(frame.sqlQuery), this);
    m_textView->setFrameShape(QFrame::NoFrame);
    m_textView->setPlaceholderText(tr("SELECT * FROM …"));
    // The frame keeps its query text: the editor is closed and reopened, and
    // the project stores it.
    connect(m_textView, &QPlainTextEdit::textChanged, this,
        [this] { dataFrame().sqlQuery = m_textView->toPlainText().toStdString(); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_textView);
}

DataFrameEditorFooter::DataFrameEditorFooter(DataFrame& frame, QWidget* parent)
    : DataFrameWidget(frame, parent)
{
    setObjectName(QStringLiteral("DataFrameEditorFooter"));
    setFixedHeight(height);
    auto* language = new QLabel(tr("VornSQL"), this);
    language->setForegroundRole(QPalette::PlaceholderText);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(9, 0, 9, 0);
    layout->addWidget(language);
    layout->addStretch(1);
}

DataFrameCollapsableArea::DataFrameCollapsableArea(DataFrame& frame, QWidget* parent)
    : DataFrameWidget(frame, parent)
{
    setObjectName(QStringLiteral("DataFrameCollapsableArea"));
    m_body = new DataFrameEditorBody(frame, this);
    m_footer = new DataFrameEditorFooter(frame, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_body, 1);
    layout->addWidget(new HorizontalDivider(this));
    layout->addWidget(m_footer);
}

} // namespace vorn
