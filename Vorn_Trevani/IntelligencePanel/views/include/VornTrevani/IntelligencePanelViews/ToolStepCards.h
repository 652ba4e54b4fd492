#pragma once
// The cards of the assistant's tool calls, driven through one protocol of
// five calls (running, retrying, skipped, failed, succeeded):
// - IntelligenceReadingItemView: the two "reading" cards (a dataset's
//   history, the project's frames) with a spinner that gives way to a count;
//   failure, retry and skip leave it as it is;
// - IntelligenceRunQueryItemView: every other tool's card: a badge, a title
//   of up to three lines, a chip with the dataset's name and a status that
//   is a spinner or a coloured symbol (hourglass, arrow, cross, check).
// Indicator changes cross-fade in 0.22 s with a pop-in from 60 %; a change
// made during a fade leaves the newer indicator in place.
//
// Titles and names come from the model and the data: plain text.
// Main thread only.

#include "VornTrevani/IntelligencePanelViews/StackableView.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

class QVariantAnimation;

namespace vorn {

// Why a tool call went wrong, as the cards tell states apart.
struct ToolStepTrouble {
    enum class Kind { other, network, timedOut, rateLimited, failure, cancelled };
    Kind kind = Kind::failure;
    QString message; // for `other`
    friend bool operator==(const ToolStepTrouble& a, const ToolStepTrouble& b)
    {
        return a.kind == b.kind && (a.kind != Kind::other || a.message == b.message);
    }
};

class ToolStepPresenting {
public:
    virtual ~ToolStepPresenting() = default;
    virtual void markRunning(const QString& title) = 0;
    virtual void markRetrying(int attempt, const ToolStepTrouble& trouble) = 0;
    virtual void markSkipped(const ToolStepTrouble& trouble) = 0;
    virtual void markFailed(const ToolStepTrouble& trouble) = 0;
    virtual void markSucceeded() = 0;
};

// The status at a card's trailing edge: a spinner, a symbol or nothing,
// cross-fading between them. Repaints only while it is visible and moving.
class StepIndicator : public QWidget {
    Q_OBJECT
public:
    explicit StepIndicator(QWidget* parent = nullptr);

    enum class Content { none, spinner, symbol };
    void showSpinner(bool animated);
    void showSymbol(const QString& symbol, CardColor tint, bool animated);
    void showNothing(bool animated);
    [[nodiscard]] Content content() const { return m_content; }
    [[nodiscard]] QString symbol() const { return m_content == Content::symbol ? m_symbol : QString(); }
    [[nodiscard]] CardColor tint() const { return m_tint; }
    [[nodiscard]] bool isFading() const;
    [[nodiscard]] bool isSpinning() const { return m_frames.isActive(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    struct Look {
        Content content = Content::none;
        QString symbol;
        CardColor tint = CardColor::secondaryLabel;
    };
    void change(Look look, bool animated);
    void paintLook(QPainter& painter, const Look& look, qreal opacity, qreal scale) const;
    void updateFrames();

    Content m_content = Content::none;
    QString m_symbol;
    CardColor m_tint = CardColor::secondaryLabel;
    Look m_previous;
    qreal m_progress = 1;
    QPointer<QVariantAnimation> m_fade;
    QTimer m_frames;
    QElapsedTimer m_clock;
};

// A small rounded chip with the table symbol and a dataset's name, at most
// 150 points wide.
class DatasetChip : public QWidget {
    Q_OBJECT
public:
    explicit DatasetChip(QWidget* parent = nullptr);
    void setName(const QString& name);
    [[nodiscard]] QString name() const { return m_name; }
    [[nodiscard]] QString shownText() const;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_name;
};

class IntelligenceReadingItemView : public StackableView, public ToolStepPresenting {
    Q_OBJECT
public:
    enum class Kind { datasetHistory, listFrames };
    // `datasetName` names the dataset of a history card (empty: none).
    explicit IntelligenceReadingItemView(Kind kind, const QString& datasetName = QString(), QWidget* parent = nullptr);

    [[nodiscard]] qreal expandedHeight() const override { return 50; }
    void setResultCount(int count) { m_resultCount = count; }
    [[nodiscard]] bool isDone() const { return m_done; }
    [[nodiscard]] QString title() const;
    [[nodiscard]] QString resultText() const;
    [[nodiscard]] StepIndicator* indicator() const { return m_indicator; }
    [[nodiscard]] CardLabel* resultLabel() const { return m_result; }

    void markRunning(const QString& title) override;
    void markRetrying(int attempt, const ToolStepTrouble& trouble) override;
    void markSkipped(const ToolStepTrouble& trouble) override;
    void markFailed(const ToolStepTrouble& trouble) override;
    void markSucceeded() override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    Kind m_kind;
    ToolBadge* m_badge;
    CardLabel* m_title;
    StepIndicator* m_indicator;
    CardLabel* m_result;
    int m_resultCount = 0;
    bool m_done = false;
    int m_doneCount = -1;
};

class IntelligenceRunQueryItemView : public StackableView, public ToolStepPresenting {
    Q_OBJECT
public:
    enum class State { pending, querying, retrying, failed, succeeded, skipped };

    IntelligenceRunQueryItemView(const QString& datasetName, const QString& title, const QString& badgeSymbol,
                                 CardColor badgeColor, QWidget* parent = nullptr);

    [[nodiscard]] qreal expandedHeight() const override;
    [[nodiscard]] State state() const { return m_state; }
    [[nodiscard]] StepIndicator* indicator() const { return m_indicator; }
    [[nodiscard]] DatasetChip* datasetChip() const { return m_chip; }
    [[nodiscard]] CardLabel* titleLabel() const { return m_title; }

    void markRunning(const QString& title) override;
    void markRetrying(int attempt, const ToolStepTrouble& trouble) override;
    void markSkipped(const ToolStepTrouble& trouble) override;
    void markFailed(const ToolStepTrouble& trouble) override;
    void markSucceeded() override;

protected:
    void applyCollapsed(bool collapsed, bool animated) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool setState(State state, int attempt = 0, const ToolStepTrouble& trouble = {});

    ToolBadge* m_badge;
    CardLabel* m_title;
    DatasetChip* m_chip;
    StepIndicator* m_indicator;
    State m_state = State::pending;
    int m_attempt = 0;
    ToolStepTrouble m_trouble;
    mutable qreal m_measuredHeight = -1;
};

} // namespace vorn
