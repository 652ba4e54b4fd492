#pragma once
// The footer bar of a frame view: on the left the row-limit button ("Record
// Limit" menu), in the middle the row and column counts, on the right the
// switch that shows and hides the frame's SQL editor area. While the frame
// shows a filter or query preview the results bar stands in for the counts:
// it covers the footer from its leading edge (the row-limit button with it)
// to 8 pixels before the switch, between the footer's two rules.
//
// The counts follow the frame's controller (its preview, schema and shape
// changes); before the first shape the text says the frame is loading, or
// that it could not be loaded while its computation stands failed (the
// controller's error and loading changes).
// The switch posts and follows "toggleCollapsibleView" for this footer's id.
//
// Main thread only. The frame must outlive the footer (the document owns
// both the frame and the window).


#include "VornTrevani/DocumentViews/FrameWidgets.h"
#include <cstdint>
#include <optional>

class QLabel;
class QMenu;

namespace vorn {

class AccessoryBarIconButton;
class AccessoryBarSwitchButton;
class DataFrame;
class FrameControllerFollower;
class PreviewResultsBar;

class DataFrameFooterText : public DataFrameWidget {
    Q_OBJECT

public:
    explicit DataFrameFooterText(DataFrame& frame, QWidget* parent = nullptr);

    // A change of the row count to show after the counts (the change history
    // sets it while it compares two steps); none hides it.
    void setRowDelta(std::optional<int64_t> delta);
    void refresh();
    [[nodiscard]] QLabel* label() const noexcept { return m_label; }

private:
    QLabel* m_label = nullptr;
    std::optional<int64_t> m_rowDelta;
};

class DataFrameFooterView : public DataFrameWidget {
    Q_OBJECT

public:
    // `id`: the hosting view's split identifier, the stem of the switch's
    // remembered state (settings key id + ".isCollapsed").
    DataFrameFooterView(DataFrame& frame, QString id, QWidget* parent = nullptr);

    [[nodiscard]] DataFrameFooterText* footerText() const noexcept { return m_footerText; }
    [[nodiscard]] PreviewResultsBar* resultsBar() const noexcept { return m_resultsBar; }
    [[nodiscard]] AccessoryBarSwitchButton* editorSwitch() const noexcept { return m_toggleButton; }
    [[nodiscard]] AccessoryBarIconButton* rowLimitButton() const noexcept { return m_recordCountButton; }

    // The "Record Limit" menu (owned by the caller), as the button shows it.
    [[nodiscard]] QMenu* makeRowLimitMenu(QWidget* parent);
    // Sets the frame's row limit; the owner recomputes the frame.
    void changeRowLimit(int64_t limit);

signals:
    void rowLimitChanged(int32_t limit);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showRowLimitMenu();
    void toggleView(const QVariantMap& userInfo);
    void showResultsBarWhenPreviewing();
    void placeResultsBar();

    QString m_id;
    AccessoryBarIconButton* m_recordCountButton = nullptr;
    AccessoryBarSwitchButton* m_toggleButton = nullptr;
    DataFrameFooterText* m_footerText = nullptr;
    PreviewResultsBar* m_resultsBar = nullptr;
    FrameControllerFollower* m_previewFollower = nullptr;
};

} // namespace vorn
