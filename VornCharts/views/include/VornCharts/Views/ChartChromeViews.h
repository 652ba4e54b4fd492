#pragma once
// The native pieces laid over the chart page: the selection chrome (painting
// SelectionOverlayModel, taking the mouse only over its handles), the inline
// text field, and the range menu of a committed selection.

#include "VornCharts/ChartViewCore.h"
#include "VornCharts/RangeMenuTexts.h"

#include <QPointer>
#include <QTextEdit>
#include <QWidget>

class QMenu;

namespace vorn::charts {

class ChartSelectionOverlayView final : public QWidget {
    Q_OBJECT
public:
    ChartSelectionOverlayView(ChartViewCore& core, QWidget* parent);
    // Mouse transparency follows the chrome: only handles take the mouse.
    void refresh();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void updateCursor(QPointF point);
    ChartViewCore& m_core;
};

// A borderless text field over a text item, styled like it.
class InlineTextEditor final : public QObject, public InlineTextSession {
    Q_OBJECT
public:
    explicit InlineTextEditor(QWidget* host);
    void begin(const InlineTextEditorConfig& config, std::function<void(QRectF)> frameChanged,
        std::function<void()> dismissed, std::function<void(QString)> committed) override;
    [[nodiscard]] bool isActive() const override { return m_field != nullptr; }
    void commit() override;
    void dismiss();
    [[nodiscard]] QTextEdit* textField() const { return m_field; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void resizeToText();
    void tearDown();
    QPointer<QWidget> m_host;
    QPointer<QTextEdit> m_field;
    QString m_originalText;
    InlineTextEditorConfig m_config;
    std::function<void(QRectF)> m_frameChanged;
    std::function<void()> m_dismissed;
    std::function<void(QString)> m_committed;
};

// The range menu: Copy, Copy as JSON, Copy as CSV, Clear Range. Its
// objectName is "ChartContextMenu".
QMenu* makeRangeMenu(const chart::InteractionEvent& event, RangeMenuAxes axes, std::function<void()> onClearRange, QWidget* parent);

} // namespace vorn::charts
