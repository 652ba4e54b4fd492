#include "VornTrevani/Tabs/CanvasReveal.h"

#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentCanvas.h"
#include "VornTrevani/Platform/MainThread.h"
#include "VornTrevani/Tabs/DocumentTabBarManager.h"

#include <QPointer>
#include <QTimer>

namespace vorn {

void revealInCanvas(DocumentTabBarManager& manager, const Uuid& itemId)
{
    QPointer<DocumentTabBarManager> guard(&manager);
    postToMain(guard.data(), [guard, itemId] {
        if (!guard)
            return;
        guard->setSelectedTab(nullptr);
        QTimer::singleShot(canvasRevealDelayMs, guard.data(), [guard, itemId] {
            Document* document = guard ? qobject_cast<Document*>(guard->document()) : nullptr;
            if (DocumentCanvas* canvas = document ? document->canvas() : nullptr)
                canvas->revealElement(itemId);
        });
    });
}

} // namespace vorn
