#pragma once
// The "Value information" tab of the inspector: the whole text of the one
// cell selected in the frame's table, in a scrollable read-only text area
// (selectable and copyable, in the monospaced body font, 100 to 400 points
// high) under the disclosure "Content Preview", and below it its length in
// characters, or "Value is NULL" in italics when there is no text.
//
// Main thread only.

#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QPlainTextEdit;
class QToolButton;

namespace vorn {

class PreviewContentSection : public QWidget {
    Q_OBJECT

public:
    static constexpr int minimumTextHeight = 100;
    static constexpr int maximumTextHeight = 400;

    explicit PreviewContentSection(std::optional<QString> textValue, bool isPreviewExpanded = true, QWidget* parent = nullptr);

    void setTextValue(std::optional<QString> textValue);
    [[nodiscard]] const std::optional<QString>& textValue() const noexcept { return m_textValue; }
    void setPreviewExpanded(bool expanded);
    [[nodiscard]] bool isPreviewExpanded() const noexcept { return m_expanded; }

    [[nodiscard]] QPlainTextEdit* textArea() const noexcept { return m_text; }
    [[nodiscard]] QLabel* statusLabel() const noexcept { return m_status; }
    [[nodiscard]] QToolButton* disclosure() const noexcept { return m_disclosure; }

private:
    void updateTextHeight();

    std::optional<QString> m_textValue;
    bool m_expanded = true;
    QToolButton* m_disclosure = nullptr;
    QPlainTextEdit* m_text = nullptr;
    QLabel* m_status = nullptr;
};

} // namespace vorn
