#pragma once
// What the agent session sees of the assistant panel and its cards. The
// panel's widgets implement these; the session only makes cards through the
// panel, pushes them into its card stack and drives them, and never owns
// them: the card stack does. The session keeps cards through CardRef, which
// turns null when the card's object is destroyed.
//
// Texts handed to cards (titles, messages, options, Markdown) come from the
// model or the data and are shown as plain text; only the summary card
// renders Markdown, without links or images loading anything.
//
// Main thread only.

#include "VornTrevani/IntelligencePanel/ToolRunTrouble.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace vorn {

// A card of the stack. `lifetime()` is the object whose destruction ends the
// card (the widget itself).
class IntelligenceCard {
public:
    virtual ~IntelligenceCard() = default;
    [[nodiscard]] virtual QObject* lifetime() = 0;
    // Busy: the card shows work going on for the user (a processing glow;
    // action cards also fade and disable their buttons).
    virtual void setBusy(bool busy) = 0;
    [[nodiscard]] virtual bool isBusy() const = 0;
};

// A weak reference to a card: null once the card's object is gone.
template <class Card>
class CardRef {
public:
    CardRef() = default;
    CardRef(Card* card) // NOLINT(google-explicit-constructor): a reference is made from a card
        : m_card(card)
        , m_guard(card ? card->lifetime() : nullptr)
    {
    }
    [[nodiscard]] Card* get() const { return m_guard ? m_card : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    Card* operator->() const { return get(); }
    void reset() { *this = CardRef(); }

private:
    Card* m_card = nullptr;
    QPointer<QObject> m_guard;
};

// A tool step's card through the life of its call.
class ToolRunPresenting : public virtual IntelligenceCard {
public:
    // A non-empty title replaces the card's title; an empty one keeps it.
    virtual void markRunning(const QString& title) = 0;
    virtual void markRetrying(int attempt, const ToolRunTrouble& trouble) = 0;
    virtual void markSkipped(const ToolRunTrouble& trouble) = 0;
    virtual void markFailed(const ToolRunTrouble& trouble) = 0;
    virtual void markSucceeded() = 0;
};

// The card of list_datasets.
class ListFramesCard : public virtual ToolRunPresenting {
public:
    virtual void setResultFrameCount(int64_t count) = 0;
};

// The card of get_dataset_history.
class DatasetHistoryCard : public virtual ToolRunPresenting {
public:
    virtual void setResultChangeCount(int64_t count) = 0;
};

// The card of every other tool with a step card.
class QueryStepCard : public virtual ToolRunPresenting { };

// The badge of a query step card: an icon name of the application's icons
// (the same names as the step table) and its tint.
struct ToolBadgeLook {
    QString symbol;
    QColor tint;
    friend bool operator==(const ToolBadgeLook&, const ToolBadgeLook&) = default;
};

struct QuestionCardContent {
    QString title;
    QString subtitle;
    std::optional<QStringList> options; // none: free text only
    std::optional<bool> allowsMultiple; // none without options
};

class QuestionCard : public virtual IntelligenceCard {
public:
    std::function<void()> onSubmit;
    std::function<void()> onSkip;
    // The chosen options in the card's order, and the free-text answer.
    [[nodiscard]] virtual QStringList selectedOptions() const = 0;
    [[nodiscard]] virtual QString freeTextAnswer() const = 0;
};

struct DescriptionRequestCardContent {
    QString dataset;
    QString column;
    QString message;
    QString currentDescription;
};

class DescriptionRequestCard : public virtual IntelligenceCard {
public:
    std::function<void()> onSave;
    std::function<void()> onGenerate;
    std::function<void()> onSkip;
    [[nodiscard]] virtual QString descriptionText() const = 0;
};

class SummaryCard : public virtual IntelligenceCard {
public:
    std::function<void()> onDone;
    std::function<void()> onContinue;
};

class ErrorCard : public virtual IntelligenceCard {
public:
    std::function<void()> onDone;
    std::function<void()> onRetry;
};

// The panel's view controller as the session drives it. Cards made here
// belong to the panel (the stack) from the start; push them to show them.
class IntelligencePanelControlling {
public:
    virtual ~IntelligencePanelControlling() = default;
    [[nodiscard]] virtual QObject* lifetime() = 0;

    virtual ListFramesCard* makeListFramesCard() = 0;
    virtual DatasetHistoryCard* makeDatasetHistoryCard(const QString& datasetName) = 0;
    virtual QueryStepCard* makeQueryStepCard(const QString& datasetName, const QString& title, const ToolBadgeLook& badge) = 0;
    virtual QuestionCard* makeQuestionCard(const QuestionCardContent& content) = 0;
    virtual DescriptionRequestCard* makeDescriptionRequestCard(const DescriptionRequestCardContent& content) = 0;
    virtual SummaryCard* makeSummaryCard(const QString& title, const QString& markdown) = 0;
    virtual ErrorCard* makeErrorCard(const QString& title, const QString& message) = 0;

    // Appends cards to the stack, several at once for one turn's calls.
    virtual void pushCards(const std::vector<IntelligenceCard*>& cards) = 0;
    // A model turn starts: the stack shows its processing card.
    virtual void showProcessingCard() = 0;
    // The run ended: the processing card leaves its busy state and is forgotten.
    virtual void endProcessingCard() = 0;
    // Continue on a summary: a new prompt card below it, its text selected.
    virtual void appendInputCard() = 0;
    // A prompt arrived while a task runs: the prompt card says so and offers Stop.
    virtual void showTaskAlreadyRunning() = 0;

    // The shared panel: hide it (with the hop while a run is active), close
    // it, or shake it.
    virtual void dismissPanel() = 0;
    virtual void closePanel() = 0;
    virtual void shakePanel() = 0;
};

} // namespace vorn
