/*
 * Gives the assistant's tests a common fixture that builds a document with one query frame, plugs
 * in a scripted model and a fake panel, and writes run events down as text. Tests either let the
 * fixture make a session directly or build one through another object and have its events recorded
 * too. Work goes on in the event loop and the background pool, so results are awaited by
 * processing events with a timeout, and teardown cancels, waits and drains in that order.
 */
#pragma once
// A session over a real document with one settled frame, a scripted model
// and a fake panel; the run events it emits are recorded.

#include "FakeIntelligencePanel.h"
#include "ScriptedIntelligenceClient.h"

#include "VornTrevani/IntelligencePanel/IntelligenceAgentSession.h"
#include "VornTrevani/IntelligencePanel/IntelligenceRunEvents.h"

#include <VornTrevani/Platform/BackgroundPool.h>
#include <VornTrevani/Platform/NotificationCenter.h>
#include <VornTrevani/Tabs/DocumentTabBarAdapter.h>

#include "PipelineTestSupport.h"

#include <gtest/gtest.h>

#include <QThreadPool>

namespace vorn::test {

// The pipeline's document with the tab bar.
inline DocumentFeatures sessionFeatures()
{
    DocumentFeatures features = pipelineFeatures();
    features.managers.push_back(DocumentTabBarAdapter::managerType());
    return features;
}

class SessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The ranges leave out 11, so ids run from 1 to 10. SQL lists count from 1: id 1 gives
        // index 2 and kind b, id 2 gives index 1 and kind a, so each kind has five rows.
        frame = fixture.addQueryFrame("SELECT unnest(range(1, 11)) AS id, unnest(list_transform(range(1, 11), x -> ['a', 'b'][x % 2 + 1])) AS kind",
            "Orders");
        ASSERT_TRUE(settleFrame(fixture, *frame));
        // Adding the frame may leave undo steps. Clearing them lets a test see its own actions
        // alone.
        fixture.document->undoManager().removeAllActions();
        record(runs);
    }
    // Records what `events` announce.
    void record(IntelligenceRunEvents& events)
    {
        // The observer is the receiver, so these connections end with the fixture, whose pointer
        // the lambdas hold.
        QObject::connect(&events, &IntelligenceRunEvents::backgrounded, &observer, [this] { announcements.push_back("backgrounded"); });
        QObject::connect(&events, &IntelligenceRunEvents::foregrounded, &observer, [this] { announcements.push_back("foregrounded"); });
        QObject::connect(&events, &IntelligenceRunEvents::finished, &observer, [this] { announcements.push_back("finished"); });
        QObject::connect(&events, &IntelligenceRunEvents::attentionChanged, &observer, [this](IntelligenceAttention attention) {
            announcements.push_back("attention " + attentionKindText(attention).toStdString());
        });
    }
    void TearDown() override
    {
        // A run waiting on a question would not return by itself, so it is cancelled before the
        // wait.
        if (session)
            session->cancelRun();
        processEventsUntil([&] { return !session || !session->hasRunTask(); }, 10000);
        backgroundPool().waitForDone(30000);
        // Comes after the pool is done, to deliver what its last jobs posted while the document
        // still exists.
        drainEvents();
    }

    std::shared_ptr<IntelligenceAgentSession> makeSession()
    {
        IntelligenceAgentSession::Options options;
        options.makeClient = [client = client] { return client; };
        options.runEvents = &runs;
        session = IntelligenceAgentSession::create(&panel, fixture.document.get(), options);
        return session;
    }
    IntelligenceSubmissionContext context(bool withFrame = true) const
    {
        IntelligenceSubmissionContext value;
        value.document = fixture.document.get();
        if (withFrame)
            value.dataFrame = frame;
        return value;
    }
    // Waits until the run's task has returned.
    bool waitForRun(int timeoutMs = 30000)
    {
        // Needs makeSession() first, as the session is used without a null check.
        return processEventsUntil([&] { return !session->hasRunTask(); }, timeoutMs);
    }
    [[nodiscard]] bool announced(const std::string& text) const
    {
        // Compares whole entries, and the list is not cleared between runs.
        return std::find(announcements.begin(), announcements.end(), text) != announcements.end();
    }
    [[nodiscard]] std::string frameId() const { return frame->id().toString(); }

    PipelineDocument fixture{true, sessionFeatures()};
    std::shared_ptr<DataFrame> frame;
    std::shared_ptr<ScriptedIntelligenceClient> client = std::make_shared<ScriptedIntelligenceClient>();
    FakePanel panel;
    QObject observer;
    // What the sessions made here announce on.
    IntelligenceRunEvents runs;
    std::vector<std::string> announcements;
    // Declared last and so released first, before the panel, the events and the document it was
    // given pointers to.
    std::shared_ptr<IntelligenceAgentSession> session;
};

} // namespace vorn::test
