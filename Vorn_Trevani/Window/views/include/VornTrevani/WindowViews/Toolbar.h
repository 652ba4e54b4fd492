#pragma once
// The toolbar of a document window ("MainToolbar"): the sidebar toggle at the
// left; in the window's middle the feedback item, the activity pill (the
// document's activity centre) and one advisory indicator per category, each
// shown only while its category counts an advisory of a visible item; then
// the assistant's item, "New Chart", "Profile..." (enabled for exactly one
// selected frame) and "Add Source"; the inspector toggle at the right.
//
// The user customises it from its context menu: any allowed item can be
// added (at its place in the default order) or removed, and the default set
// restored. A customised set lasts as long as the window.
//
// The feedback item opens what setFeedbackAction() gives; without one it is
// disabled and its tooltip says why. The assistant item opens what
// setAssistantAction() gives (disabled without one) and shows the symbol and
// tint setAssistantImage() gives: how a run behind a closed panel is doing.
//
// Main thread only. The document must outlive the toolbar.

#include <VornCore/Preview/Advisory.h>

#include <QColor>
#include <QPointer>
#include <QStringList>
#include <QToolBar>

#include <functional>
#include <optional>
#include <map>
#include <utility>
#include <vector>

class QGridLayout;
class QHBoxLayout;
class QMenu;

namespace vorn {

class Document;

class Toolbar final : public QToolBar {
    Q_OBJECT

public:
    explicit Toolbar(Document& document, QWidget* parent = nullptr);
    ~Toolbar() override;

    [[nodiscard]] Document& document() const noexcept { return m_document; }

    // The identifiers shown, in order (the toolbar's own separators and
    // spaces included).
    [[nodiscard]] const QStringList& itemIdentifiers() const noexcept { return m_identifiers; }
    void setItemIdentifiers(const QStringList& identifiers);
    // The first widget made for `identifier`, or none.
    [[nodiscard]] QWidget* itemWidget(const QString& identifier) const;

    // The feedback item while it is shown.
    [[nodiscard]] QWidget* feedbackButton() const { return m_feedbackButton.data(); }
    // `open` runs on a click, with the item as its anchor; empty: the item is
    // disabled and `unavailableReason` is its tooltip. Kept for items made later.
    void setFeedbackAction(std::function<void(QWidget* anchor)> open, const QString& unavailableReason);
    // While a screen recording for feedback runs, the item is a red record
    // symbol whose click stops it (the action decides what a click does).
    void setFeedbackRecording(bool recording);
    [[nodiscard]] bool isFeedbackRecording() const noexcept { return m_feedbackRecording; }
    // While feedback is sent, the item is a ring filled to `fraction` (0…1);
    // none: the item's own symbol again.
    void setFeedbackProgress(std::optional<double> fraction);
    // The indicator shown for each category (the last one inserted).
    [[nodiscard]] const std::map<AdvisoryCategory, QPointer<QWidget>>& advisoryItems() const noexcept
    {
        return m_advisoryItems;
    }
    // The assistant item while it is shown ("lightning-filter"), the panel's
    // hop aims at it.
    [[nodiscard]] QWidget* assistantButton() const { return m_assistantButton.data(); }
    // `open` runs on a click; empty: the item is disabled.
    void setAssistantAction(std::function<void()> open);
    // The item's symbol, tinted by `tint` (invalid: the template colour).
    void setAssistantImage(const QString& symbol, const QColor& tint);

    // Enables the items for the document's current selection.
    void validateItems();

    // The customisation menu (the toolbar's context menu), owned by `parent`.
    [[nodiscard]] QMenu* makeCustomizationMenu(QWidget* parent);

private:
    void rebuild();
    QWidget* makeItem(const QString& identifier);
    void setItemShown(const QString& identifier, bool shown);
    void balanceSides();
    void updateFeedbackItem();
    void updateAssistantItem();

    Document& m_document;
    QStringList m_identifiers;
    QWidget* m_content = nullptr;
    QGridLayout* m_grid = nullptr;
    QHBoxLayout* m_left = nullptr;
    QHBoxLayout* m_centre = nullptr;
    QHBoxLayout* m_right = nullptr;
    std::vector<std::pair<QString, QPointer<QWidget>>> m_items;
    std::map<AdvisoryCategory, QPointer<QWidget>> m_advisoryItems;
    QPointer<QWidget> m_feedbackButton;
    std::function<void(QWidget*)> m_openFeedback;
    QString m_feedbackUnavailableReason;
    bool m_feedbackRecording = false;
    std::optional<double> m_feedbackProgress;
    QPointer<QWidget> m_assistantButton;
    std::function<void()> m_openAssistant;
    QString m_assistantSymbol = QStringLiteral("wand.and.rays");
    QColor m_assistantTint;
};

} // namespace vorn
