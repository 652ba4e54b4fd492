#pragma once
// A small collapsible group inside popovers: a disclosure triangle, a
// semibold title and an optional accessory at the far end of the header,
// over a content that folds away in 0.2 s. The triangle and a click on the
// title toggle it; the triangle is a Tab stop (Space toggles), so that a
// keyboard user can open and close the group too. Every assignment of the
// state (also of the same value) applies it again and reports it.
//
// The section owns its content and accessory. Main thread only.

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QToolButton;

namespace vorn::inspector {

class FoldingArea;

class DisclosureSectionView : public QWidget {
    Q_OBJECT

public:
    static constexpr int foldMs = 200;

    explicit DisclosureSectionView(const QString& title, QWidget* parent = nullptr);

    [[nodiscard]] QString title() const;
    void setTitle(const QString& title);
    [[nodiscard]] bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);
    void toggleDisclosure() { setExpanded(!m_expanded); }
    [[nodiscard]] QWidget* contentView() const;
    void setContentView(QWidget* content);
    [[nodiscard]] QWidget* accessoryView() const { return m_accessory; }
    void setAccessoryView(QWidget* accessory);
    [[nodiscard]] QToolButton* disclosureButton() const { return m_triangle; }
    [[nodiscard]] QLabel* titleLabel() const { return m_titleLabel; }
    [[nodiscard]] FoldingArea* contentContainer() const { return m_content; }

Q_SIGNALS:
    // After each application of the state.
    void expandedChanged(bool expanded);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_expanded = true;
    QHBoxLayout* m_headerRow = nullptr;
    QToolButton* m_triangle = nullptr;
    QLabel* m_titleLabel = nullptr;
    QWidget* m_accessory = nullptr;
    FoldingArea* m_content = nullptr;
};

} // namespace vorn::inspector
