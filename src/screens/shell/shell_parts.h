#pragma once
#include <QFrame>
#include <QPushButton>
#include <QVector>

#include "screens/shell/shell_navigation.h"

class NavButton;
class QButtonGroup;
class QLabel;
class QVariantAnimation;

// The search box of the header: it takes no typing, a click anywhere opens the global search.
class SearchBox : public QAbstractButton {
    Q_OBJECT
public:
    explicit SearchBox(QWidget* parent = nullptr);
    void setCompact(bool compact);
    bool compact() const { return compact_; }
    QString hint() const;
    QSize sizeHint() const override { return {240, 40}; }
    QSize minimumSizeHint() const override { return {80, 40}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool compact_ = false;
};

// The bar across the top of every layout.
class ShellHeader : public QFrame {
    Q_OBJECT
public:
    explicit ShellHeader(QWidget* parent = nullptr);

    void setLayoutMode(ShellLayout layout);
    void setFirmName(const QString& name);
    void setSignedIn(bool signedIn);
    // Sun while the dark theme is shown, moon while the light one is.
    void setDarkShown(bool dark);

    SearchBox* searchBox() const { return search_; }
    QPushButton* firmSwitcher() const { return firm_; }
    QPushButton* syncButton() const { return sync_; }
    QPushButton* themeToggle() const { return theme_; }
    QPushButton* quickCreateButton() const { return quick_; }
    QWidget* brandChip() const { return brand_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* brand_ = nullptr;
    SearchBox* search_ = nullptr;
    QPushButton* firm_ = nullptr;
    QPushButton* sync_ = nullptr;
    QPushButton* theme_ = nullptr;
    QPushButton* quick_ = nullptr;
    QString firmName_;
};

// The dark sidebar of the widest layout.
class ShellSidebar : public QWidget {
    Q_OBJECT
public:
    static constexpr int expandedWidth = 248;
    static constexpr int collapsedWidth = 78;

    explicit ShellSidebar(QWidget* parent = nullptr);

    void setSelected(int navIndex);
    // A module the active member may not open has no entry; nor has the new-sale button
    // without the key to make sales.
    void setEntryOffered(int navIndex, bool offered);
    void setNewSaleOffered(bool offered);
    // Animates the width change when `animate` is set.
    void setCollapsed(bool collapsed, bool animate);
    bool collapsed() const { return collapsed_; }
    void setBusinessType(const QString& text);
    void setUser(const QString& name, const QString& secondLine);

    QPushButton* collapseButton() const { return collapse_; }
    QPushButton* newSaleButton() const { return newSale_; }
    QWidget* userBox() const { return userBox_; }
    const QVector<NavButton*>& entries() const { return entries_; }
    QString userName() const;
    QString userLine() const;

signals:
    void navigate(int navIndex);
    void newSaleInvoice();
    void collapseToggled();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void applyCollapsed();

    bool collapsed_ = false;
    QWidget* brandWords_ = nullptr;
    QLabel* businessType_ = nullptr;
    QPushButton* collapse_ = nullptr;
    QPushButton* newSale_ = nullptr;
    QWidget* userBox_ = nullptr;
    QLabel* userName_ = nullptr;
    QLabel* userLine_ = nullptr;
    QVector<NavButton*> entries_;
    QButtonGroup* group_ = nullptr;
    QVariantAnimation* widthAnimation_ = nullptr;
};

// The rail of the middle layout, and the bottom bar of the compact one.
class ShellNavStrip : public QFrame {
    Q_OBJECT
public:
    enum class Kind { Rail, BottomBar };
    explicit ShellNavStrip(Kind kind, QWidget* parent = nullptr);

    // The destination shown selected.
    void setSelected(int destination);
    int selected() const;
    void setEntryOffered(int destination, bool offered);
    const QVector<NavButton*>& entries() const { return entries_; }

signals:
    void chosen(int destination);

private:
    Kind kind_;
    QVector<NavButton*> entries_;
    QButtonGroup* group_ = nullptr;
};
