#pragma once
// What the export panel edits and shows, without its widgets: one
// ChartExportSettings value, the aspect lock, and the texts and limits the
// panel's controls display for them. Every edit but the aspect lock stores
// the new value and emits settingsChanged once; the lock only changes the
// next typed edge.
//
// The panel also says when an image is too large to make: past 16,384
// pixels a side or 268 million pixels a bitmap of that size can take the
// process down, so Export and the drag are refused and the output line says
// why (exportProblem()).
//
// Main thread only.

#include "VornTrevani/Charts/ChartExportSettings.h"

#include <QObject>
#include <QSize>
#include <QString>

namespace vorn {

class ChartExportOptions final : public QObject {
    Q_OBJECT

public:
    enum class Edge { width, height };

    static constexpr int largestPixelSide = 16384;
    static constexpr qint64 largestPixelCount = 268'000'000;

    explicit ChartExportOptions(ChartExportSettings settings, QObject* parent = nullptr);

    [[nodiscard]] const ChartExportSettings& settings() const noexcept { return m_settings; }
    [[nodiscard]] bool isAspectLocked() const noexcept { return m_isAspectLocked; }
    void setAspectLocked(bool locked) { m_isAspectLocked = locked; }

    // A value typed in the display unit for one edge: made points, kept
    // within 50…10000; with the lock on (and an old edge above 0) the other
    // edge keeps the ratio, within the same limits.
    void setDimension(Edge edge, double typed);
    // A preset's size exactly: no limits, no lock.
    void applySize(double width, double height);
    void setUnit(ChartExportUnit unit);
    void setFormat(ChartExportFormat format);
    // 1…3; anything else is held to that range.
    void setScale(int scale);
    void setTransparent(bool transparent);

    // ---- what the controls show
    // An edge in the display unit, and the input's limits in that unit.
    [[nodiscard]] double displayValue(Edge edge) const;
    [[nodiscard]] double displayMinimum() const;
    [[nodiscard]] double displayMaximum() const;
    // Points show whole numbers, the other units decimals.
    [[nodiscard]] bool showsDecimals() const;
    // The matching preset's name, else "Custom".
    [[nodiscard]] QString presetName() const;
    // "1,280 × 720 pt", "17.78 × 10 in" in the user's locale.
    [[nodiscard]] QString sizeDescription() const;
    static QString sizeDescription(ChartExportUnit unit, double width, double height);
    // "3840 × 2160 px", or why the image cannot be made.
    [[nodiscard]] QString outputText() const;
    // JPEG has no transparency: the checkbox is then off and disabled,
    // while the setting itself is kept for the other formats.
    [[nodiscard]] bool transparencyEnabled() const;
    [[nodiscard]] bool transparencyChecked() const;

    // Empty when the image can be made; otherwise the reason.
    [[nodiscard]] QString exportProblem() const;
    static QString exportProblem(QSize pixels);

signals:
    void settingsChanged(const vorn::ChartExportSettings& settings);

private:
    void store(ChartExportSettings settings);

    ChartExportSettings m_settings;
    bool m_isAspectLocked = false;
};

} // namespace vorn
