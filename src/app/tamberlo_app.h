#pragma once
#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>

#include "app/root_page.h"

class AppStore;
struct AppStoreServices;
class QLabel;
class QLineEdit;
class QProgressBar;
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
    static inline const QString title = QString::fromUtf8("Tamberlo — GST Billing & Accounting");
    // How long the opening may go without moving on before the root view says the start failed;
    // a long first start (an old snapshot moved into the books) that keeps moving is waited for.
    static constexpr int startFailureMs = 20000;
    static constexpr int startCheckMs = 250;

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

    // Looks at how far the opening has gone: updates the loading page, and fails the start when
    // the opening stopped moving. Runs every `startCheckMs`; public for tests, which also set the
    // clock (milliseconds) it reads.
    void checkStart();
    void setStartClock(std::function<std::int64_t()> nowMs);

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
    void showReadOnlyBooks();

    std::unique_ptr<AppStore> store_;
    ThemeScope scope_;
    AppLock lock_;
    RootPage page_ = RootPage::Loading;
    QPointer<QWidget> view_;
    QVBoxLayout* layout_ = nullptr;
    bool dark_ = false;
    bool themeApplied_ = false;
    bool startFailed_ = false;
    bool systemPrefersDark_ = false;
    QTimer* startCheck_ = nullptr;
    StartWatch startWatch_{startFailureMs};
    QElapsedTimer startElapsed_;
    std::function<std::int64_t()> startClock_;
    void restartStartWatch();
    QPointer<QLabel> loadingHeadline_;
    QPointer<QLabel> loadingDetail_;
    QPointer<QProgressBar> loadingBar_;
    QString lastSaveError_;
    bool readOnlyShown_ = false;
};
