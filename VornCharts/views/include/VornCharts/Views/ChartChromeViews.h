#pragma once
// The native pieces laid over the chart page: the selection chrome (painting
// SelectionOverlayModel, taking the mouse only over its handles), the inline
// text field, and the range menu of a committed selection.

#include "VornCharts/ChartViewCore.h"
#include "VornCharts/RangeMenuTexts.h"

#include <QFont>
#include <QPointer>
#include <QRegion>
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

// The transparent layer above the page that holds the inline text field.
// Only the field takes the mouse: a click anywhere else reaches the chart
// below. Empty (and hidden) between edits.
class TextEditingHost final : public QWidget {
    Q_OBJECT
public:
    explicit TextEditingHost(QWidget* parent);
    // The mouse is taken over `region` only (host coordinates).
    void setFieldRegion(const QRegion& region);
};

// A borderless text field over a text item, styled like it: the family the
// item's CSS list resolves to, its size, weight, italic, colour, alignment
// and rotation. Return adds a line; Escape or leaving the field ends the
// edit, keeping what was typed: a changed text commits, an unchanged one is
// a dismissal. A rotated field (on a graphics view) keeps its frame.
// Under X11 the page's web view is a texture composed above every plain
// widget over it: there the field lies on a graphics view whose OpenGL
// viewport is composed above the page too, on an opaque base colour.
class InlineTextEditor final : public QObject, public InlineTextSession {
    Q_OBJECT
public:
    explicit InlineTextEditor(TextEditingHost* host);
    ~InlineTextEditor() override;
    void begin(const InlineTextEditorConfig& config, std::function<void(QRectF)> frameChanged,
        std::function<void()> dismissed, std::function<void(QString)> committed) override;
    [[nodiscard]] bool isActive() const override { return m_field != nullptr; }
    void commit() override;
    void dismiss();
    [[nodiscard]] QTextEdit* textField() const { return m_field; }
    // The field's frame in the host (before rotation).
    [[nodiscard]] QRectF fieldFrame() const { return m_frame; }

    // The font of a configuration: the family its list resolves to among the
    // installed ones (else the system font), its size in points, weight, italic.
    static QFont resolveFont(const InlineTextEditorConfig& config);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void resizeToText();
    // begin()'s steps: the text field styled for `config` (no parent yet);
    // a rotated field, or one drawn as a texture, put on a graphics view
    // over the host (m_rotatedView).
    [[nodiscard]] static QTextEdit* makeField(const InlineTextEditorConfig& config);
    void mountOnGraphicsView(QTextEdit* field, const InlineTextEditorConfig& config);
    void placeField();
    void tearDown();
    QPointer<TextEditingHost> m_host;
    QPointer<QTextEdit> m_field;
    QPointer<QWidget> m_rotatedView; // the graphics view of a rotated field
    QRectF m_frame;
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
