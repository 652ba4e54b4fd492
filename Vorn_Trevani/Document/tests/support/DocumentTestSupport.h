#pragma once
// Shared helpers of the document-model tests (of the document and of the
// features built on it): recording services that answer alerts from a script
// and record what the model reports, the model's notifications, and small
// makers of sources and frames.

#include "VornTrevani/TestSupport/TestSupport.h"

#include "ScriptedAlertPresenter.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/DocumentCanvas.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentServices.h"
#include "VornTrevani/Document/FrameController.h"
#include "VornTrevani/Platform/NotificationCenter.h"
#include "VornTrevani/Platform/NotificationNames.h"

#include <VornCore/Foundation/JsonFwd.h>
#include <VornCore/Frame/FlowDataFrame.h>
#include <VornCore/Sources/AnyFlowSource.h>
#include <VornCore/Sources/LocalFlowSource.h>

#include <QObject>

#include <ostream>
#include <set>
#include <memory>
#include <string>
#include <vector>

// Readable QString values in failure messages.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace vorn::test {

// Records what the document model asks of its services (services() gives
// documents the recording ones; they must not outlive this object) and what
// it posts on the application's notification centre while this lives.
// Alerts are answered from `alerts`' script (an unexpected alert fails the
// test).
class RecordingEnvironment {
public:
    RecordingEnvironment()
    {
        observe(NotificationNames::selectedFramesChanged());
    }

    // Records the notifications of one more name (a feature's own).
    void observe(const NotificationName& name)
    {
        NotificationCenter::shared().addObserver(name, &m_observerContext,
            [this](const Notification& notification) { notifications.push_back(notification); });
    }

    std::vector<Notification> notifications;
    std::vector<QString> capturedMessages;
    ScriptedAlertPresenter alerts;
    std::vector<QString> revealed;
    std::vector<QString> events;
    // The properties of each event of `events`, in the same order.
    std::vector<QVariantMap> eventProperties;
    int updateChecks = 0;
    int beeps = 0;

    [[nodiscard]] std::vector<Notification> posted(const NotificationName& name) const
    {
        std::vector<Notification> out;
        for (const auto& notification : notifications)
            if (notification.name == name)
                out.push_back(notification);
        return out;
    }

    // Services that answer and record through this object.
    [[nodiscard]] DocumentServices services()
    {
        DocumentServices services;
        services.alertPresenter = &alerts;
        services.captureMessage = [this](const QString& message) { capturedMessages.push_back(message); };
        services.revealFile = [this](const QString& path) { revealed.push_back(path); };
        services.trackEvent = [this](const QString& event, const QVariantMap& properties) {
            events.push_back(event);
            eventProperties.push_back(properties);
        };
        services.checkForUpdates = [this] { ++updateChecks; };
        services.beep = [this] { ++beeps; };
        return services;
    }
    // The same, with the commands of features above the document that the
    // menus offer (a frame's chart, the items' clipboard payload) recorded.
    [[nodiscard]] DocumentServices servicesWithCommands()
    {
        DocumentServices services = this->services();
        services.openExploration = [this](Document&, const DataFrame& frame) { exploredFrames.push_back(frame.id()); };
        services.copyItems = [this](const Document&, const std::set<Uuid>& ids) { copiedItems.push_back(ids); };
        return services;
    }
    std::vector<Uuid> exploredFrames;
    std::vector<std::set<Uuid>> copiedItems;

private:
    QObject m_observerContext; // the observers go with it
};

inline AnyFlowSource localSource(const std::string& path)
{
    return AnyFlowSource(LocalFlowSource(FileUrl(path)));
}

inline FlowDataFramePtr flowFrame(const std::string& name, const std::string& path = "/data/orders.csv")
{
    return FlowDataFrame::make(Uuid::random(), name, localSource(path));
}

// A frame controller that computes nothing: what a test writes through it
// (FrameController::update) is all the frame's state.
class StubFrameController : public FrameController {
public:
    explicit StubFrameController(DataFrame& frame)
        : FrameController(frame)
    {
    }
    void loadCustomColumnPage(int64_t, int64_t) override { }
};

// The maker of StubFrameControllers, for DocumentServices::makeFrameController.
inline std::function<FrameControllerPtr(DataFrame&, Document&)> stubFrameControllers()
{
    return [](DataFrame& frame, Document&) -> FrameControllerPtr { return std::make_shared<StubFrameController>(frame); };
}

// A canvas with no surface that records what it was asked to bring into
// view (DocumentCanvas::revealElement); subclasses add what a test needs.
class RevealRecordingCanvas : public DocumentCanvas {
public:
    void reloadCanvas() override {}
    [[nodiscard]] QRectF visibleContentRect() const override { return QRectF(0, 0, 1400, 900); }
    [[nodiscard]] std::optional<QRectF> elementRect(const Uuid&) const override { return std::nullopt; }
    void addElements(const std::vector<DocumentItemPtr>&, bool) override {}
    void removeElements(const std::vector<Uuid>&) override {}
    void refreshConnections() override {}
    void revealElement(const Uuid& itemId) override { revealed.push_back(itemId); }
    std::vector<Uuid> revealed;
};

// Every announcement of the document's frame controllers, in order, with the
// snapshot the frame had when it was made.
class FrameChangeRecorder {
public:
    struct Announcement {
        Uuid frameId;
        FrameChanges changes;
        FrameStatePtr state;
    };

    explicit FrameChangeRecorder(Document& document)
    {
        QObject::connect(&document, &Document::frameStateChanged, &m_context,
            [this, &document](const Uuid& frameId, FrameChanges changes) {
                const auto frame = std::dynamic_pointer_cast<DataFrame>(document.item(frameId));
                announcements.push_back({frameId, changes, frame ? frame->state() : nullptr});
            });
    }

    // The announcements that name any of `changes`.
    [[nodiscard]] std::vector<Announcement> naming(FrameChanges changes) const
    {
        std::vector<Announcement> out;
        for (const Announcement& announcement : announcements)
            if (announcement.changes & changes)
                out.push_back(announcement);
        return out;
    }
    void clear() { announcements.clear(); }

    std::vector<Announcement> announcements;

private:
    QObject m_context;
};

// Writes the frame's state as its controller would: through the controller
// the frame's document has for it (made when there is none); announces
// `changes` (none: stored only).
template <class Edit>
void editState(DataFrame& frame, Edit&& edit, FrameChanges changes = {})
{
    frame.document()->frameController(frame)->update(changes, std::forward<Edit>(edit));
}

} // namespace vorn::test
