#pragma once
// The left pane of a document window: a row of three section buttons over
// the section they choose — the document navigator, the advisory centre and
// the data dictionary's list of frames. The chosen section is the document
// layout's sidebarSection (stored with the project), so the advisory
// indicators, or a project opened with another section, change it here too.
// The chosen button shows its filled symbol, the others their outlines.
//
// Main thread only.

#include <QPointer>
#include <QWidget>

class QStackedWidget;
class QToolButton;

namespace vorn {

class AdvisoryCenterView;
class CustomPicker;
class DictionaryNavigatorView;
class Document;
class DocumentNavigatorView;
enum class SidebarSectionType;

class SidebarView : public QWidget {
    Q_OBJECT

public:
    explicit SidebarView(Document& document, QWidget* parent = nullptr);

    [[nodiscard]] DocumentNavigatorView* navigator() const noexcept { return m_navigator; }
    [[nodiscard]] AdvisoryCenterView* advisoryCenter() const noexcept { return m_advisories; }
    [[nodiscard]] DictionaryNavigatorView* dictionaryNavigator() const noexcept { return m_dictionary; }
    [[nodiscard]] QToolButton* sectionButton(SidebarSectionType section) const;
    // Whether the section's button shows as the chosen one.
    [[nodiscard]] bool isSectionShownSelected(SidebarSectionType section) const;
    [[nodiscard]] QWidget* currentSection() const;

private:
    void showLayoutSection();
    void chooseSection(int index);
    void bindLayout();

    QPointer<Document> m_document;
    CustomPicker* m_picker = nullptr;
    QStackedWidget* m_stack = nullptr;
    DocumentNavigatorView* m_navigator = nullptr;
    AdvisoryCenterView* m_advisories = nullptr;
    DictionaryNavigatorView* m_dictionary = nullptr;
    QMetaObject::Connection m_layoutConnection;
};

} // namespace vorn
