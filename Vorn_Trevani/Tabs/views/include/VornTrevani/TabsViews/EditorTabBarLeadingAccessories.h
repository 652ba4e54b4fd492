#pragma once
// The fixed controls at the leading end of a tab bar: the back and forward
// history controls (a click steps once; holding the press opens the list of
// entries in that direction, nearest first) and the canvas button, drawn like
// a tab and active while the canvas shows (no tab selected and no empty tab
// page). Pressing the canvas button, or springing it open with a drag, hides
// the empty tab page and deselects the tab.
//
// Main thread only.

#include <QPointer>
#include <QToolButton>
#include <QWidget>

namespace vorn {

class DocumentTabBarManager;
class SpringLoading;

class TabBarCanvasButton : public QWidget {
    Q_OBJECT

public:
    TabBarCanvasButton(DocumentTabBarManager& manager, QString label, QWidget* parent = nullptr);

    // No tab selected and the empty tab page hidden.
    [[nodiscard]] bool isCanvasActive() const;
    [[nodiscard]] SpringLoading* springLoading() const noexcept { return m_springLoading; }
    // The press's (and spring-loading's) action.
    void showCanvas();

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPointer<DocumentTabBarManager> m_manager;
    QString m_label;
    SpringLoading* m_springLoading = nullptr;
    bool m_isPressing = false;
};

class EditorTabBarLeadingAccessories : public QWidget {
    Q_OBJECT

public:
    explicit EditorTabBarLeadingAccessories(DocumentTabBarManager& manager, QWidget* parent = nullptr);

    [[nodiscard]] QToolButton* backButton() const noexcept { return m_back; }
    [[nodiscard]] QToolButton* forwardButton() const noexcept { return m_forward; }
    [[nodiscard]] TabBarCanvasButton* canvasButton() const noexcept { return m_canvas; }

private:
    void refresh();

    QPointer<DocumentTabBarManager> m_manager;
    QToolButton* m_back = nullptr;
    QToolButton* m_forward = nullptr;
    TabBarCanvasButton* m_canvas = nullptr;
};

} // namespace vorn
