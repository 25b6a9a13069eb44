#pragma once
#include <QLabel>

// A one-line label for text of any length (names, search results): when the room is short it ends
// the text with "…" and shows the whole text as its tooltip. The text is always shown as plain text.
class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(const QString& text = {}, QWidget* parent = nullptr);

    void setFullText(const QString& text);
    QString fullText() const { return full_; }
    // Whether the text shown is cut at the current width.
    bool isElided() const { return elided_; }

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

signals:
    void elisionChanged(bool elided);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refit();

    QString full_;
    bool elided_ = false;
};
