/*
 * Lays out a document's tab bar: a row with the leading accessories and the tab strip, above a
 * separator line. rebind builds all of it, first from the constructor and again whenever the
 * document replaces its managers, since both views are constructed on one particular manager.
 * Without a manager the row stays empty but keeps its height.
 */
#include "VornTrevani/TabsViews/TabBarContainer.h"

#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Tabs/DocumentTabBarAdapter.h"
#include "VornTrevani/Tabs/DocumentTabBarManager.h"
#include "VornTrevani/TabsViews/EditorTabBarLeadingAccessories.h"
#include "VornTrevani/TabsViews/EditorTabs.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vorn {

namespace {

// The row of accessories and tabs reaches one point past the bar's leading
// edge, so that the first control's leading edge line lies outside it.
class LeadingOutsetRow : public QWidget {
public:
    explicit LeadingOutsetRow(QWidget* parent)
        : QWidget(parent)
        , m_content(new QWidget(this))
    {
    }

    QWidget* content() const { return m_content; }

    // The content gets the outset back in resizeEvent: a hint of 300 is reported as 299, and a row
    // 299 wide lays its content out from x -1 at width 300.
    QSize sizeHint() const override { return m_content->sizeHint() - QSize(outset, 0); }
    QSize minimumSizeHint() const override
    {
        // An empty content with minimum width 0 would give -1, so the result is held at 0 or more.
        return (m_content->minimumSizeHint() - QSize(outset, 0)).expandedTo(QSize(0, 0));
    }

protected:
    void resizeEvent(QResizeEvent*) override { m_content->setGeometry(-outset, 0, width() + outset, height()); }

private:
    static constexpr int outset = 1;
    QWidget* m_content;
};

} // namespace

TabBarContainer::TabBarContainer(Document& document, RenameHandler rename, QWidget* parent)
    : QWidget(parent)
    , m_document(&document)
    , m_rename(std::move(rename))
{
    setObjectName(QStringLiteral("TabBarContainer"));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // A read of the project replaces the tab bar manager: build the bar anew.
    connect(&document, &Document::managersReplaced, this, &TabBarContainer::rebind);
    rebind();
}

TabBarContainer::~TabBarContainer() = default;

void TabBarContainer::rebind()
{
    // The cast holds because the constructor installs a QVBoxLayout before its first call to
    // rebind.
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    // takeAt hands over only the layout item, so widget and item are deleted separately, the
    // widget first because it is reached through the item.
    while (QLayoutItem* child = layout->takeAt(0)) {
        delete child->widget();
        delete child;
    }
    // Both views were children of the deleted row; without a manager they stay null.
    m_accessories = nullptr;
    m_tabs = nullptr;
    DocumentTabBarManager* manager = m_document ? tabBarManager(*m_document) : nullptr;
    auto* row = new LeadingOutsetRow(this);
    row->setFixedHeight(tabBarHeight);
    auto* rowLayout = new QHBoxLayout(row->content());
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(0);
    if (manager) {
        m_accessories = new EditorTabBarLeadingAccessories(*manager, row->content());
        m_tabs = new EditorTabs(*m_document, *manager, m_rename, row->content());
        rowLayout->addWidget(m_accessories);
        // The stretch gives the strip all the width the accessories leave.
        rowLayout->addWidget(m_tabs, 1);
    }
    auto* separator = new QFrame(this);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Plain);
    separator->setFixedHeight(1);
    separator->setForegroundRole(QPalette::Mid);
    layout->addWidget(row);
    layout->addWidget(separator);
}

} // namespace vorn
