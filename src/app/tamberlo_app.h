#pragma once
#include <QPointer>
#include <QWidget>
#include <memory>

#include "app/root_page.h"

class AppStore;
struct AppStoreServices;
class QLabel;
class SystemTheme;
class QLineEdit;
class QPushButton;
class QTimer;
class QVBoxLayout;

// The root view mounted in the host's window. It owns the one store of the process, starts the
// cloud client and the loading of the data set, and shows the page the store's state calls for:
// loading, the lock, onboarding or the shell. A page is made anew only when the kind of page
// changes, so what the user types survives the store's notifications.
class TamberloApp : public QWidget {
    Q_OBJECT
public:
    // The window's title, as the host gives it.
    static inline const QString title = QStringLiteral("Tamberlo");
    // How long the loading view may stay before the root view says the start failed: the cloud
    // start limit plus a generous load.
    static constexpr int startFailureMs = 20000;

    // The whole application theme follows the store (the host's window); a subtree theme is for
    // views that share the process with others, as in tests.
    enum class ThemeScope { Application, Subtree };

    explicit TamberloApp(QWidget* parent = nullptr);
    TamberloApp(AppStoreServices services, ThemeScope scope, QWidget* parent = nullptr);
    ~TamberloApp() override;

    AppStore& store() const { return *store_; }
    RootPage page() const { return page_; }
    QWidget* pageView() const { return view_; }
    bool darkShown() const { return dark_; }

    // The lock view's entry; public for the lock view's own button and for tests.
    bool unlock(const QString& pin);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    void applyTheme();
    QWidget* makePage(RootPage page);
    QWidget* loadingView();
    QWidget* lockView();
    QWidget* startFailedView();
    void showSaveError();

    std::unique_ptr<AppStore> store_;
    ThemeScope scope_;
    AppLock lock_;
    RootPage page_ = RootPage::Loading;
    QPointer<QWidget> view_;
    QVBoxLayout* layout_ = nullptr;
    bool dark_ = false;
    bool themeApplied_ = false;
    bool startFailed_ = false;
    SystemTheme* systemTheme_ = nullptr;
    QTimer* startWatch_ = nullptr;
    QString lastSaveError_;
};
