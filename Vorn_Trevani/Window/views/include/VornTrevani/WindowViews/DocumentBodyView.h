#pragma once
// The middle pane of a document window: the tab bar (28 points and its
// separator) over the content area, and the presenter of the document's
// sheets on this window, with the dialogs of the document's own requests
// registered (the alert and the error alert).
//
// Main thread only.

#include "VornTrevani/DocumentViews/FrameWidgets.h"

#include <QPointer>
#include <QWidget>

namespace vorn {

class Document;
class DocumentBodyContentView;
class DocumentWindowHost;
class SheetPresenter;
class TabBarContainer;

class DocumentBodyView : public DocumentWidget {
    Q_OBJECT

public:
    DocumentBodyView(Document& document, DocumentWindowHost* host, QWidget* parent = nullptr);

    [[nodiscard]] TabBarContainer* tabBarContainer() const noexcept { return m_tabBar; }
    [[nodiscard]] DocumentBodyContentView* contentView() const noexcept { return m_content; }
    [[nodiscard]] SheetPresenter* sheetPresenter() const noexcept { return m_sheets; }

private:
    TabBarContainer* m_tabBar = nullptr;
    DocumentBodyContentView* m_content = nullptr;
    SheetPresenter* m_sheets = nullptr;
};

} // namespace vorn
