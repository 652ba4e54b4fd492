#pragma once
// The content area of a collapsible section: it holds one content widget
// (within margins) and folds away or unfolds with a short animation of its
// height. At the end of a fold it hides only if it is still folded then, so
// folding and at once unfolding again leaves the content shown.
//
// Main thread only.

#include <QMargins>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

class QVBoxLayout;

namespace vorn::inspector {

class FoldingArea : public QWidget {
    Q_OBJECT

public:
    FoldingArea(QMargins margins, int durationMs, QWidget* parent = nullptr);

    [[nodiscard]] QWidget* content() const { return m_content; }
    // Removes (and deletes later) the previous content; none leaves the area empty.
    void setContent(QWidget* content);

    [[nodiscard]] bool isUnfolded() const { return m_unfolded; }
    void setUnfolded(bool unfolded, bool animated);
    [[nodiscard]] bool isAnimating() const { return m_animation.state() == QAbstractAnimation::Running; }

private:
    void finish();

    QVBoxLayout* m_layout = nullptr;
    QPointer<QWidget> m_content;
    bool m_unfolded = true;
    QVariantAnimation m_animation;
};

} // namespace vorn::inspector
