#pragma once
// The middle pane of a document window: the tab bar (28 points and its
// separator) over the content area (between them, where charts cannot be
// drawn, a note that says why and what to do until the user dismisses it), and the presenter of the document's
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
    // The note that charts cannot be drawn; none where they can.
    [[nodiscard]] QWidget* chartsUnavailableNote() const noexcept { return m_chartsNote; }

private:
    TabBarContainer* m_tabBar = nullptr;
    DocumentBodyContentView* m_content = nullptr;
    SheetPresenter* m_sheets = nullptr;
    QWidget* m_chartsNote = nullptr;
};

} // namespace vorn
