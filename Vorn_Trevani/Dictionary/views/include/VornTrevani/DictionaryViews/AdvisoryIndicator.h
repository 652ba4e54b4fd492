#pragma once
// A small button with the symbol of one advisory category and the number of
// the document's advisories of that category that concern a visible item.
// With none it is hidden (it takes no room). A click brings the project
// sidebar up on its issues section (showProjectIssues). Its tooltip is the
// one its host gives it (the toolbar's "Show Errors"), then the advisories.
//
// It follows the advisory centre's list and the document's items as they
// change. Main thread only; the document and the centre must outlive it.

#include "VornTrevani/DocumentViews/FrameWidgets.h"

#include <VornCore/Preview/Advisory.h>

#include <QColor>
#include <QIcon>
#include <QSize>

class QToolButton;

namespace vorn {

class Document;
class DocumentAdvisoryCenterManager;

class AdvisoryIndicator final : public DocumentWidget {
    Q_OBJECT

public:
    AdvisoryIndicator(Document& document, DocumentAdvisoryCenterManager& centre, AdvisoryCategory category,
                      QWidget* parent = nullptr);

    [[nodiscard]] AdvisoryCategory category() const noexcept { return m_category; }
    [[nodiscard]] int count() const noexcept { return m_count; }
    // The button: the symbol and the count.
    [[nodiscard]] QToolButton* button() const noexcept { return m_button; }

    // How a category always looks, here, in the advisory centre and its
    // sheets: its symbol, its colour, and the symbol in that colour with its
    // mark in white.
    [[nodiscard]] static QString symbolName(AdvisoryCategory category);
    [[nodiscard]] static QColor categoryColor(AdvisoryCategory category);
    [[nodiscard]] static QIcon categoryIcon(AdvisoryCategory category, QSize size = QSize(16, 16));

protected:
    bool event(QEvent* event) override;

private:
    void refresh();

    DocumentAdvisoryCenterManager& m_centre;
    QToolButton* m_button = nullptr;
    AdvisoryCategory m_category;
    int m_count = 0;
};

} // namespace vorn
