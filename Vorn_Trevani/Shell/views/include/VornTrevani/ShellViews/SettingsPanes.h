#pragma once
// The form panes of the settings window. Each reads its values from the
// application's settings when it is made and writes a value back the moment
// its control changes (there is no Apply); a value changed elsewhere later
// shows at the next launch.
//
// - General: the signed-in user's card with Logout (when this build has a
//   sign-in), "Default page:" (Canvas, Tab → "Settings.DefaultPage"),
//   "Open files added to this project in:" (Canvas, Full-screen tab →
//   "Settings.FileOpenBehavior") and "Share usage data" ("Settings.ShareUsageData",
//   on by default; usage events leave only for a configured collector).
// - Editor: "Editor appearance:" (System, Light, Dark → the integer
//   "VornTrevani.editorTheme": 0, 1, 2; any other stored value shows System).
// - Intelligence: "Enable intelligence features" ("Intelligence.Enabled";
//   ticking it shows the consent sheet, which enables), "Process requests:"
//   (On-Device, Cloud → "Intelligence.Route"), the on-device model's state
//   (wrapped, never cut) with Download / Cancel Download, the Cloud
//   endpoint, typed and stored on Return or on leaving the field (a refused
//   address says why under it and stays to be mended; read-only with a note
//   when the environment sets it; a change of origin removes the token and
//   says to enter it again), and its token: typed (hidden as typed) and kept in the desktop keyring
//   by "Save Token", never shown again ("Stored in the keyring"), "Remove
//   Token" takes it out. Without the
//   intelligence services (a pane made for tests of other panes) they show
//   the stored values, disabled, and write nothing.
//
// SettingsPane is their base: a preferred size (the window takes it) and the
// grid of caption and control rows (12 points between rows, 8 between the
// columns, captions at the trailing edge, centred 24 points below the top).
//
// Main thread only.

#include "VornTrevani/Intelligence/IntelligenceSetupNeed.h"

#include <QList>
#include <QPair>
#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QGridLayout;
class QPushButton;
class QSettings;

namespace vorn {

class IntelligenceProvider;
class ModelProvisioningCoordinator;

inline constexpr const char* shareUsageDataSettingsKey = "Settings.ShareUsageData";

class SettingsPane : public QWidget {
    Q_OBJECT

public:
    // The preferred size, taller when its rows need more at that width (a
    // long message wrapped over more lines).
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize preferredSize() const noexcept { return m_preferredSize; }

protected:
    SettingsPane(QSize preferredSize, QWidget* parent);
    // Lays the (caption, control) rows out in one grid.
    void makeGrid(const QList<QPair<QString, QWidget*>>& rows);
    // These controls of the grid (rows of wrapped text) fill their column,
    // the grid the pane's width.
    void fillWidth(const QList<QWidget*>& controls);

private:
    QSize m_preferredSize;
    QGridLayout* m_grid = nullptr;
};

class GeneralSettingsPane final : public SettingsPane {
    Q_OBJECT

public:
    // `settings`: where the values live (the application's when null; not owned).
    // `accountCard`: made with the pane as parent, shown atop it; none without a sign-in.
    explicit GeneralSettingsPane(QSettings* settings = nullptr, QWidget* parent = nullptr,
        const std::function<QWidget*(QWidget*)>& accountCard = {});

    [[nodiscard]] QComboBox* defaultPagePopUp() const noexcept { return m_defaultPage; }
    [[nodiscard]] QComboBox* openBehaviorPopUp() const noexcept { return m_openBehavior; }
    [[nodiscard]] QCheckBox* shareUsageDataCheckBox() const noexcept { return m_shareUsageData; }
    [[nodiscard]] QWidget* accountCard() const noexcept { return m_accountCard; }

signals:
    void shareUsageDataChanged(bool shared);

private:
    QSettings* m_settings;
    QWidget* m_accountCard = nullptr;
    QCheckBox* m_shareUsageData;
    QComboBox* m_defaultPage;
    QComboBox* m_openBehavior;
};

class EditorSettingsPane final : public SettingsPane {
    Q_OBJECT

public:
    explicit EditorSettingsPane(QSettings* settings = nullptr, QWidget* parent = nullptr);

    [[nodiscard]] QComboBox* appearancePopUp() const noexcept { return m_appearance; }

private:
    QSettings* m_settings;
    QComboBox* m_appearance;
};

class IntelligenceSettingsPane final : public SettingsPane {
    Q_OBJECT

public:
    explicit IntelligenceSettingsPane(QSettings* settings = nullptr, QWidget* parent = nullptr);
    IntelligenceSettingsPane(IntelligenceProvider& provider, ModelProvisioningCoordinator& models, QWidget* parent = nullptr);

    [[nodiscard]] QCheckBox* enableCheckbox() const noexcept { return m_enable; }
    [[nodiscard]] QComboBox* routePopUp() const noexcept { return m_route; }
    [[nodiscard]] QLabel* modelStateLabel() const noexcept { return m_modelState; }
    [[nodiscard]] QPushButton* downloadButton() const noexcept { return m_download; }
    [[nodiscard]] QLineEdit* endpointField() const noexcept { return m_endpoint; }
    [[nodiscard]] QLabel* endpointStateLabel() const noexcept { return m_endpointState; }
    [[nodiscard]] QLineEdit* tokenField() const noexcept { return m_token; }
    [[nodiscard]] QPushButton* saveTokenButton() const noexcept { return m_saveToken; }
    [[nodiscard]] QPushButton* removeTokenButton() const noexcept { return m_removeToken; }
    [[nodiscard]] QLabel* tokenStateLabel() const noexcept { return m_tokenState; }

    // The keyboard to the control that sets up `place`: the endpoint's
    // address (all selected), the route (or, while intelligence is off,
    // "Enable intelligence features", which it waits for), the model's
    // Download button (the keyboard stays where it is while a download runs).
    void focusSetup(IntelligenceSetupNeed::Place place);

private:
    void showModelState();
    void showTokenState(const QString& problem = {});
    void showEndpoint();
    // Stores the address typed; false when it was refused (the field keeps
    // it and says why).
    bool storeEndpoint();
    // Whether the field holds an address a token may be typed for: the one
    // stored, or one being typed that the endpoint rule accepts.
    [[nodiscard]] bool typedEndpointTakesAToken() const;

    IntelligenceProvider* m_provider = nullptr;
    ModelProvisioningCoordinator* m_models = nullptr;
    QCheckBox* m_enable;
    QComboBox* m_route;
    QLabel* m_modelState = nullptr;
    QPushButton* m_download = nullptr;
    QLineEdit* m_endpoint = nullptr;
    QLabel* m_endpointState = nullptr;
    QLineEdit* m_token = nullptr;
    QPushButton* m_saveToken = nullptr;
    QPushButton* m_removeToken = nullptr;
    QLabel* m_tokenState = nullptr;
};

} // namespace vorn
