/*
 * Test doubles that turn the calls on a panel and its cards into plain public members a test can
 * read or preset. A make function builds a card, copies its arguments into it and hands it to the
 * panel as Qt parent, but neither logs it nor puts it on the stack. The card becomes visible to
 * cardsOf and last once pushCards receives it. Pushes and the panel calls that take no card share
 * one list of event strings, so their order relative to each other can be checked.
 */
#pragma once
// A panel and cards that record what the session does to them, as the
// panel's widgets would receive it.

#include "VornTrevani/IntelligencePanel/IntelligencePanelCards.h"

#include <QObject>

#include <memory>
#include <string>
#include <vector>

namespace vorn::test {

// The virtual base lets a card that also reaches IntelligenceCard virtually through its own
// interface share one base object, so the overrides here answer for both paths.
class FakeCard : public QObject, public virtual IntelligenceCard {
public:
    QObject* lifetime() override { return this; }
    void setBusy(bool value) override { busy = value; }
    [[nodiscard]] bool isBusy() const override { return busy; }
    bool busy = false;
};

// Every tool-step card: its calls in order ("running:", "retrying 1", …).
class FakeStepCard : public FakeCard, public virtual ToolRunPresenting {
public:
    // An empty title means "keep the one shown": a card titled "Sales" stays "Sales", yet the call
    // is still logged, as "running:" with nothing after it.
    void markRunning(const QString& newTitle) override
    {
        if (!newTitle.isEmpty())
            title = newTitle;
        calls.push_back("running:" + newTitle.toStdString());
    }
    // The attempt number is part of the entry, so a test can tell a first retry from a second. The
    // trouble is overwritten by each later call that brings one, and success does not clear it.
    void markRetrying(int attempt, const ToolRunTrouble& trouble) override
    {
        calls.push_back("retrying " + std::to_string(attempt));
        lastTrouble = trouble;
    }
    void markSkipped(const ToolRunTrouble& trouble) override
    {
        calls.emplace_back("skipped");
        lastTrouble = trouble;
    }
    void markFailed(const ToolRunTrouble& trouble) override
    {
        calls.emplace_back("failed");
        lastTrouble = trouble;
    }
    void markSucceeded() override { calls.emplace_back("succeeded"); }

    QString kind;
    QString dataset;
    QString title;
    ToolBadgeLook badge;
    // Stays -1 until a result count is set, which tells "never reported" from a reported 0.
    int64_t count = -1;
    std::vector<std::string> calls;
    ToolRunTrouble lastTrouble;
};

class FakeListCard final : public FakeStepCard, public ListFramesCard {
public:
    void setResultFrameCount(int64_t value) override { count = value; }
};
class FakeHistoryCard final : public FakeStepCard, public DatasetHistoryCard {
public:
    void setResultChangeCount(int64_t value) override { count = value; }
};
class FakeQueryCard final : public FakeStepCard, public QueryStepCard { };

// The test plays the user: it writes the answers into the fields, and the getters return whatever
// stands there when asked.
class FakeQuestionCard final : public FakeCard, public QuestionCard {
public:
    QStringList selectedOptions() const override { return selected; }
    QString freeTextAnswer() const override { return freeText; }
    QuestionCardContent content;
    QStringList selected;
    QString freeText;
};

class FakeDescriptionCard final : public FakeCard, public DescriptionRequestCard {
public:
    QString descriptionText() const override { return text; }
    DescriptionRequestCardContent content;
    QString text;
};

class FakeSummaryCard final : public FakeCard, public SummaryCard {
public:
    QString title;
    QString markdown;
};

class FakeErrorCard final : public FakeCard, public ErrorCard {
public:
    QString title;
    QString message;
};

class FakePanel final : public QObject, public IntelligencePanelControlling {
public:
    QObject* lifetime() override { return this; }

    ListFramesCard* makeListFramesCard() override
    {
        auto* card = own(new FakeListCard);
        card->kind = QStringLiteral("list");
        return card;
    }
    DatasetHistoryCard* makeDatasetHistoryCard(const QString& datasetName) override
    {
        auto* card = own(new FakeHistoryCard);
        card->kind = QStringLiteral("history");
        card->dataset = datasetName;
        return card;
    }
    QueryStepCard* makeQueryStepCard(const QString& datasetName, const QString& title, const ToolBadgeLook& badge) override
    {
        auto* card = own(new FakeQueryCard);
        card->kind = QStringLiteral("query");
        card->dataset = datasetName;
        card->title = title;
        card->badge = badge;
        return card;
    }
    QuestionCard* makeQuestionCard(const QuestionCardContent& content) override
    {
        auto* card = own(new FakeQuestionCard);
        card->content = content;
        return card;
    }
    DescriptionRequestCard* makeDescriptionRequestCard(const DescriptionRequestCardContent& content) override
    {
        auto* card = own(new FakeDescriptionCard);
        card->content = content;
        // The answer starts as the current description, so a card the test leaves alone returns
        // the existing text and not an empty one.
        card->text = content.currentDescription;
        return card;
    }
    SummaryCard* makeSummaryCard(const QString& title, const QString& markdown) override
    {
        auto* card = own(new FakeSummaryCard);
        card->title = title;
        card->markdown = markdown;
        return card;
    }
    ErrorCard* makeErrorCard(const QString& title, const QString& message) override
    {
        auto* card = own(new FakeErrorCard);
        card->title = title;
        card->message = message;
        return card;
    }

    // Keeps the same cards twice: grouped by call in pushes and flat in stack. A call with two
    // cards logs "push 2"; an empty list still adds an empty group and logs "push 0".
    void pushCards(const std::vector<IntelligenceCard*>& cards) override
    {
        pushes.push_back(cards);
        for (IntelligenceCard* card : cards)
            stack.push_back(card);
        events.push_back("push " + std::to_string(cards.size()));
    }
    void showProcessingCard() override { events.emplace_back("processing"); }
    void endProcessingCard() override { events.emplace_back("end processing"); }
    void appendInputCard() override { events.emplace_back("input"); }
    void showTaskAlreadyRunning() override { events.emplace_back("task running"); }
    void dismissPanel() override { events.emplace_back("dismiss"); }
    void closePanel() override { events.emplace_back("close"); }
    void shakePanel() override { events.emplace_back("shake"); }

    // Accepts a fake class or a card interface, since the match is a dynamic_cast. Cards come in
    // push order, and one pushed twice is found twice.
    template <class Card>
    [[nodiscard]] std::vector<Card*> cardsOf() const
    {
        std::vector<Card*> found;
        for (IntelligenceCard* card : stack)
            if (auto* typed = dynamic_cast<Card*>(card))
                found.push_back(typed);
        return found;
    }
    // Null when no pushed card has the type, so check the result before using it.
    template <class Card>
    [[nodiscard]] Card* last() const
    {
        const auto found = cardsOf<Card>();
        return found.empty() ? nullptr : found.back();
    }
    // Compares the whole string: "push 2" can match, "push" alone cannot.
    [[nodiscard]] bool saw(const std::string& event) const
    {
        return std::find(events.begin(), events.end(), event) != events.end();
    }

    // These pointers do not own the cards; the ones made here live until the panel is destroyed,
    // unless something deletes them sooner.
    std::vector<IntelligenceCard*> stack;
    std::vector<std::vector<IntelligenceCard*>> pushes;
    std::vector<std::string> events;

private:
    // Returns the concrete type so the make functions can still fill fields that the interface
    // lacks. The parent deletes the card together with the panel.
    template <class Card>
    Card* own(Card* card)
    {
        card->setParent(this);
        return card;
    }
};

} // namespace vorn::test
