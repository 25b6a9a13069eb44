#pragma once
#include <QPointer>
#include <QWidget>
#include <array>

#include "screens/settings/settings_model.h"

class AppStore;
class AppSwitch;
class ModalOverlay;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QButtonGroup;
class QVBoxLayout;

// The settings module: the firm's profile, feature switches and print preferences, the staff
// and the active member. It keeps only view state; every change goes through the store, and the
// screen rebuilds from the store at each notification.
class SettingsScreen : public QWidget {
    Q_OBJECT
public:
    explicit SettingsScreen(AppStore& store, QWidget* parent = nullptr);

    // Shows the tab when the active member may see it.
    void showTab(SettingsTab tab);
    SettingsTab currentTab() const;
    bool tabOffered(SettingsTab tab) const;

    // The dialogs, returned for tests; each is shown over the window and returns at once.
    ModalOverlay* openAddStaffDialog();
    ModalOverlay* openSwitchUserDialog(const QString& staffId);
    // The active member's own PIN: the current one, then the new one twice.
    ModalOverlay* openChangePinDialog();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    void applyThemeButton();
    void refreshProfileFields();
    void loadProfileFields(const FirmProfile& firm);
    void saveProfile();
    void rebuildStaffList();

    QWidget* buildProfileTab();
    QWidget* buildFeaturesTab();
    QWidget* buildStaffTab();
    QWidget* buildDataTab();

    AppStore& store_;
    QLabel* lastSynced_ = nullptr;
    QPushButton* themeButton_ = nullptr;
    std::array<QPushButton*, 4> tabs_{};
    QButtonGroup* tabGroup_ = nullptr;
    QStackedWidget* stack_ = nullptr;

    // The twelve profile fields, in the order of ProfileFields.
    std::array<QLineEdit*, 10> lines_{};
    QPlainTextEdit* address_ = nullptr;
    QPlainTextEdit* terms_ = nullptr;
    QPushButton* saveProfile_ = nullptr;
    QLabel* profileNameMessage_ = nullptr;
    QString fieldsFirmId_;
    bool savingProfile_ = false;

    std::vector<AppSwitch*> featureSwitches_;
    std::vector<AppSwitch*> printSwitches_;
    QComboBox* theme_ = nullptr;

    QPushButton* addStaff_ = nullptr;
    QVBoxLayout* staffList_ = nullptr;
    QString staffShown_;  // what the cards show, so a notification that changes nothing keeps them
};
