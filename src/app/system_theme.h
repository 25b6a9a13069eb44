#pragma once
#include <QObject>
#include <functional>

// Whether the operating system prefers a dark look, and word when that preference changes while
// the application runs (the platform sends a theme change to the application's windows).
class SystemTheme : public QObject {
    Q_OBJECT
public:
    explicit SystemTheme(QObject* parent = nullptr);
    ~SystemTheme() override;

    bool prefersDark() const { return dark_; }

    // Reads the preference again now (also done on every platform theme change).
    void recheck();

    // Tests stand in for the operating system; an empty reader brings the platform back.
    static void setReaderForTesting(std::function<bool()> reader);

signals:
    void changed(bool dark);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool dark_ = false;
    bool pending_ = false;
};
