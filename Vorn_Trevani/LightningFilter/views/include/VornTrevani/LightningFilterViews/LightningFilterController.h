#pragma once
// Opens the quick filter over the window the user works in, for the frame of
// the selected tab (or the one frame selected on the canvas), and runs its
// requests: the system prompt is prefilled when the panel opens; each
// submitted sentence starts a new request on a worker thread with a context
// taken here, on the main thread. Success closes the panel and makes the
// query the frame's SQL query (shown in its editor and previewed once);
// shrug or an error shakes the panel and leaves the sentence to edit.
// Closing the panel by any path cancels the running request; a result that
// arrives after that is dropped.
//
// Main thread only. The controller deletes itself when its panel hides.

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class QWidget;

namespace vorn {

class DataFrame;
class Document;
class IntelligenceClient;
class LightningFilterPanel;
class LightningFilterService;
struct LightningFilterResult;

class LightningFilterController final : public QObject {
    Q_OBJECT

public:
    using ClientMaker = std::function<std::shared_ptr<IntelligenceClient>()>;

    // The panel for the document's selected frame over `window`; none (and
    // nothing shown) when no single frame is selected.
    static LightningFilterController* show(Document& document, ClientMaker makeClient, QWidget* window);

    [[nodiscard]] LightningFilterPanel* panel() const;
    [[nodiscard]] bool isRunning() const noexcept { return m_running != nullptr; }

signals:
    // After each request ended and its result was applied (tests wait on it).
    void requestFinished();

private:
    LightningFilterController(Document& document, DataFrame& frame, ClientMaker makeClient, QWidget* window);
    void submit(const QString& sentence);
    void finish(const LightningFilterResult& result);
    void cancelRunning();

    QPointer<Document> m_document;
    QPointer<DataFrame> m_frame;
    ClientMaker m_makeClient;
    QPointer<LightningFilterPanel> m_panel;
    std::shared_ptr<LightningFilterService> m_running;
};

} // namespace vorn
