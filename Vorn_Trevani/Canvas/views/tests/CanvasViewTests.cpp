// The canvas as the document and a person meet it: the controller is the
// document's canvas while it lives, says where items are and where new ones
// go, and its surface draws the visible items as cards, again whenever the
// items change.

#include "DocumentTestSupport.h"

#include "VornTrevani/CanvasViews/CanvasViewController.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/TestSupport/WidgetTest.h"

#include <QApplication>
#include <QImage>
#include <QPalette>

#include <gtest/gtest.h>

#include <memory>

namespace vorn {
namespace {

using namespace vorn::test;

struct Canvas {
    RecordingEnvironment environment;
    Document document{environment.services()};
    std::shared_ptr<DataFrame> shown = DataFrame::make(&document, flowFrame("orders"), QRectF(0, 0, 400, 200));
    std::shared_ptr<DataFrame> hidden = DataFrame::make(&document, flowFrame("draft"), QRectF(0, 400, 400, 200));

    Canvas() { hidden->setHidden(true); }
};

// Counts the paints a widget receives.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

TEST(CanvasView, TheControllerIsTheDocumentsCanvasForItsLifeOnly)
{
    Canvas f;
    {
        CanvasViewController controller(f.document);
        std::unique_ptr<CanvasView> view(controller.canvasView());
        EXPECT_EQ(f.document.canvas(), &controller);
        EXPECT_EQ(view->objectName(), "CanvasView");
        EXPECT_EQ(view->focusPolicy(), Qt::StrongFocus) << "the canvas takes the keyboard";
    }
    EXPECT_EQ(f.document.canvas(), nullptr);
}

TEST(CanvasView, ElementsAreTheVisibleItemsAtTheirRectangles)
{
    Canvas f;
    f.document.setItems({f.shown, f.hidden});
    CanvasViewController controller(f.document);
    std::unique_ptr<CanvasView> view(controller.canvasView());

    EXPECT_EQ(controller.elementRect(f.shown->id()), std::optional<QRectF>(QRectF(0, 0, 400, 200)));
    EXPECT_EQ(controller.elementRect(f.hidden->id()), std::nullopt) << "a hidden item has no element";
    EXPECT_EQ(controller.elementRect(Uuid::random()), std::nullopt);
}

TEST(CanvasView, NewItemsGoIntoAtLeastTheDefaultAreaOrTheViewsOwn)
{
    Canvas f;
    CanvasViewController controller(f.document);
    std::unique_ptr<CanvasView> view(controller.canvasView());
    view->resize(300, 200);
    EXPECT_EQ(controller.visibleContentRect(), QRectF(0, 0, 1400, 900));
    // The surface draws at half scale: a large view shows twice its size.
    view->resize(1000, 600);
    EXPECT_EQ(controller.visibleContentRect(), QRectF(0, 0, 2000, 1200));
}

TEST(CanvasView, DrawsAVisibleItemsCardAndNoHiddenOne)
{
    Canvas f;
    f.document.setItems({f.shown, f.hidden});
    CanvasViewController controller(f.document);
    std::unique_ptr<CanvasView> view(controller.canvasView());
    view->resize(500, 500);
    const QImage picture = view->grab().toImage();
    const QColor card = view->palette().color(QPalette::Window);
    const QColor surface = view->palette().color(QPalette::Base);
    ASSERT_NE(card, surface) << "the test tells the card from the surface by colour";
    // (0, 0, 400, 200) is drawn at (24, 24) in half size; the hidden item's
    // card would stand below it at (24, 224).
    EXPECT_EQ(picture.pixelColor(200, 110), card);
    EXPECT_EQ(picture.pixelColor(200, 310), surface);
    EXPECT_GT(distinctColours(picture), 2) << "the dots, the card, its border and its name";
}

TEST(CanvasView, RepaintsWhenTheItemsChange)
{
    Canvas f;
    CanvasViewController controller(f.document);
    std::unique_ptr<CanvasView> view(controller.canvasView());
    view->resize(500, 500);
    view->show();
    QApplication::processEvents();
    PaintCounter counter;
    view->installEventFilter(&counter);
    f.document.setItems({f.shown});
    QApplication::processEvents();
    EXPECT_GT(counter.paints, 0);
    EXPECT_EQ(view->grab().toImage().pixelColor(200, 110), view->palette().color(QPalette::Window));
}

} // namespace
} // namespace vorn
