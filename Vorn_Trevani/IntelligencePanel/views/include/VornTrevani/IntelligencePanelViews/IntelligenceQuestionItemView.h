#pragma once
// The card of a question the model asks: the title, an optional subtitle,
// and the answer controls — one radio button per option (single choice),
// one checkbox per option (multiple choice), or one text field (free text);
// the choice modes end with an "Other…" row whose field adds a written
// answer. Skip and Submit (Return) hand the answer back.
//
// The card answers only when the user presses Skip or Submit (or Return):
// nothing else, not showing or hiding the panel, emits an answer. While busy
// its buttons are disabled and hidden, so it cannot be answered twice.
//
// Titles, options and the subtitle come from the model: plain text, capped
// (12 options of 200 characters each).
//
// Main thread only.

#include "VornTrevani/IntelligencePanelViews/StackableView.h"

#include <QStringList>

#include <vector>

class QAbstractButton;
class QButtonGroup;
class QLineEdit;

namespace vorn {

class CardButtonRow;
class CardDivider;

class IntelligenceQuestionItemView : public StackableView {
    Q_OBJECT
public:
    enum class Mode { singleChoice, multipleChoice, freeText };
    static constexpr int optionLimit = 12;
    static constexpr int optionLengthLimit = 200;

    IntelligenceQuestionItemView(const QString& title, const QString& subtitle, Mode mode, const QStringList& options,
                                 QWidget* parent = nullptr);

    [[nodiscard]] Mode mode() const { return m_mode; }
    [[nodiscard]] QStringList options() const { return m_options; }
    [[nodiscard]] QStringList selectedOptions() const;
    [[nodiscard]] QString writeInText() const;
    // The selected options and the trimmed written answer, joined with
    // ", "; "No answer" when there is neither.
    [[nodiscard]] QString answerSummary() const;
    // The answer as the model reads it: the same list, or the fixed text of
    // an unanswered question.
    [[nodiscard]] QString answerText() const;
    [[nodiscard]] static QString unansweredText();

    [[nodiscard]] qreal expandedHeight() const override;
    [[nodiscard]] qreal answersHeight() const;
    [[nodiscard]] qreal subtitleBandHeight() const { return m_subtitleBand; }
    [[nodiscard]] qreal dividerTop() const;
    [[nodiscard]] qreal answersTop() const;

    [[nodiscard]] const std::vector<QAbstractButton*>& optionButtons() const { return m_optionButtons; }
    [[nodiscard]] QAbstractButton* otherButton() const { return m_otherButton; }
    [[nodiscard]] QLineEdit* writeInField() const { return m_writeIn; }
    // The first option, or the field of a free-text question.
    [[nodiscard]] QWidget* keyboardEntry() override;
    [[nodiscard]] QButtonGroup* optionGroup() const { return m_group; }
    [[nodiscard]] CardButtonRow* buttonRow() const { return m_row; }
    [[nodiscard]] CardLabel* summaryLabel() const { return m_summary; }
    [[nodiscard]] CardLabel* titleLabel() const { return m_title; }

signals:
    // Pressed by the user: the selection at that moment.
    void submitRequested(const QStringList& selectedOptions, const QString& writeIn);
    void skipRequested();

protected:
    void applyBusy(bool busy) override;
    void applyCollapsed(bool collapsed, bool animated) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void selectOther();
    void optionToggled(QAbstractButton* button, bool on);
    void otherToggled(bool on);
    void measureSubtitle();

    Mode m_mode;
    QStringList m_options;
    QString m_subtitleText;
    ToolBadge* m_badge;
    CardLabel* m_title;
    CardLabel* m_subtitle;
    CardLabel* m_summary;
    CardDivider* m_divider;
    QWidget* m_answers;
    CardButtonRow* m_row;
    QButtonGroup* m_group = nullptr;
    std::vector<QAbstractButton*> m_optionButtons;
    QAbstractButton* m_otherButton = nullptr;
    QLineEdit* m_writeIn = nullptr;
    qreal m_subtitleBand = 0;
};

} // namespace vorn
