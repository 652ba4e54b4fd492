#pragma once
// One section of an inspector panel: a header row 30 high (a chevron and a
// bold title) over the panel's content, closed by a thin line. A click on
// the header or the chevron folds or unfolds the content once, in 0.1 s.
// Sections that must stay open switch collapsing off, which hides the
// chevron and opens a folded section.
//
// The section owns its content; replacing the content deletes the previous
// one later. Main thread only.

#include <QWidget>

class QLabel;
class QToolButton;

namespace vorn::inspector {

class FoldingArea;

class CollapsibleSectionView : public QWidget {
    Q_OBJECT

public:
    static constexpr int headerHeight = 30;
    static constexpr int foldMs = 100;

    CollapsibleSectionView(const QString& title, bool expanded, QWidget* parent = nullptr);

    [[nodiscard]] QString title() const;
    void setTitle(const QString& title);
    [[nodiscard]] bool allowsCollapsing() const { return m_allowsCollapsing; }
    void setAllowsCollapsing(bool allows);
    [[nodiscard]] bool isExpanded() const { return m_expanded; }
    // A different value folds or unfolds with the animation; the same value does nothing.
    void setExpanded(bool expanded);
    [[nodiscard]] QWidget* contentView() const;
    void setContentView(QWidget* content);

    [[nodiscard]] QToolButton* disclosureButton() const { return m_chevron; }
    [[nodiscard]] QWidget* headerArea() const { return m_header; }
    [[nodiscard]] FoldingArea* contentContainer() const { return m_content; }

Q_SIGNALS:
    void expandedChanged(bool expanded);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void headerClicked();
    void showChevron();

    bool m_allowsCollapsing = true;
    bool m_expanded;
    QWidget* m_header = nullptr;
    QToolButton* m_chevron = nullptr;
    QLabel* m_titleLabel = nullptr;
    FoldingArea* m_content = nullptr;
};

} // namespace vorn::inspector
